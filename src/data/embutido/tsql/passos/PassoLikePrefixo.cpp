#include "data/embutido/tsql/passos/PassoLikePrefixo.h"

namespace pdv::tsql {

namespace {
// The fixed start of a LIKE pattern: up to the first wildcard; empty when there is none usable.
QString prefixo(const QString& padrao)
{
    qsizetype fim = 0;
    while (fim < padrao.size() && padrao[fim] != u'%' && padrao[fim] != u'_' && padrao[fim] != u'[') ++fim;
    // Only a pattern that continues with "%" and a prefix of plain ASCII letters and digits: the
    // next prefix is then simply the last character plus one under the collation.
    if (fim == 0 || fim >= padrao.size() || padrao[fim] != u'%') return {};
    const QString p = padrao.left(fim);
    for (QChar c : p)
        if (c.unicode() >= 0x80 || !(c.isLetterOrNumber() || c == u' ')) return {};
    if (p.endsWith(u' ')) return {}; // trailing blanks do not count under the collation
    return p;
}
} // namespace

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
        if (inicio > 0 && (t[inicio - 1].tipo == TipoToken::Simbolo && !t[inicio - 1].ehSimbolo(u"(") &&
                           !t[inicio - 1].ehSimbolo(u",")))
            continue;
        if (i + 2 < t.size() && t[i + 2].ehPalavra(u"ESCAPE")) continue;
        const auto classe = ctx.classeDaColuna(qualificador, t[i - 1].texto);
        if (!classe || *classe != ClasseTipo::Texto) continue;
        const QString p = prefixo(t[i + 1].texto);
        if (p.isEmpty()) continue;
        // The collation compares ASCII letters in lower case, character by character: every text that
        // starts with the prefix sorts before the prefix with its last character one code higher
        // ("AZ" before "a{", "A9" before "A:").
        QString seguinte = p;
        seguinte.back() = QChar(seguinte.back().toLower().unicode() + 1);
        const Tokens coluna(t.begin() + qsizetype(inicio), t.begin() + qsizetype(i));
        Tokens extra{Token::palavra(QStringLiteral("AND"))};
        extra.insert(extra.end(), coluna.begin(), coluna.end());
        extra.push_back(Token::simbolo(QStringLiteral(">=")));
        extra.push_back(Token::literal(p));
        extra.push_back(Token::palavra(QStringLiteral("AND")));
        extra.insert(extra.end(), coluna.begin(), coluna.end());
        extra.push_back(Token::simbolo(QStringLiteral("<")));
        extra.push_back(Token::literal(seguinte));
        extra.push_back(Token::simbolo(QStringLiteral(")")));
        t.insert(t.begin() + qsizetype(i) + 2, extra.begin(), extra.end());
        t.insert(t.begin() + qsizetype(inicio), Token::simbolo(QStringLiteral("(")));
        i += extra.size() + 2;
    }
}

} // namespace pdv::tsql
