#pragma once
// "/" divides as SQL Server does: an integer division only when both sides are integer types.
// SQLite stores a whole NUMERIC value as an integer (10.00 is 10), so a division of decimals would
// otherwise truncate; the divisor of any other division is made REAL.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoDivisao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
