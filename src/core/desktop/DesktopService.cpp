#include "core/desktop/DesktopService.h"

#include "core/desktop/QtDesktopService.h"

namespace pdv {

namespace {
DesktopService* instalado = nullptr;

DesktopService& servicoQt()
{
    static QtDesktopService qt;
    return qt;
}
} // namespace

DesktopService& desktop()
{
    return instalado ? *instalado : servicoQt();
}

DesktopService* instalaDesktop(DesktopService* servico)
{
    DesktopService* anterior = instalado;
    instalado = servico;
    return anterior;
}

} // namespace pdv
