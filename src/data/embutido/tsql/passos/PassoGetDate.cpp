/*
 * In one left-to-right pass, renames GETDATE(), SYSDATETIME() and NOW() to GETDATE(), and turns a
 * bare CURRENT_TIMESTAMP not preceded by '.' into GETDATE().
 */
#include "data/embutido/tsql/passos/PassoGetDate.h"

namespace pdv::tsql {

void PassoGetDate::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool chamada = i + 2 < t.size() && t[i + 1].ehSimbolo(u"(") && t[i + 2].ehSimbolo(u")");
        if (chamada &&
            (t[i].ehPalavra(u"GETDATE") || t[i].ehPalavra(u"SYSDATETIME") || t[i].ehPalavra(u"NOW"))) {
            t[i].texto = QStringLiteral("GETDATE");
        } else if (t[i].ehPalavra(u"CURRENT_TIMESTAMP") && !(i > 0 && t[i - 1].ehSimbolo(u"."))) {
            // SQLite's own CURRENT_TIMESTAMP is UTC text in another format.
            t[i].texto = QStringLiteral("GETDATE");
            t.insert(t.begin() + qsizetype(i) + 1,
                     {Token::simbolo(QStringLiteral("(")), Token::simbolo(QStringLiteral(")"))});
            // Steps over the two inserted parentheses.
            i += 2;
        }
    }
}

} // namespace pdv::tsql
