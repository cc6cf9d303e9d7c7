#pragma once
// The T-SQL keywords the translator looks for, each with the classes of place it has in a
// statement: one table, read once into a hash, instead of a list per question.

#include "data/embutido/tsql/Token.h"

namespace pdv::tsql {

enum class ClassePalavra : unsigned {
    // "(" after it keeps its blank: a keyword, not a function name, when the tokenizer lays out text.
    EspacoAntesDeParenteses = 1u << 0,
    // Before "(" it opens a subexpression, not a function call, when operand types are read.
    NaoEhFuncao = 1u << 1,
    // Never the name of a table when a statement's tables are read.
    Reservada = 1u << 2,
    // Ends the type of a column definition.
    FimDoTipo = 1u << 3,
    // Follows CREATE, ALTER or DROP as the kind of object.
    TipoDeObjeto = 1u << 4,
    // Starts a new statement inside a batch (besides SELECT, INSERT, UPDATE, DELETE, SET and
    // CREATE, ALTER, DROP, which need their context).
    IniciaInstrucao = 1u << 5,
    // A table hint, WITH (NOLOCK) and the like, which the embedded database does without.
    DicaDeTabela = 1u << 6,
    // A session option of SET that the embedded database accepts and ignores.
    OpcaoSet = 1u << 7,
};

// Is `t` a bare word of class `classe`? Case does not matter.
bool EhPalavraDe(const Token& t, ClassePalavra classe);

} // namespace pdv::tsql
