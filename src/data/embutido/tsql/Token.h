#pragma once
// One lexical unit of a T-SQL statement, as the tokenizer yields it and the rewrite steps edit it.

#include <QString>

#include <vector>

namespace pdv::tsql {

enum class TipoToken {
    Palavra,       // bare word: keyword, identifier or function name
    Identificador, // [bracketed] or "double-quoted" identifier; `texto` holds the name unquoted
    Texto,         // 'string' (or N'string'); `texto` holds the value, quotes undoubled
    Numero,
    Variavel,   // @name or @@name
    Simbolo,    // operators and punctuation: ( ) , . ; + - * / % = < > <= >= <> != || ...
    Espaco,     // blanks and line breaks
    Comentario, // -- line or /* block */
};

struct Token {
    TipoToken tipo = TipoToken::Simbolo;
    QString texto;
    int inicio = 0; // position in the source text (for the verbatim text of procedures)
    int fim = 0;
    bool protegido = false; // a literal that no later step may reinterpret (a CONVERT with a style)

    bool ehPalavra(QStringView p) const
    {
        return tipo == TipoToken::Palavra && texto.compare(p, Qt::CaseInsensitive) == 0;
    }
    bool ehSimbolo(QStringView s) const { return tipo == TipoToken::Simbolo && texto == s; }
    // A name: a bare word or a quoted identifier.
    bool ehNome() const { return tipo == TipoToken::Palavra || tipo == TipoToken::Identificador; }
    bool ehNome(QStringView n) const { return ehNome() && texto.compare(n, Qt::CaseInsensitive) == 0; }

    static Token palavra(const QString& t) { return {TipoToken::Palavra, t}; }
    static Token simbolo(const QString& t) { return {TipoToken::Simbolo, t}; }
    static Token literal(const QString& t) { return {TipoToken::Texto, t}; }
    static Token nome(const QString& t) { return {TipoToken::Identificador, t}; }
    static Token numero(const QString& t) { return {TipoToken::Numero, t}; }
};

using Tokens = std::vector<Token>;

} // namespace pdv::tsql
