#pragma once
// ALTER TABLE: ADD columns (defaults of any kind), ALTER COLUMN (a rebuild that keeps data,
// indexes and triggers), DROP COLUMN, ADD/DROP CONSTRAINT.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoAlterTable : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
