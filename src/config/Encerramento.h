#pragma once
// The program's end on request, for code with or without windows.

namespace pdv {

// Asks the application to terminate. Takes effect when control returns to the message loop;
// the caller goes on to its end unless it also raises the silent-abort signal.
void PedeEncerramento();
bool EncerramentoPedido();
// Forgets a terminate request and the exit it posted (tests).
void CancelaPedidoEncerramento();

} // namespace pdv
