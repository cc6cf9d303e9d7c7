#pragma once
// + between texts -> || (text-ness from literals, declared column types and functions
// that return text); + between numbers stays.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoConcatenacao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
