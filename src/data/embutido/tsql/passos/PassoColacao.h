#pragma once
// Texts compare under the suite's collation whatever they come from. SQLite gives a comparison
// the collation of a column operand and compares anything else byte by byte, so a text literal,
// a text function's result and a concatenation get "COLLATE PDV_CI": 'a' = 'A',
// RTRIM(NOME) = 'fulano', LEFT(NOME, 1) IN ('J'), MAX, GROUP BY, DISTINCT and UNION of such texts.
// A value compared directly with a column is left as it is: the column brings the collation,
// and an explicit one would keep SQLite from using the column's index.

#include "data/embutido/tsql/passos/Passo.h"

namespace pdv::tsql {

class PassoColacao : public Passo {
public:
    void exec(Contexto& ctx) const override;
};

} // namespace pdv::tsql
