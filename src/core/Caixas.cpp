/*
 * Every box goes through mostra, which first releases a keyboard lock set by TravaTeclado so that
 * the user can answer, then hands the title, icon, text, buttons and default answer to the desktop
 * service. The lock state is one file-wide flag that TravaTeclado sets and TecladoTravado reads;
 * mostra does not lock again after the box closes.
 */
#include "core/Caixas.h"

#include "core/desktop/DesktopService.h"

namespace pdv {

namespace {
bool travado = false;

DesktopService::Resposta mostra(DesktopService::Icone icone, const QString& texto,
                                DesktopService::Botoes botoes, DesktopService::Resposta padrao)
{
    if (travado) TravaTeclado(false);
    return desktop().mostraCaixa({TituloAtencao, icone, texto, botoes, padrao});
}
} // namespace

void TravaTeclado(bool travar)
{
    travado = travar;
    desktop().travaEntrada(travar);
}

bool TecladoTravado()
{
    return travado;
}

void CaixaInformacao(const QString& texto)
{
    mostra(DesktopService::Icone::Informacao, texto, DesktopService::Botoes::Ok,
           DesktopService::Resposta::Ok);
}

void CaixaAviso(const QString& texto)
{
    mostra(DesktopService::Icone::Aviso, texto, DesktopService::Botoes::Ok, DesktopService::Resposta::Ok);
}

bool CaixaPergunta(const QString& texto, bool simPadrao)
{
    // Only a Sim answer gives true; any other answer the desktop returns counts as No.
    return mostra(DesktopService::Icone::Pergunta, texto, DesktopService::Botoes::SimNao,
                  simPadrao ? DesktopService::Resposta::Sim : DesktopService::Resposta::Nao) ==
           DesktopService::Resposta::Sim;
}

} // namespace pdv
