#pragma once
// Inline table-valued functions (CREATE FUNCTION ... RETURNS TABLE AS RETURN SELECT ...): SQLite
// has none, so a call in a FROM clause becomes the function's SELECT as a subquery, with the
// arguments in place of the parameters; the columns it returns are read from the same SELECT.

#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/Token.h"

#include <optional>

namespace pdv::tsql {

struct FuncaoTabela {
    QString nome;
    QStringList parametros; // "@CODFIL", in order, upper-cased
    Tokens corpo;           // the SELECT it returns
};

// The function recorded as `objeto` (xtype 'IF'); nothing when its text is not one.
std::optional<FuncaoTabela> LeFuncaoTabela(const ObjetoNoBanco& objeto);
// The SELECT with each parameter replaced by its argument; ErroBanco with SQL Server's message
// when the number of arguments is wrong.
Tokens ExpandeFuncaoTabela(const FuncaoTabela& funcao, const std::vector<Tokens>& argumentos);
// The columns the function returns, named and typed as the SELECT gives them (a column, or the
// first column an expression names, such as ISNULL(aux.VENDA, e.VENDA)); nullable when they come
// from the outer side of a LEFT JOIN.
TabelaNoBanco ColunasDaFuncaoTabela(const FuncaoTabela& funcao, const Catalogo& catalogo);

} // namespace pdv::tsql
