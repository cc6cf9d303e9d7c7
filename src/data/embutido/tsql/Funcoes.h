#pragma once
// The T-SQL functions that translated statements call, in one table: what each returns, as SQL
// Server types it (read by the steps that depend on operand types, such as concatenation), and
// for those SQLite lacks or does otherwise, the implementation registered on the connection.

#include <QStringView>

#include <span>

struct sqlite3_context;
struct sqlite3_value;

namespace pdv::tsql {

enum class ResultadoFuncao {
    Texto,
    Inteiro,
    Decimal,
    Data,
    DoArgumento,         // the type of the first argument
    DoPrimeiroConhecido, // the type of the first argument that tells its type
    DoTipoConvertido,    // PDV_CONVERT: the type named by its second argument
    Desconhecido,
};

using ImplementacaoSqlite = void (*)(sqlite3_context*, int, sqlite3_value**);

struct Funcao {
    const char* nome;
    ResultadoFuncao resultado;
    // Null for SQLite's own functions and for those a step rewrites before SQLite sees them.
    ImplementacaoSqlite implementacao = nullptr;
    int minimoArgumentos = 0; // the counts registered for the implementation; -1 and -1: any count
    int maximoArgumentos = 0;
    bool deterministica = true;
};

std::span<const Funcao> Funcoes();
// The row named `nome` (any case); null when the function is not in the table.
const Funcao* FuncaoTsql(QStringView nome);

} // namespace pdv::tsql
