#include "data/embutido/tsql/passos/PassoDivisao.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/NaturezaOperandos.h"

namespace pdv::tsql {

namespace {

// A number written out, other than zero: no row can make it zero, so it needs no check.
bool literalNaoNulo(const Tokens& t, size_t de, size_t ate)
{
    if (ate == de + 2 && (t[de].ehSimbolo(u"-") || t[de].ehSimbolo(u"+"))) ++de;
    if (ate != de + 1 || t[de].tipo != TipoToken::Numero) return false;
    bool ok = false;
    const double v = t[de].texto.toDouble(&ok);
    return ok && v != 0;
}

// Whether both sides of the "/" at `i` are integers, the dividend being the chain of * / % before
// it (they bind alike, left to right).
bool divisaoInteira(NaturezaOperandos& natureza, const Tokens& t, size_t i, Natureza divisor)
{
    size_t inicio = i - 1;
    Natureza dividendo = natureza.antes(i - 1, &inicio);
    while (inicio >= 2 && (t[inicio - 1].ehSimbolo(u"*") || t[inicio - 1].ehSimbolo(u"/") ||
                           t[inicio - 1].ehSimbolo(u"%"))) {
        const Natureza n = natureza.antes(inicio - 2, &inicio);
        dividendo = dividendo == Natureza::Inteiro && n == Natureza::Inteiro ? Natureza::Inteiro
                                                                             : Natureza::Desconhecida;
    }
    return dividendo == Natureza::Inteiro && divisor == Natureza::Inteiro;
}

// AVG of integers is an integer too: the sum divided by the count, truncated.
void mediasInteiras(Contexto& ctx)
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].ehPalavra(u"AVG") || !t[i + 1].ehSimbolo(u"(")) continue;
        const size_t fecha = fechaParenteses(t, i + 1);
        if (fecha == Nenhum) continue;
        const size_t de = palavra(t, i + 2, u"DISTINCT") || palavra(t, i + 2, u"ALL") ? i + 3 : i + 2;
        NaturezaOperandos natureza(ctx);
        if (de >= fecha || natureza.expressao(de, fecha) != Natureza::Inteiro) continue;
        t.insert(t.begin() + qsizetype(fecha) + 1,
                 {Token::palavra(QStringLiteral("AS")), Token::palavra(QStringLiteral("INTEGER")),
                  Token::simbolo(QStringLiteral(")"))});
        t.insert(t.begin() + qsizetype(i),
                 {Token::palavra(QStringLiteral("CAST")), Token::simbolo(QStringLiteral("("))});
        i += 2;
    }
}

} // namespace

void PassoDivisao::exec(Contexto& ctx) const
{
    mediasInteiras(ctx);
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        const bool divisao = t[i].ehSimbolo(u"/");
        if (!divisao && !t[i].ehSimbolo(u"%")) continue;
        NaturezaOperandos natureza(ctx);
        size_t fim = i + 1;
        const Natureza divisor = natureza.depois(i + 1, &fim);
        // Only "/" depends on the operands' types; "%" needs just the check.
        const bool real = divisao && !divisaoInteira(natureza, t, i, divisor);
        const bool verifica = !literalNaoNulo(t, i + 1, fim);
        Tokens antes, depois;
        // CAST ( PDV_DIVISOR ( divisor ) AS REAL )
        if (real) antes = {Token::palavra(QStringLiteral("CAST")), Token::simbolo(QStringLiteral("("))};
        if (verifica) {
            antes.push_back(Token::palavra(QStringLiteral("PDV_DIVISOR")));
            antes.push_back(Token::simbolo(QStringLiteral("(")));
            depois.push_back(Token::simbolo(QStringLiteral(")")));
        }
        if (real)
            depois.insert(depois.end(),
                          {Token::palavra(QStringLiteral("AS")), Token::palavra(QStringLiteral("REAL")),
                           Token::simbolo(QStringLiteral(")"))});
        t.insert(t.begin() + qsizetype(fim), depois.begin(), depois.end());
        t.insert(t.begin() + qsizetype(i) + 1, antes.begin(), antes.end());
    }
}

} // namespace pdv::tsql
