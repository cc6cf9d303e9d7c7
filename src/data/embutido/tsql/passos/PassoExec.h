#pragma once
// EXEC name args: a procedure call that the backend runs natively.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoExec : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
