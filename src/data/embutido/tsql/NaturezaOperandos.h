#pragma once
// What an operand of an expression holds, as SQL Server types it: a text, an integer, a decimal or
// a date. Read from literals, the declared types of the statement's columns and the functions
// that return a known type; the steps that depend on types (concatenation, division, date
// arithmetic) ask it about the operands around an operator.

#include "data/embutido/tsql/Contexto.h"

namespace pdv::tsql {

enum class Natureza { Texto, Inteiro, Decimal, Data, Desconhecida };

inline bool Numerica(Natureza n)
{
    return n == Natureza::Inteiro || n == Natureza::Decimal;
}

class NaturezaOperandos {
public:
    explicit NaturezaOperandos(Contexto& ctx) : ctx_(ctx), t_(ctx.tokens) {}

    // The operand that starts at `i`; `fim`, when given, receives the index just past it (past `i`
    // at least, also when the operand cannot be read).
    Natureza depois(size_t i, size_t* fim = nullptr);
    // The operand that ends at `i` (inclusive); `inicio`, when given, receives its first index (`i`
    // at the latest).
    Natureza antes(size_t i, size_t* inicio = nullptr);
    // The expression [de, ate): a text when it joins with "||" or starts with a text; otherwise its
    // operands combined through + - * / %.
    Natureza expressao(size_t de, size_t ate);

private:
    Natureza funcao(size_t nome, size_t fim);
    Natureza caso(size_t inicio);
    Natureza coluna(const QString& qualificador, const QString& nome);

    Contexto& ctx_;
    Tokens& t_;
};

} // namespace pdv::tsql
