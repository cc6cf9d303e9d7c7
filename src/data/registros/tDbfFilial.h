#pragma once
// A branch loaded off-line from the station's local table FILIAIS.DBF, when the central database
// cannot be reached. Only the registration data is there: no fax, status, certificate or
// minimum values, and no city.

#include "data/registros/tMdlFilial.h"

namespace pdv {

class tDbfFilial : public tMdlFilial {
public:
    tDbfFilial() = default;

    // Clears, then loads the branch with `codigo` and gives it a new, empty city; an unknown
    // code leaves it cleared, with the city it had (an empty one when it had none). A missing
    // table raises ErroPdv naming the file.
    void Carregar(int codigo) override;
};

} // namespace pdv
