#pragma once
// A city loaded from the central table cidades.

#include "data/registros/tMdlCidade.h"

namespace pdv {

class tDaoCidade : public tMdlCidade {
public:
    tDaoCidade() = default;

    // Clears, then loads the city with `codigo`; an unknown code leaves it cleared. A database
    // error shows the query object's message and propagates.
    void Carregar(int codigo) override;
};

} // namespace pdv
