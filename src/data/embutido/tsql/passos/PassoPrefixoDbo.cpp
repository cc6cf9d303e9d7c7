#include "data/embutido/tsql/passos/PassoPrefixoDbo.h"

namespace pdv::tsql {

void PassoPrefixoDbo::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    Tokens saida;
    saida.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        // dbo.x and [dbo].[x]; a column reference a.dbo is not a prefix (nothing follows it).
        const bool prefixo = t[i].ehNome(u"dbo") && i + 2 < t.size() && t[i + 1].ehSimbolo(u".") &&
                             t[i + 2].ehNome() && !(i > 0 && t[i - 1].ehSimbolo(u"."));
        if (prefixo) {
            ++i; // skips "dbo" and "."
            continue;
        }
        saida.push_back(std::move(t[i]));
    }
    t = std::move(saida);
}

} // namespace pdv::tsql
