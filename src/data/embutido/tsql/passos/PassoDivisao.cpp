#include "data/embutido/tsql/passos/PassoDivisao.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/NaturezaOperandos.h"

namespace pdv::tsql {

void PassoDivisao::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!t[i].ehSimbolo(u"/")) continue;
        NaturezaOperandos natureza(ctx);
        // The dividend is the chain of * / % before it (they bind alike, left to right).
        size_t inicio = i - 1;
        Natureza dividendo = natureza.antes(i - 1, &inicio);
        while (inicio >= 2 && (t[inicio - 1].ehSimbolo(u"*") || t[inicio - 1].ehSimbolo(u"/") ||
                               t[inicio - 1].ehSimbolo(u"%"))) {
            const Natureza n = natureza.antes(inicio - 2, &inicio);
            dividendo = dividendo == Natureza::Inteiro && n == Natureza::Inteiro ? Natureza::Inteiro
                                                                                 : Natureza::Desconhecida;
        }
        size_t fim = i + 1;
        const Natureza divisor = natureza.depois(i + 1, &fim);
        if (dividendo == Natureza::Inteiro && divisor == Natureza::Inteiro) continue;
        // CAST ( divisor AS REAL )
        t.insert(t.begin() + qsizetype(fim),
                 {Token::palavra(QStringLiteral("AS")), Token::palavra(QStringLiteral("REAL")),
                  Token::simbolo(QStringLiteral(")"))});
        t.insert(t.begin() + qsizetype(i) + 1,
                 {Token::palavra(QStringLiteral("CAST")), Token::simbolo(QStringLiteral("("))});
    }
}

} // namespace pdv::tsql
