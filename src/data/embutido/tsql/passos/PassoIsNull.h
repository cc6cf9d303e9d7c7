#pragma once
// ISNULL(a, b) -> COALESCE(a, b), which the SQLite planner knows.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoIsNull : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
