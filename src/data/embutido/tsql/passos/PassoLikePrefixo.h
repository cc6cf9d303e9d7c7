#pragma once
// col LIKE 'abc%' on a text column -> also col >= 'abc' AND col < 'abd', a range the column's index
// (case-insensitive collation) can serve; SQLite's own LIKE optimisation never applies to it.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoLikePrefixo : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
