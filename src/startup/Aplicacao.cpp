/*
 * Sets up the application object and the terminate request. notify wraps each event dispatch so
 * that an exception escaping a handler becomes an error box instead of ending the program.
 * PedeEncerramento sets a flag and posts an exit for the message loop; the flag stays set until
 * CancelaPedidoEncerramento clears it.
 */
#include "startup/Aplicacao.h"

#include "core/Excecoes.h"
#include "core/desktop/DesktopService.h"
#include "startup/Globais.h"

#include <QTimer>

namespace pdv {

namespace {
// Set by PedeEncerramento and cleared only by CancelaPedidoEncerramento; leaving the loop does not
// reset it.
bool encerramentoPedido = false;
}

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("pdvconfig"));
    setApplicationDisplayName(TituloAplicacao);
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento)
{
    try {
        // The silent-abort signal is swallowed with no box; any other exception is shown, and the
        // event is then reported as not handled.
        return QApplication::notify(receptor, evento);
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        MostraErroInesperado(QString::fromUtf8(e.what()));
    } catch (...) {
        MostraErroInesperado(QStringLiteral("Erro inesperado."));
    }
    return false;
}

void MostraErroInesperado(const QString& texto)
{
    desktop().mostraCaixa({TituloAplicacao, DesktopService::Icone::Erro, texto, DesktopService::Botoes::Ok,
                           DesktopService::Resposta::Ok});
}

void PedeEncerramento()
{
    encerramentoPedido = true;
    // Posted, so that it is handled when control is back in the message loop.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

bool EncerramentoPedido()
{
    return encerramentoPedido;
}

void CancelaPedidoEncerramento()
{
    encerramentoPedido = false;
}

} // namespace pdv
