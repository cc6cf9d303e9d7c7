#pragma once
// A value stored in a column takes the column's type, as SQL Server converts it on assignment:
// NUMERIC rounded to its scale, INT truncated, CHAR padded, dates rounded to what the type keeps,
// a text that is no number refused. Every value of INSERT ... VALUES, INSERT ... SELECT and
// UPDATE ... SET is wrapped in PDV_VALOR('type', value); an INSERT without a column list gets
// the list of the columns SQL Server fills (all but the identity).

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoValoresGravados : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
