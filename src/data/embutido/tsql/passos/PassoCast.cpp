/*
 * Rewrites each CAST(x AS type) into PDV_CONVERT('TYPE', x), the type text upper-cased; a CAST
 * without a closing parenthesis, an AS, an operand or a type raises a syntax error.
 */
#include "data/embutido/tsql/passos/PassoCast.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/Tokenizador.h"

namespace pdv::tsql {

void PassoCast::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].ehPalavra(u"CAST") || !t[i + 1].ehSimbolo(u"(")) continue;
        const size_t fim = fechaParenteses(t, i + 1);
        if (fim == Nenhum) erroSintaxe(t, i);
        const size_t as = achaPalavra(t, u"AS", i + 2, fim);
        // as == i + 2 is an empty operand and as + 1 >= fim an empty type.
        if (as == Nenhum || as == i + 2 || as + 1 >= fim) erroSintaxe(t, i);
        // CAST(x AS type) -> PDV_CONVERT('TYPE', x)
        const QString tipo = Tokenizador::escreve(t, as + 1, fim).toUpper();
        // The kept tail starts at the old closing parenthesis, which now closes PDV_CONVERT; a
        // CAST inside the operand is met later as i moves on.
        Tokens novo = fatia(t, 0, i);
        novo.push_back(Token::palavra(QStringLiteral("PDV_CONVERT")));
        novo.push_back(Token::simbolo(QStringLiteral("(")));
        novo.push_back(Token::literal(tipo));
        novo.push_back(Token::simbolo(QStringLiteral(",")));
        for (size_t k = i + 2; k < as; ++k) novo.push_back(t[k]);
        for (size_t k = fim; k < t.size(); ++k) novo.push_back(t[k]);
        t = std::move(novo);
    }
}

} // namespace pdv::tsql
