/*
 * TourDemo acts as the scripted desktop service and also shows each message box and text entry
 * with the real Qt widgets, so that CapturaJanelas can picture them before the scripted answer is
 * returned. Each step goes to the standard output through Passo, one line each. The capturada
 * signal prints the windows CapturaJanelas pictures by itself, while mostraCaixa and pedeTexto
 * print the boxes they raise. The event filter spots the update assistant and runs it after a
 * delay. percorreJanelaPrincipal calls the main window's handlers in a fixed order, taking a
 * picture after the steps that name one.
 */
#include "app/TourDemo.h"

#include "app/CapturaJanelas.h"
#include "config/Config.h"
#include "config/Globais.h"
#include "core/Excecoes.h"
#include "desktop/QtDesktopService.h"
#include "fiscal/UnitPrin.h"
#include "forms/controles/EditBase.h"
#include "nfce/tNFCe.h"
#include "schema/janela/FormSuporteAtuBancoDados.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace pdv {

namespace {
// Time between the assistant's show event and the tour clicking in it, so that CapturaJanelas has
// already taken the window's own picture.
constexpr int EsperaAntesDeAgirMs = 900; // after the window's own picture
}

TourDemo::TourDemo(CapturaJanelas& capturas, QObject* parent) : QObject(parent), capturas_(capturas)
{
    // A window's step is printed when its picture is taken, so that both go in the order the user
    // sees them; the boxes the tour answers print their own.
    connect(&capturas_, &CapturaJanelas::capturada, this, [](QWidget* janela, const QString& arquivo) {
        // These boxes are skipped here because mostraCaixa and pedeTexto print their own line,
        // which includes the answer given.
        if (qobject_cast<QMessageBox*>(janela) || qobject_cast<QInputDialog*>(janela)) return;
        // section('/', -1) keeps only the file name, so "/tmp/c/03-prin.png" prints as
        // "03-prin.png".
        Passo(QStringLiteral("janela %1 \"%2\" (%3)")
                  .arg(janela->objectName(), janela->windowTitle(), arquivo.section(u'/', -1)));
    });
}

void TourDemo::Passo(const QString& texto)
{
    // The text is copied before replace() because texto is const. Newlines become spaces so that
    // each step is one line. The flush keeps the order right when stdout goes to a pipe.
    std::printf("tour: %s\n", QString(texto).replace(u'\n', u' ').toUtf8().constData());
    std::fflush(stdout);
}

void TourDemo::ListaCertificadosNFCe()
{
    try {
        const tNFCe nfce;
        QStringList nomes;
        nfce.ListaCertificados(nomes);
        for (const QString& nome : nomes) {
            const QDateTime vence = nfce.kit().GetVencimentoCertificado(nome);
            // An expiry date that is not valid is reported as a certificate protected by a PIN.
            Passo(QStringLiteral("certificado NFC-e \"%1\": %2")
                      .arg(nome, vence.isValid() ? QStringLiteral("vence em ") +
                                                       vence.toString(QStringLiteral("dd/MM/yyyy"))
                                                 : QStringLiteral("protegido por PIN")));
        }
    } catch (const ErroPdv& e) {
        // ErroPdv is printed as a tour line, and AbortoSilencioso ends the listing without a line.
        Passo(QStringLiteral("NFC-e: ") + e.texto());
    } catch (const AbortoSilencioso&) {
    }
}

DesktopService::Resposta TourDemo::mostraCaixa(const Caixa& caixa)
{
    // The answer comes from the scripted base before anything is shown. The widget only provides
    // the picture and has no effect on the result.
    const Resposta resposta = ScriptedDesktopService::mostraCaixa(caixa);
    // The box as the user would see it, then the answer a user in a hurry gives: the default.
    const auto box = QtDesktopService::criaCaixa(caixa);
    // The object name becomes the picture's file name suffix, through CapturaJanelas::captura.
    box->setObjectName(QStringLiteral("caixa"));
    box->show();
    // Blocks and runs events until the box has been pictured, or until the capture's timeout makes
    // it picture the box anyway.
    const QString arquivo = capturas_.aguardaCaptura(box.get());
    box->close();
    Passo(QStringLiteral("caixa \"%1\" (%2)").arg(caixa.texto, arquivo.section(u'/', -1)));
    return resposta;
}

bool TourDemo::ajustaRelogio(const QDateTime& momento)
{
    Passo(QStringLiteral("relógio do servidor: %1 (o da máquina fica como está)")
              .arg(momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    // The clock request is only printed. The base class decides the result.
    return ScriptedDesktopService::ajustaRelogio(momento);
}

bool TourDemo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        // Only the update assistant gets this treatment. The QPointer makes the delayed call do
        // nothing if the window is destroyed within the 900 ms.
        if (auto* atualizacao = qobject_cast<TFormSuporteAtuBancoDados*>(objeto)) {
            QPointer<QWidget> alvo(atualizacao);
            QTimer::singleShot(EsperaAntesDeAgirMs, this, [this, alvo] {
                if (alvo) conduzAtualizacao(alvo);
            });
        }
    }
    // The event always goes on, so CapturaJanelas and the window itself still see it.
    return QObject::eventFilter(objeto, evento);
}

void TourDemo::conduzAtualizacao(QWidget* janela)
{
    auto* atualizacao = static_cast<TFormSuporteAtuBancoDados*>(janela);
    Passo(QStringLiteral("\"Processar\": a base é atualizada"));
    // A run that stops (the on-line server not answering, after its box) goes on to the event loop
    // and would leave the window open with nobody to close it.
    bool concluida = false;
    try {
        // Clicking runs the whole update synchronously. AbortoSilencioso leaves concluida false
        // without a line, and any other std::exception is printed.
        atualizacao->btnOK->click();
        concluida = true;
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        Passo(QStringLiteral("erro: ") + QString::fromUtf8(e.what()));
    }
    // After the closing message the window tells whether the on-line tables were loaded.
    QApplication::processEvents();
    const QString arquivo = capturas_.captura(atualizacao, QStringLiteral("atualizacao-concluida"));
    Passo(QStringLiteral("a janela depois da atualização: \"%1\" (%2)")
              .arg(atualizacao->lblTabelasInternasOnLine->text(), arquivo.section(u'/', -1)));
    Passo(concluida ? QStringLiteral("atualização concluída; a janela é fechada e o programa termina")
                    : QStringLiteral("atualização interrompida (a base fica na versão em que estava); a "
                                     "janela é fechada e o programa termina"));
    atualizacao->close();
}

std::optional<QString> TourDemo::pedeTexto(const QString& titulo, const QString& rotulo,
                                           const QString& inicial, bool oculto)
{
    // When the script cancels, the box is shown with the initial text, because value_or falls back
    // to inicial.
    const auto resposta = ScriptedDesktopService::pedeTexto(titulo, rotulo, inicial, oculto);
    // The box as the user sees it with the answer typed (a password stays hidden).
    const auto entrada = QtDesktopService::criaEntrada(titulo, rotulo, resposta.value_or(inicial), oculto);
    entrada->setObjectName(QStringLiteral("entrada"));
    entrada->show();
    const QString arquivo = capturas_.aguardaCaptura(entrada.get());
    entrada->close();
    // A hidden answer prints as "****", and a cancelled one prints as "(cancelada)".
    Passo(QStringLiteral("caixa de entrada \"%1\" %2 %3 (%4)")
              .arg(titulo, rotulo,
                   resposta ? (oculto ? QStringLiteral("****") : *resposta) : QStringLiteral("(cancelada)"),
                   arquivo.section(u'/', -1)));
    return resposta;
}

void TourDemo::preparaLogin()
{
    QFile senhas(PastaSistemaPadrao() + QStringLiteral("senhas-demo.txt"));
    if (!senhas.open(QIODevice::ReadOnly)) {
        Passo(QStringLiteral("senhas-demo.txt ausente: o login será cancelado"));
        return;
    }
    for (const QString& linha : QString::fromUtf8(senhas.readAll()).split(u'\n')) {
        // The first line starting with "1 " gives the user "1", followed by its last
        // space-separated word as the password: "1 admin segredo" queues "1" and then "segredo".
        // Without a match, nothing is queued.
        if (!linha.startsWith(QStringLiteral("1 "))) continue;
        textos.push_back(QStringLiteral("1"));
        textos.push_back(linha.section(u' ', -1));
        return;
    }
}

void TourDemo::percorreJanelaPrincipal(TFormPrin& prin)
{
    // Each step prints its description, runs the action with errors turned into tour lines, and
    // runs pending events. It takes a picture of the main window only when an image name is given.
    const auto passo = [&](const QString& descricao, const QString& imagem,
                           const std::function<void()>& acao) {
        Passo(descricao);
        try {
            acao();
        } catch (const AbortoSilencioso&) {
        } catch (const std::exception& e) {
            Passo(QStringLiteral("erro: ") + QString::fromUtf8(e.what()));
        }
        QApplication::processEvents();
        if (imagem.isEmpty()) return;
        const QString arquivo = capturas_.captura(&prin, imagem);
        Passo(QStringLiteral("a janela principal agora (%1)").arg(arquivo.section(u'/', -1)));
    };
    // The handler is called explicitly after setting the combo's text.
    const auto escolhe = [&prin](const QString& fabricante) {
        prin.edtFabricante->setCurrentText(fabricante);
        prin.edtFabricanteClick();
    };
    // Its first picture, when the screen shows it after the login: no device chosen yet; then the
    // whole screen, which a cash register's display may make as small as 800 × 600.
    capturas_.aguardaCaptura(&prin);
    // Without a primary screen, the whole-screen picture and its line are skipped.
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QString arquivo = capturas_.capturaTela(QStringLiteral("tela"));
        Passo(QStringLiteral("a tela inteira, %1 × %2 (%3)")
                  .arg(tela->size().width())
                  .arg(tela->size().height())
                  .arg(arquivo.section(u'/', -1)));
    }
    passo(QStringLiteral("Fabricante \"Bematech\": a impressora é iniciada"),
          QStringLiteral("principal-bematech"), [&] { escolhe(QStringLiteral("Bematech")); });
    passo(QStringLiteral("\"F1.Obter\": a identidade da impressora"), QStringLiteral("principal-f1-obter"),
          [&] { prin.btnF1Click(); });
    passo(QStringLiteral("\"Cadastrar no QV\""), {}, [&] { prin.btnCadastarEcfClick(); });
    passo(QStringLiteral("formas de pagamento do sistema ligadas às da impressora"),
          QStringLiteral("principal-pagamentos"), [&] {
              prin.edtFormaPagtoDN->setText(QStringLiteral("Dinheiro"));
              prin.edtFormaPagtoTK->setText(QStringLiteral("Ticket"));
              prin.edtFormaPagtoCR->setText(QStringLiteral("Credito"));
              prin.edtFormaPagtoCH->setText(QStringLiteral("Cheque"));
              prin.edtFormaPagtoCT->setText(QStringLiteral("Cartao"));
              prin.edtFormaPagtoCC->setText(QStringLiteral("Carteira"));
          });
    passo(QStringLiteral("\"Cadastrar Formas de Pagamento\""), {},
          [&] { prin.btnCadastraFormasPagtoClick(); });
    passo(QStringLiteral("\"Cadastrar Totalizadores Não Fiscal\""), {}, [&] { prin.btnTotNaoFiscoClick(); });
    passo(QStringLiteral("\"Controle PAF\": o arquivo ecf_uso.ini"), {},
          [&] { prin.btnArqControlePafClick(); });
    // Sim is queued before the X reading step.
    respostas.push_back(Resposta::Sim);
    passo(QStringLiteral("\"Leitura X\""), {}, [&] { prin.btnLXClick(); });
    passo(QStringLiteral("Fabricante \"NFC-e\": numeração e certificados"), QStringLiteral("principal-nfce"),
          [&] { escolhe(QStringLiteral("NFC-e")); });
    ListaCertificadosNFCe();
    // The simulator's log in PathSistema is echoed line by line, with empty lines skipped. A
    // missing log adds nothing.
    QFile diario(PathSistema + QStringLiteral("ecf_simulador.log"));
    if (diario.open(QIODevice::ReadOnly))
        for (const QString& linha : QString::fromUtf8(diario.readAll()).split(u'\n', Qt::SkipEmptyParts))
            Passo(QStringLiteral("simulador: ") + linha);
}

} // namespace pdv
