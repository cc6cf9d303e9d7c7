#pragma once
// Removes the schema prefixes dbo. and [dbo]. (SQLite has one schema).

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoPrefixoDbo : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
