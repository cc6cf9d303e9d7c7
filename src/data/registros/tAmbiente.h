#pragma once
// Holds the current branch for the whole process: empty until start-up identifies the branch.

#include "data/registros/tMdlFilial.h"

namespace pdv {

class tAmbiente {
public:
    tAmbiente() = delete;

    // Creates the current-branch record on first use, then copies `filial` into it.
    static void DefineFilial(const tMdlFilial& filial);
    // The current branch; null before the first DefineFilial.
    static tMdlFilial* FilialAtual();
    // Forgets the current branch (tests start from the process's initial state).
    static void Reinicia();
};

} // namespace pdv
