#include "data/embutido/tsql/passos/PassoSetOpcoes.h"

namespace pdv::tsql {

void PassoSetOpcoes::exec(Contexto& ctx) const
{
    static const QStringList opcoes = {QStringLiteral("NOCOUNT"),
                                       QStringLiteral("ANSI_NULLS"),
                                       QStringLiteral("QUOTED_IDENTIFIER"),
                                       QStringLiteral("ANSI_PADDING"),
                                       QStringLiteral("ANSI_WARNINGS"),
                                       QStringLiteral("ARITHABORT"),
                                       QStringLiteral("XACT_ABORT"),
                                       QStringLiteral("DATEFORMAT"),
                                       QStringLiteral("TRANSACTION"),
                                       QStringLiteral("LOCK_TIMEOUT"),
                                       QStringLiteral("CONCAT_NULL_YIELDS_NULL"),
                                       QStringLiteral("LANGUAGE")};
    const Tokens& t = ctx.tokens;
    if (t.size() >= 2 && t[0].ehPalavra(u"SET") && t[1].tipo == TipoToken::Palavra &&
        opcoes.contains(t[1].texto, Qt::CaseInsensitive))
        ctx.assume({});
}

} // namespace pdv::tsql
