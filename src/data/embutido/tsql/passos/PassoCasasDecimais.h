#pragma once
// A decimal converted to text keeps its scale, as SQL Server writes it: CAST(PRECO AS varchar) on
// a numeric(9,2) holding 7 is '7.00', a money '7.00'. SQLite keeps the number alone, so the value
// goes through PDV_CASAS(x, scale) when the statement tells its type.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoCasasDecimais : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
