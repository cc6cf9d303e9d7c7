/*
 * Turns LEFT( and RIGHT( into upper-case identifier tokens, so they are no longer the join
 * keywords.
 */
#include "data/embutido/tsql/passos/PassoNomesDeFuncao.h"

namespace pdv::tsql {

void PassoNomesDeFuncao::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if ((t[i].ehPalavra(u"LEFT") || t[i].ehPalavra(u"RIGHT")) && t[i + 1].ehSimbolo(u"(")) {
            t[i].tipo = TipoToken::Identificador;
            t[i].texto = t[i].texto.toUpper();
        }
}

} // namespace pdv::tsql
