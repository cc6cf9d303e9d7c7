#include "startup/Encerramento.h"

#include <QCoreApplication>
#include <QTimer>

namespace pdv {

namespace {
bool encerramentoPedido = false;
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
