#include "data/embutido/tsql/passos/PassoConcatenacao.h"

#include "data/embutido/tsql/NaturezaOperandos.h"

namespace pdv::tsql {

void PassoConcatenacao::exec(Contexto& ctx) const
{
    NaturezaOperandos natureza(ctx);
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!t[i].ehSimbolo(u"+")) continue;
        // A sign, not an operator: after "(", ",", an operator or a keyword.
        const Token& antes = t[i - 1];
        if ((antes.tipo == TipoToken::Simbolo && !antes.ehSimbolo(u")")) ||
            (antes.tipo == TipoToken::Palavra &&
             (antes.ehPalavra(u"SELECT") || antes.ehPalavra(u"THEN") || antes.ehPalavra(u"ELSE") ||
              antes.ehPalavra(u"WHEN") || antes.ehPalavra(u"RETURN"))))
            continue;
        const Natureza esquerda = natureza.antes(i - 1);
        const Natureza direita = natureza.depois(i + 1);
        // T-SQL converts a text to a number when the other operand is a number.
        const bool texto = (esquerda == Natureza::Texto && !Numerica(direita)) ||
                           (direita == Natureza::Texto && !Numerica(esquerda));
        if (texto) t[i].texto = QStringLiteral("||");
    }
}

} // namespace pdv::tsql
