/*
 * Rewrites each @@TRANCOUNT variable token, matched in any case, into the call PDV_TRANCOUNT();
 * every other token passes unchanged.
 */
#include "data/embutido/tsql/passos/PassoTranCount.h"

namespace pdv::tsql {

void PassoTranCount::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].tipo != TipoToken::Variavel || t[i].texto.compare(u"@@TRANCOUNT", Qt::CaseInsensitive) != 0)
            continue;
        t[i] = Token::palavra(QStringLiteral("PDV_TRANCOUNT"));
        t.insert(t.begin() + qsizetype(i) + 1,
                 {Token::simbolo(QStringLiteral("(")), Token::simbolo(QStringLiteral(")"))});
        // Steps over the two inserted parentheses, so the scan goes on after the call.
        i += 2;
    }
}

} // namespace pdv::tsql
