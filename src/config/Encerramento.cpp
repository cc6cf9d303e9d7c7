#include "config/Encerramento.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace pdv {

namespace {
bool encerramentoPedido = false;
QPointer<QTimer> saidaPendente; // the exit waiting for the message loop
} // namespace

void PedeEncerramento()
{
    encerramentoPedido = true;
    if (saidaPendente || !qApp) return;
    // Posted, so that it is handled when control is back in the message loop.
    saidaPendente = new QTimer(qApp);
    saidaPendente->setSingleShot(true);
    QObject::connect(saidaPendente, &QTimer::timeout, qApp, [] {
        saidaPendente->deleteLater();
        QCoreApplication::exit(0);
    });
    saidaPendente->start(0);
}

bool EncerramentoPedido()
{
    return encerramentoPedido;
}

void CancelaPedidoEncerramento()
{
    encerramentoPedido = false;
    // A cancelled request must not end a message loop later on.
    if (saidaPendente) delete saidaPendente.data();
}

} // namespace pdv
