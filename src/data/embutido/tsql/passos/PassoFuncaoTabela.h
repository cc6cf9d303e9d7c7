#pragma once
// A call of an inline table-valued function in a FROM clause, function_estoque_auxiliar(3), becomes
// its SELECT as a subquery named as the call was (its alias, else the function's name).

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoFuncaoTabela : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
