#pragma once
// @@TRANCOUNT: the function the backend registers, which answers its transaction count.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoTranCount : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
