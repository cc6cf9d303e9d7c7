#pragma once
// + between texts -> || (text-ness from literals, declared column types and functions
// that return text); + between numbers stays; a text added to a number is converted to the
// number's type first, as T-SQL does ('12' + 1 is 13, 'a' + 1 an error).

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoConcatenacao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
