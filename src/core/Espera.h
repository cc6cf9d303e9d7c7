#pragma once
// The program's deliberate waits, all of which let pending window messages run. Tests replace
// the clock of the waits so that they never really sleep.

#include <functional>

namespace pdv {

// Waits `ms` milliseconds while window messages keep running.
void Aguarda(int ms);
// Lets pending window messages run once.
void ProcessaMensagens();

// Replaces how Aguarda waits; an empty function restores the real wait.
void DefineEspera(std::function<void(int ms)> espera);

} // namespace pdv
