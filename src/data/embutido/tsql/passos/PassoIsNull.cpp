#include "data/embutido/tsql/passos/PassoIsNull.h"

namespace pdv::tsql {

void PassoIsNull::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i].ehPalavra(u"ISNULL") && t[i + 1].ehSimbolo(u"(") && !(i > 0 && t[i - 1].ehSimbolo(u".")))
            t[i].texto = QStringLiteral("COALESCE");
}

} // namespace pdv::tsql
