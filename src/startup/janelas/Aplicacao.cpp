/*
 * The application object installs the Qt desktop service and the status-window routines when
 * constructed and removes them when destroyed. Exceptions escaping an event handler become an
 * error box shown through the installed desktop service.
 */
#include "startup/janelas/Aplicacao.h"

#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/Excecoes.h"
#include "core/LinhaDeComando.h"
#include "core/desktop/DesktopService.h"
#include "desktop/QtDesktopService.h"
#include "startup/janelas/UnitMsg.h"

namespace pdv {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("pdvconfig"));
    // No display name: the window system would add it to every title, after the caption.
    CarregaTraducaoQt(*this);
    // Static, so the service outlives the application object; the destructor withdraws it from
    // desktop().
    static QtDesktopService servicoQt;
    defineDesktopPadrao(&servicoQt);
    DefineExibicaoStatus([](const QString& texto,
                            Currency progresso) { TFormMsgStatus::Instancia().Atualiza(texto, progresso); },
                         [] { TFormMsgStatus::Fecha(); });
}

Aplicacao::~Aplicacao()
{
    // Reverses the order of installation: the status routines go first, then the desktop service.
    DefineExibicaoStatus(nullptr, nullptr);
    defineDesktopPadrao(nullptr);
}

bool Aplicacao::notify(QObject* receptor, QEvent* evento)
{
    // Only the silent-abort signal ends without a box; any other exception is shown, and the event
    // counts as not handled.
    try {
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

} // namespace pdv
