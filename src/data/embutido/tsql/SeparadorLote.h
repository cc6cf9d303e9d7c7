#pragma once
// Splits a T-SQL batch into statements, as SQL Server does: no ";" is needed between them, IF and
// ELSE hold statements or BEGIN ... END blocks, and a procedure, function, trigger or view takes
// the rest of the batch.

#include "data/embutido/tsql/Token.h"

#include <QString>

#include <vector>

namespace pdv::tsql {

// One statement of a batch; an IF holds its condition and the statements of each branch.
struct Instrucao {
    Tokens tokens;
    QString fonte; // the batch text the tokens' positions refer to
    bool condicional = false;
    Tokens condicao;
    std::vector<Instrucao> entao, senao;
};

// The statements of `lote`; ErroBanco for a stray END or ELSE, as SQL Server.
std::vector<Instrucao> SeparaLote(const QString& lote);

} // namespace pdv::tsql
