/*
 * Two plain pointers choose the service: the installed one wins over the standard one, and a
 * static windowless service is used when neither is set. Neither pointer is owned here.
 */
#include "core/desktop/DesktopService.h"

#include "core/desktop/DesktopSemJanelas.h"

namespace pdv {

namespace {

DesktopService* padrao = nullptr;
DesktopService* instalado = nullptr;

DesktopService& semJanelas()
{
    static DesktopSemJanelas servico;
    return servico;
}

} // namespace

DesktopService& desktop()
{
    if (instalado) return *instalado;
    return padrao ? *padrao : semJanelas();
}

DesktopService* instalaDesktop(DesktopService* servico)
{
    DesktopService* anterior = instalado;
    instalado = servico;
    return anterior;
}

void defineDesktopPadrao(DesktopService* servico)
{
    padrao = servico;
}

} // namespace pdv
