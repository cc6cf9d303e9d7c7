#pragma once
// UPDATE t SET ... FROM t a JOIN u ON ... (T-SQL) -> UPDATE t AS a SET ... FROM u WHERE ...
// (SQLite's UPDATE FROM), with qualified SET targets unqualified.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoUpdateFrom : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
