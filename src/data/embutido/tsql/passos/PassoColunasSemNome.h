#pragma once
// A result column that is neither a column nor aliased has no name on SQL Server ("SELECT
// COUNT(*)", "SELECT 'x'"); SQLite would name it after its translated text (PDV_TRANCOUNT(),
// PDV_CONVERT('INT', a)). Such columns get an empty name.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoColunasSemNome : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
