#pragma once
// One rewrite step of the T-SQL translator: one construct, one job, applied to the shared context.

#include "data/embutido/tsql/Contexto.h"

namespace pdv::tsql {

class Passo {
public:
    virtual ~Passo() = default;
    virtual void exec(Contexto& ctx) const = 0;
};

} // namespace pdv::tsql
