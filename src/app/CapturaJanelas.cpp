#include "app/CapturaJanelas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace pdv {

namespace {
constexpr int EsperaTelaMs = 3000; // for a window the screen never shows
}

CapturaJanelas::CapturaJanelas(QString pasta, QObject* parent) : QObject(parent), pasta_(std::move(pasta))
{
    QDir().mkpath(pasta_);
    // A tour of several starts numbers its pictures on from the ones already there.
    numero_ = int(QDir(pasta_).entryList({QStringLiteral("*.png")}, QDir::Files).size());
}

bool CapturaJanelas::eventFilter(QObject* objeto, QEvent* evento)
{
    // A window's show event comes before the window reaches the screen (the main window runs the
    // whole start-up inside its own): the picture waits for the screen to show it.
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto* janela = static_cast<QWidget*>(objeto);
        if (janela->isWindow() && janela->windowHandle()) {
            capturadas_.remove(janela);
            aguardando_.insert(janela->windowHandle(), janela);
        }
    } else if (evento->type() == QEvent::Expose && objeto->isWindowType()) {
        auto* janela = static_cast<QWindow*>(objeto);
        if (janela->isExposed()) {
            const QPointer<QWidget> widget = aguardando_.take(janela);
            if (widget && widget->isVisible()) capturaAoMostrar(widget);
        }
    }
    return QObject::eventFilter(objeto, evento);
}

QString CapturaJanelas::aguardaCaptura(QWidget* janela)
{
    QElapsedTimer decorrido;
    decorrido.start();
    while (!capturadas_.contains(janela) && decorrido.elapsed() < EsperaTelaMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!capturadas_.contains(janela)) {
        aguardando_.remove(janela->windowHandle());
        capturaAoMostrar(janela);
    }
    return capturadas_.value(janela);
}

void CapturaJanelas::capturaAoMostrar(QWidget* janela)
{
    const QString arquivo = captura(janela);
    capturadas_.insert(janela, arquivo);
    Q_EMIT capturada(janela, arquivo);
}

QString CapturaJanelas::capturaTela(const QString& nome)
{
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela) return {};
    const QString arquivo =
        QStringLiteral("%1/%2-%3.png").arg(pasta_).arg(++numero_, 2, 10, QChar(u'0')).arg(nome);
    tela->grabWindow(0).save(arquivo);
    return arquivo;
}

QString CapturaJanelas::captura(QWidget* janela, const QString& nome)
{
    QString n = nome;
    if (n.isEmpty())
        n = janela->objectName().isEmpty() ? QString::fromLatin1(janela->metaObject()->className())
                                           : janela->objectName();
    const QString arquivo =
        QStringLiteral("%1/%2-%3.png").arg(pasta_).arg(++numero_, 2, 10, QChar(u'0')).arg(n);
    janela->grab().save(arquivo);
    return arquivo;
}

} // namespace pdv
