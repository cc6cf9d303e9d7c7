#pragma once
// A branch loaded from the central table filiais, with its city from cidades. The minimum
// values are read only when the station's parameters switch them on.

#include "data/registros/tDaoCidade.h"
#include "data/registros/tMdlFilial.h"

namespace pdv {

class tDaoFilial : public tMdlFilial {
public:
    // Creates its own city record and references it.
    tDaoFilial();

    // Clears, then loads the branch with `codigo` and its city; an unknown code leaves the
    // record cleared and the city not loaded. Conversion and database errors propagate.
    void Carregar(int codigo) override;

private:
    // Which minimum-value columns the statement asks for.
    struct ValoresMinimos {
        bool geral = false;          // valor_min_bo, _ch, _ct, _cr
        bool carteiraCartao = false; // valor_min_cc
    };

    // The flags from AtAtivarValorMinBOCC, AtAtivarValorMinCH, AtAtivarValorMinCT and
    // AtAtivarValorMinCR of config.ini, read now.
    static ValoresMinimos LeValoresMinimos();
    // The SELECT that loads the branch `codigo`.
    static QString Instrucao(int codigo, ValoresMinimos valores);

    std::shared_ptr<tDaoCidade> cidadePropria_;
};

} // namespace pdv
