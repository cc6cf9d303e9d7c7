#pragma once
// ISNULL(a, b) -> COALESCE(a, b), which the SQLite planner knows. SQL Server types the result by
// `a`: when the statement tells a's type, b is converted to it (ISNULL(CAST(NULL AS CHAR(2)),
// 'abcdef') is 'ab').

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoIsNull : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
