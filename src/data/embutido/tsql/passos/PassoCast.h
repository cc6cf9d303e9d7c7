#pragma once
// CAST(x AS type) -> the registered conversion helper with T-SQL semantics.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoCast : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
