#pragma once
// BEGIN TRAN[SACTION], COMMIT and ROLLBACK [TRAN[SACTION] | WORK] with an optional name: the backend
// keeps SQL Server's transaction count and runs them; nothing is left for SQLite.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoTransacao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
