#pragma once
// "/" divides as SQL Server does: an integer division only when both sides are integer types.
// SQLite stores a whole NUMERIC value as an integer (10.00 is 10), so a division of decimals would
// otherwise truncate; the divisor of any other division is made REAL. SQLite gives NULL for a
// division or a modulo by zero where SQL Server fails: the divisor of "/" and "%" goes through
// PDV_DIVISOR, which fails on zero, unless it is a literal other than zero. AVG of integers is an
// integer, truncated, as the division of its sum by its count.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoDivisao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
