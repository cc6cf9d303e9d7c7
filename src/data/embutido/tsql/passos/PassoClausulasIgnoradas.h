#pragma once
// Storage and option clauses SQLite has no use for: ON [PRIMARY], TEXTIMAGE_ON,
// CLUSTERED, NONCLUSTERED, WITH ENCRYPTION, COLLATE x, WITH (hints), (NOLOCK).

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoClausulasIgnoradas : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
