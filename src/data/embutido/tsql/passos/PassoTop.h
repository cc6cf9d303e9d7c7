#pragma once
// SELECT TOP n ... -> SELECT ... LIMIT n.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoTop : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
