#include "data/embutido/tsql/passos/PassoClausulasIgnoradas.h"

#include "data/embutido/tsql/Ferramentas.h"

namespace pdv::tsql {

namespace {
bool dica(const Token& t)
{
    static const QStringList dicas = {
        QStringLiteral("NOLOCK"),   QStringLiteral("READUNCOMMITTED"), QStringLiteral("UPDLOCK"),
        QStringLiteral("ROWLOCK"),  QStringLiteral("HOLDLOCK"),        QStringLiteral("TABLOCK"),
        QStringLiteral("TABLOCKX"), QStringLiteral("READPAST"),        QStringLiteral("XLOCK"),
        QStringLiteral("PAGLOCK"),  QStringLiteral("READCOMMITTED"),   QStringLiteral("SERIALIZABLE")};
    return t.tipo == TipoToken::Palavra && dicas.contains(t.texto, Qt::CaseInsensitive);
}
} // namespace

void PassoClausulasIgnoradas::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    Tokens saida;
    saida.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        const bool seguinteNome = i + 1 < t.size() && t[i + 1].ehNome();
        const bool depoisNaoContinua =
            i + 2 >= t.size() || !(t[i + 2].ehSimbolo(u".") || t[i + 2].ehSimbolo(u"="));
        if (k.ehPalavra(u"ON") && seguinteNome && t[i + 1].ehNome(u"PRIMARY") && depoisNaoContinua) {
            ++i;
            continue;
        }
        if ((k.ehPalavra(u"TEXTIMAGE_ON") || k.ehPalavra(u"COLLATE")) && seguinteNome) {
            ++i;
            continue;
        }
        if (k.ehPalavra(u"CLUSTERED") || k.ehPalavra(u"NONCLUSTERED")) continue;
        if (k.ehPalavra(u"WITH") && i + 1 < t.size() && t[i + 1].ehPalavra(u"ENCRYPTION")) {
            ++i;
            continue;
        }
        // Table hints and index options: WITH ( ... ) anywhere but at the start (a CTE).
        if (k.ehPalavra(u"WITH") && i > 0 && i + 1 < t.size() && t[i + 1].ehSimbolo(u"(")) {
            const size_t fim = fechaParenteses(t, i + 1);
            if (fim != Nenhum) {
                i = fim;
                continue;
            }
        }
        // Old-style hint: FROM t (NOLOCK).
        if (k.ehSimbolo(u"(") && i + 2 < t.size() && dica(t[i + 1]) && t[i + 2].ehSimbolo(u")") && i > 0 &&
            t[i - 1].ehNome()) {
            i += 2;
            continue;
        }
        saida.push_back(k);
    }
    t = std::move(saida);
}

} // namespace pdv::tsql
