#pragma once
// col LIKE 'Pão%' on a text column -> also col >= 'pao' AND col < 'pap': the keys of the pattern's
// fixed start under the collation bound every match, a range the column's index can serve.
// SQLite's own LIKE optimisation never applies to the collation.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoLikePrefixo : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
