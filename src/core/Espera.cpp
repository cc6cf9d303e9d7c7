/*
 * Aguarda runs a local event loop until a single-shot timer quits it, unless a replacement
 * installed with DefineEspera takes the call. The replacement is kept in a function-local static.
 */
#include "core/Espera.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace pdv {

namespace {
std::function<void(int)>& esperaInstalada()
{
    static std::function<void(int)> espera;
    return espera;
}
} // namespace

void Aguarda(int ms)
{
    if (auto& espera = esperaInstalada()) {
        espera(ms);
        return;
    }
    // A wait of zero or less only processes pending events once.
    if (ms <= 0) {
        ProcessaMensagens();
        return;
    }
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

void ProcessaMensagens()
{
    QCoreApplication::processEvents();
}

void DefineEspera(std::function<void(int)> espera)
{
    esperaInstalada() = std::move(espera);
}

} // namespace pdv
