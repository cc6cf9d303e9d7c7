#pragma once
// DROP TABLE: the table and everything the catalogue holds for it.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoDropTable : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
