/*
 * Maps the desktop service's operations onto Qt and the system: message and input boxes over the
 * active window, file dialogs, the default URL handler, detached processes, the real-time clock
 * and a notification window. The static builders criaCaixa and criaEntrada return owned, unshown
 * dialogs. mostraCaixa and pedeTexto run those dialogs modally and turn Qt's result into the
 * service's answer types. Each other method makes a single Qt or system call, apart from the
 * calculator search.
 */
#include "desktop/QtDesktopService.h"

#include "desktop/JanelaNotificacao.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

#include <ctime>

namespace pdv {

namespace {
// Turns the service's icon into Qt's; the last return covers a value that matches no case.
QMessageBox::Icon iconeQt(DesktopService::Icone icone)
{
    switch (icone) {
    case DesktopService::Icone::Nenhum:
        return QMessageBox::NoIcon;
    case DesktopService::Icone::Informacao:
        return QMessageBox::Information;
    case DesktopService::Icone::Aviso:
        return QMessageBox::Warning;
    case DesktopService::Icone::Pergunta:
        return QMessageBox::Question;
    case DesktopService::Icone::Erro:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}
} // namespace

// Builds the box with no standard buttons and adds them here, so a Yes/No box gets the labels
// "&Sim" and "&Não" instead of Qt's own. The parent is whatever window is active at the call, or
// none.
std::unique_ptr<QMessageBox> QtDesktopService::criaCaixa(const Caixa& caixa)
{
    auto box = std::make_unique<QMessageBox>(iconeQt(caixa.icone), caixa.titulo, caixa.texto,
                                             QMessageBox::NoButton, QApplication::activeWindow());
    if (caixa.botoes == Botoes::SimNao) {
        box->addButton(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box->addButton(QMessageBox::No)->setText(QStringLiteral("&Não"));
        // Only an explicit Nao default makes No the default; every other value of padrao leaves
        // Yes as the default.
        box->setDefaultButton(caixa.padrao == Resposta::Nao ? QMessageBox::No : QMessageBox::Yes);
        // Esc or closing the window counts as No, so a dismissed question never reads as Sim.
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->addButton(QMessageBox::Ok);
    }
    return box;
}

// exec returns the clicked standard button. For a Yes/No box anything but Yes, Esc included, gives
// Nao. An Ok box always gives Ok.
DesktopService::Resposta QtDesktopService::mostraCaixa(const Caixa& caixa)
{
    const auto box = criaCaixa(caixa);
    const int resposta = box->exec();
    if (caixa.botoes == Botoes::SimNao) return resposta == QMessageBox::Yes ? Resposta::Sim : Resposta::Nao;
    return Resposta::Ok;
}

std::unique_ptr<QInputDialog> QtDesktopService::criaEntrada(const QString& titulo, const QString& rotulo,
                                                            const QString& inicial, bool oculto)
{
    auto entrada = std::make_unique<QInputDialog>(QApplication::activeWindow());
    entrada->setWindowTitle(titulo);
    entrada->setLabelText(rotulo);
    // Password mode hides the typed characters but keeps textValue intact.
    entrada->setTextEchoMode(oculto ? QLineEdit::Password : QLineEdit::Normal);
    entrada->setTextValue(inicial);
    return entrada;
}

// Returns nullopt when the dialog is cancelled or closed. An accepted dialog returns its text,
// which may be empty.
std::optional<QString> QtDesktopService::pedeTexto(const QString& titulo, const QString& rotulo,
                                                   const QString& inicial, bool oculto)
{
    const auto entrada = criaEntrada(titulo, rotulo, inicial, oculto);
    if (entrada->exec() != QDialog::Accepted) return std::nullopt;
    return entrada->textValue();
}

// Qt returns an empty string when the user cancels, so callers test isEmpty rather than a separate
// flag.
QString QtDesktopService::escolheArquivo(const QString& titulo, const QString& pasta, const QString& filtro)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), titulo, pasta, filtro);
}

QString QtDesktopService::escolheArquivoParaSalvar(const QString& titulo, const QString& caminho,
                                                   const QString& filtro)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo, caminho, filtro);
}

bool QtDesktopService::abreEndereco(const QUrl& endereco)
{
    return QDesktopServices::openUrl(endereco);
}

bool QtDesktopService::iniciaPrograma(const QString& programa, const QStringList& argumentos)
{
    return QProcess::startDetached(programa, argumentos);
}

// Sets the wall clock to whole seconds: tv_nsec stays zero, so any milliseconds in momento are
// dropped. Returns false when clock_settime fails, for example without the privilege to change the
// clock.
bool QtDesktopService::ajustaRelogio(const QDateTime& momento)
{
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(momento.toSecsSinceEpoch());
    return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

void QtDesktopService::travaEntrada(bool)
{
    // Linux desktops offer no system-wide input lock to a program; the modal windows suffice.
}

bool QtDesktopService::abreCalculadora()
{
    // Tries the names in this order and starts the first one found on the PATH. It stops there
    // even if starting it fails, and returns false only when none of them is installed.
    for (const char* nome : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty()) return QProcess::startDetached(caminho, {});
    }
    return false;
}

void QtDesktopService::notifica(const QString& titulo, const QString& texto)
{
    (new JanelaNotificacao(titulo, texto))->mostra();
}

} // namespace pdv
