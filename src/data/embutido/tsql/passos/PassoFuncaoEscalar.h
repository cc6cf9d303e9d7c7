#pragma once
// A call of a scalar function of the database, dbo.fn_x(a, b), becomes
// PDV_CONVERT('type it returns', PDV_FUNCAO('fn_x', a, b)): the backend runs the function's T-SQL
// body, and the steps that depend on types read its declared type.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoFuncaoEscalar : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
