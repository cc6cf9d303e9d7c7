#pragma once
// CREATE INDEX and DROP INDEX with SQL Server's names ([T].[IX]); recorded for sp_helpindex.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoIndice : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
