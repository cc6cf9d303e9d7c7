#pragma once
// CREATE TABLE with SQL Server types and constraints: the table with its declared types in
// the catalogue, text columns with the case-insensitive collation, keys as unique indexes.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoCreateTable : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
