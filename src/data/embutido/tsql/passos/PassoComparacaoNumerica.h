#pragma once
// A text compared with a number is converted to that number's type, as SQL Server's precedence of
// types does: CODIGO_CHAR = 5 reads '05' as 5 and fails on a row holding 'abc' (error 245), and
// CODIGO = 'abc' on an int column fails too. SQLite would compare them as texts without a word.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoComparacaoNumerica : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
