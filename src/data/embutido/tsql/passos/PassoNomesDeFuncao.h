#pragma once
// T-SQL functions whose names are SQLite keywords (LEFT, RIGHT): called by their quoted name,
// which SQLite accepts for the registered function.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoNomesDeFuncao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
