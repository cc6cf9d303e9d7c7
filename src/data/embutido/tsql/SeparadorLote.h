#pragma once
// Splits a T-SQL batch into statements, as SQL Server does: no ";" is needed between them, IF and
// ELSE hold statements or BEGIN ... END blocks, and a procedure, function, trigger or view takes
// the rest of the batch. WHILE and TRY ... CATCH hold their statements like IF.

#include "data/embutido/tsql/Token.h"

#include <QString>

#include <vector>

namespace pdv::tsql {

enum class FormaInstrucao {
    Simples,  // one statement: `tokens`
    Se,       // IF `condicao` `entao` ELSE `senao`
    Enquanto, // WHILE `condicao` `entao`
    Tente,    // BEGIN TRY `entao` END TRY BEGIN CATCH `senao` END CATCH
};

// One statement of a batch, or a control-flow statement with the statements it holds.
struct Instrucao {
    Tokens tokens;
    QString fonte; // the batch text the tokens' positions refer to
    FormaInstrucao forma = FormaInstrucao::Simples;
    Tokens condicao;
    std::vector<Instrucao> entao, senao;
};

// The statements of `lote`; ErroBanco for a stray END or ELSE, as SQL Server.
std::vector<Instrucao> SeparaLote(const QString& lote);
// The same for the significant tokens of `fonte` (a routine's body).
std::vector<Instrucao> SeparaTokens(const Tokens& tokens, const QString& fonte);

} // namespace pdv::tsql
