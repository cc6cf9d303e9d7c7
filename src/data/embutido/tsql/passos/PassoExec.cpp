/*
 * Reads EXEC or EXECUTE name followed by comma-separated arguments. Instead of producing SQL, it
 * marks the statement handled and stores the procedure name and its arguments in the context. Each
 * argument must be a single string, a number, a negated number or NULL. Numbers are read as
 * doubles, so EXEC p 3 passes 3.0. Anything else is a syntax error at the argument's start.
 */
#include "data/embutido/tsql/passos/PassoExec.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/sql/Backend.h"

namespace pdv::tsql {

void PassoExec::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() < 2 || !(t[0].ehPalavra(u"EXEC") || t[0].ehPalavra(u"EXECUTE"))) return;
    size_t i = 1;
    const QString nome = leNome(t, i);
    if (nome.isEmpty()) erroSintaxe(t, i);
    QList<QVariant> parametros;
    for (const auto& [de, ate] : separaVirgulas(t, i, t.size())) {
        // Only literal arguments: the program never passes variables to an EXEC of its own.
        if (ate == de + 1 && t[de].tipo == TipoToken::Texto)
            parametros << t[de].texto;
        else if (ate == de + 1 && t[de].tipo == TipoToken::Numero)
            parametros << QVariant(t[de].texto.toDouble());
        else if (ate == de + 2 && t[de].ehSimbolo(u"-") && t[de + 1].tipo == TipoToken::Numero)
            parametros << QVariant(-t[de + 1].texto.toDouble());
        else if (ate == de + 1 && t[de].ehPalavra(u"NULL"))
            parametros << QVariant();
        else
            erroSintaxe(t, de);
    }
    ctx.tratado = true;
    ctx.procedimento = nome;
    ctx.parametros = parametros;
}

} // namespace pdv::tsql
