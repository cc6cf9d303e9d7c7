#pragma once
// CREATE, ALTER and DROP of procedures, functions and triggers: recorded in the emulated
// catalogue with their text (they do not run here); dropping a missing one fails as on SQL Server.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoObjetos : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
