#pragma once
// TRUNCATE TABLE: deletes every row and restarts the identity.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoTruncate : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
