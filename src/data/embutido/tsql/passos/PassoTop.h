#pragma once
// SELECT TOP n ... -> SELECT ... LIMIT n. With WITH TIES, the limit counts the rows that rank n or
// better on the ORDER BY, so the rows tied with the last one come too. UPDATE TOP (n) and
// DELETE TOP (n), which SQLite lacks, change the rows whose rowid a SELECT ... LIMIT n picks.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoTop : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
