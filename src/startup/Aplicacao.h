#pragma once
// The application object: discards the silent-abort signal at the event dispatch and shows any
// other error that escapes an event handler in an error box titled with the application title.

#include <QApplication>

namespace pdv {

class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;
};

// Shows an escaping error the way the event dispatch does (also for code outside the loop).
void MostraErroInesperado(const QString& texto);

// Asks the application to terminate. Takes effect when control returns to the message loop;
// the caller goes on to its end unless it also raises the silent-abort signal.
void PedeEncerramento();
bool EncerramentoPedido();
// Forgets a terminate request (tests).
void CancelaPedidoEncerramento();

} // namespace pdv
