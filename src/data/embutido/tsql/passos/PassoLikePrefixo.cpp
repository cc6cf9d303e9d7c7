/*
 * For col LIKE 'literal' on a text column, wraps the predicate as ( col LIKE 'p' AND col >= de AND
 * col < ate ), with de and ate taken from IntervaloDoPadrao. The column must be a plain name or a
 * name with one qualifier. Predicates with ESCAPE, columns not of text class and patterns with no
 * range are left as written.
 */
#include "data/embutido/tsql/passos/PassoLikePrefixo.h"

#include "data/embutido/tsql/Colacao.h"

namespace pdv::tsql {

void PassoLikePrefixo::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if (!t[i].ehPalavra(u"LIKE") || t[i + 1].tipo != TipoToken::Texto) continue;
        // The column before LIKE: "col" or "a.col", not part of a NOT LIKE or an expression.
        size_t inicio = i - 1;
        QString qualificador;
        if (!t[inicio].ehNome()) continue;
        if (inicio >= 2 && t[inicio - 1].ehSimbolo(u".") && t[inicio - 2].ehNome()) {
            qualificador = t[inicio - 2].texto;
            inicio -= 2;
        }
        // A symbol before the column other than '(' or ',' means the column ends a larger
        // expression, as in a + col LIKE 'x%', so the predicate is skipped.
        if (inicio > 0 && (t[inicio - 1].tipo == TipoToken::Simbolo && !t[inicio - 1].ehSimbolo(u"(") &&
                           !t[inicio - 1].ehSimbolo(u",")))
            continue;
        if (i + 2 < t.size() && t[i + 2].ehPalavra(u"ESCAPE")) continue;
        const auto classe = ctx.classeDaColuna(qualificador, t[i - 1].texto);
        if (!classe || *classe != ClasseTipo::Texto) continue;
        const auto intervalo = IntervaloDoPadrao(t[i + 1].texto);
        if (!intervalo) continue;
        const Tokens coluna(t.begin() + qsizetype(inicio), t.begin() + qsizetype(i));
        Tokens extra{Token::palavra(QStringLiteral("AND"))};
        extra.insert(extra.end(), coluna.begin(), coluna.end());
        extra.push_back(Token::simbolo(QStringLiteral(">=")));
        extra.push_back(Token::literal(intervalo->de));
        extra.push_back(Token::palavra(QStringLiteral("AND")));
        extra.insert(extra.end(), coluna.begin(), coluna.end());
        extra.push_back(Token::simbolo(QStringLiteral("<")));
        extra.push_back(Token::literal(intervalo->ate));
        extra.push_back(Token::simbolo(QStringLiteral(")")));
        t.insert(t.begin() + qsizetype(i) + 2, extra.begin(), extra.end());
        // The '(' is inserted after the tail, so the earlier insertion at i + 2 did not shift
        // inicio.
        t.insert(t.begin() + qsizetype(inicio), Token::simbolo(QStringLiteral("(")));
        // After the '(' shifted everything by one, this lands i on the closing ')', and the scan
        // resumes after it.
        i += extra.size() + 2;
    }
}

} // namespace pdv::tsql
