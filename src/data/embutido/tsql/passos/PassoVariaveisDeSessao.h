#pragma once
// What SQL Server keeps per connection: @@TRANCOUNT, @@ROWCOUNT and @@IDENTITY become functions the
// backend registers and answers from its own count; IDENT_CURRENT('t') reads the identity table of
// the catalogue.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoVariaveisDeSessao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
