#pragma once
// Splits T-SQL text into tokens (strings with doubled quotes, [bracketed] and "double-quoted"
// identifiers, -- and /* */ comments, @variables) and writes tokens back as SQLite text.

#include "data/embutido/tsql/Token.h"

namespace pdv::tsql {

class Tokenizador {
public:
    // Every token, blanks and comments included. ErroBanco for an unclosed string, identifier or
    // comment, with SQL Server's message.
    static Tokens tokens(const QString& sql);
    // The tokens the rewrite steps work on: no blanks, no comments.
    static Tokens significativos(const QString& sql);
    // SQLite text of tokens[de, ate): identifiers in double quotes, strings with quotes doubled,
    // one blank between words.
    static QString escreve(const Tokens& tokens, size_t de = 0, size_t ate = size_t(-1));
    // An identifier as SQLite writes it: "name" with inner quotes doubled.
    static QString nomeSqlite(const QString& nome);
};

} // namespace pdv::tsql
