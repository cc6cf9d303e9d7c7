#include "data/embutido/tsql/passos/PassoSetOpcoes.h"

#include "data/embutido/tsql/PalavrasChave.h"

namespace pdv::tsql {

void PassoSetOpcoes::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() >= 2 && t[0].ehPalavra(u"SET") && EhPalavraDe(t[1], ClassePalavra::OpcaoSet)) ctx.assume({});
}

} // namespace pdv::tsql
