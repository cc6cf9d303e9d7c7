#pragma once
// CONVERT(type, x[, style]) -> the registered conversion helper with T-SQL semantics.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoConvert : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
