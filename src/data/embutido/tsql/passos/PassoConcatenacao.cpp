#include "data/embutido/tsql/passos/PassoConcatenacao.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/NaturezaOperandos.h"

namespace pdv::tsql {

namespace {

// PDV_CONVERT('INT' or 'FLOAT', <operand>) around [de, ate); the count of tokens added.
size_t numero(Tokens& t, size_t de, size_t ate, Natureza outro)
{
    return converte(t, de, ate, outro == Natureza::Inteiro ? QStringLiteral("INT") : QStringLiteral("FLOAT"));
}

} // namespace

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
        size_t inicio = i - 1, fim = i + 1;
        const Natureza esquerda = natureza.antes(i - 1, &inicio);
        const Natureza direita = natureza.depois(i + 1, &fim);
        const bool texto = (esquerda == Natureza::Texto && !Numerica(direita)) ||
                           (direita == Natureza::Texto && !Numerica(esquerda));
        if (texto) {
            t[i].texto = QStringLiteral("||");
            continue;
        }
        // T-SQL converts a text to the other operand's number, and fails when it is none ('a' + 1).
        if (esquerda == Natureza::Texto) {
            i += numero(t, inicio, i, direita);
        } else if (direita == Natureza::Texto) {
            numero(t, i + 1, fim, esquerda);
        }
    }
}

} // namespace pdv::tsql
