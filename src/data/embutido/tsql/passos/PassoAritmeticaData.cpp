/*
 * Rewrites date arithmetic in the token list in place. It first turns the bare date part of
 * DATEADD, DATEDIFF and DATEPART into a lowercase text token. It then scans for binary + and -,
 * asks NaturezaOperandos what kind of operand stands on each side and how far it reaches, and
 * replaces date ± number with a PDV_SOMADATA call.
 */
#include "data/embutido/tsql/passos/PassoAritmeticaData.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/NaturezaOperandos.h"
#include "data/embutido/tsql/PalavrasChave.h"

namespace pdv::tsql {

namespace {

// Example: DATEADD ( DAY , 1 , x ) becomes DATEADD ( 'day' , 1 , x ). Only a token of type Palavra
// directly after the "(" is changed.
void partesComoTexto(Tokens& t)
{
    for (size_t i = 0; i + 2 < t.size(); ++i)
        if ((t[i].ehPalavra(u"DATEADD") || t[i].ehPalavra(u"DATEDIFF") || t[i].ehPalavra(u"DATEPART")) &&
            t[i + 1].ehSimbolo(u"(") && t[i + 2].tipo == TipoToken::Palavra)
            t[i + 2] = Token::literal(t[i + 2].texto.toLower());
}

// A binary + or -, not a sign.
bool operadorBinario(const Tokens& t, size_t i)
{
    // A + or - at either end of the list cannot have two operands.
    if (i == 0 || i + 1 >= t.size() || !(t[i].ehSimbolo(u"+") || t[i].ehSimbolo(u"-"))) return false;
    const Token& antes = t[i - 1];
    // Binary only when the token before can end an operand: ")", a number, a text, or a name that
    // is neither a non-function keyword nor END. For example, the - in "SELECT -1" is a sign,
    // while the one in "x - 1" is binary.
    return antes.ehSimbolo(u")") || antes.tipo == TipoToken::Numero || antes.tipo == TipoToken::Texto ||
           (antes.ehNome() && !EhPalavraDe(antes, ClassePalavra::NaoEhFuncao) && !antes.ehPalavra(u"END"));
}

} // namespace

void PassoAritmeticaData::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    partesComoTexto(t);
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!operadorBinario(t, i)) continue;
        // Built again for each operator, so it reads the tokens as the earlier rewrites left them.
        NaturezaOperandos natureza(ctx);
        size_t inicio = i - 1, fim = i + 1;
        // antes and depois move inicio and fim to the ends of the whole operand; fim is one past
        // the last token.
        const Natureza esquerda = natureza.antes(i - 1, &inicio);
        const Natureza direita = natureza.depois(i + 1, &fim);
        const bool soma = t[i].ehSimbolo(u"+");
        size_t data = Nenhum;
        // Only date-number, date+number and number+date match; number-date and date-date are left
        // alone.
        if (esquerda == Natureza::Data && Numerica(direita)) data = inicio;
        if (soma && direita == Natureza::Data && Numerica(esquerda)) data = i + 1;
        if (data == Nenhum) continue;
        // PDV_SOMADATA(date, days), the days negated for a subtraction.
        const Tokens dataTokens = data == inicio ? fatia(t, inicio, i) : fatia(t, i + 1, fim);
        const Tokens dias = data == inicio ? fatia(t, i + 1, fim) : fatia(t, inicio, i);
        Tokens novo{Token::palavra(QStringLiteral("PDV_SOMADATA")), Token::simbolo(QStringLiteral("("))};
        novo.insert(novo.end(), dataTokens.begin(), dataTokens.end());
        novo.push_back(Token::simbolo(QStringLiteral(",")));
        if (!soma)
            novo.insert(novo.end(),
                        {Token::simbolo(QStringLiteral("-")), Token::simbolo(QStringLiteral("("))});
        novo.insert(novo.end(), dias.begin(), dias.end());
        if (!soma) novo.push_back(Token::simbolo(QStringLiteral(")")));
        novo.push_back(Token::simbolo(QStringLiteral(")")));
        t.erase(t.begin() + qsizetype(inicio), t.begin() + qsizetype(fim));
        t.insert(t.begin() + qsizetype(inicio), novo.begin(), novo.end());
        // After ++i, the scan resumes just inside the new call, so a following + or - sees the
        // whole call as its left operand.
        i = inicio; // the new call may be the left side of the next operator
    }
}

} // namespace pdv::tsql
