/*
 * Copies the statement's tokens into a new list, dropping storage and option clauses; each rule
 * matches at token i, moves i past what it drops and skips the copy, and any other token is copied
 * as it is.
 */
#include "data/embutido/tsql/passos/PassoClausulasIgnoradas.h"

#include "data/embutido/tsql/PalavrasChave.h"

#include "data/embutido/tsql/Ferramentas.h"

namespace pdv::tsql {

void PassoClausulasIgnoradas::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    Tokens saida;
    saida.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        const bool seguinteNome = i + 1 < t.size() && t[i + 1].ehNome();
        // ON PRIMARY is dropped only when no "." or "=" follows it, so a join condition such as
        // "ON PRIMARY.x = y" stays.
        const bool depoisNaoContinua =
            i + 2 >= t.size() || !(t[i + 2].ehSimbolo(u".") || t[i + 2].ehSimbolo(u"="));
        if (k.ehPalavra(u"ON") && seguinteNome && t[i + 1].ehNome(u"PRIMARY") && depoisNaoContinua) {
            ++i;
            continue;
        }
        // Drops the keyword and the one name after it, e.g. COLLATE and the collation's name.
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
            // An unclosed "WITH (" is not dropped and is copied as it is.
            if (fim != Nenhum) {
                i = fim;
                continue;
            }
        }
        // Old-style hint: FROM t (NOLOCK).
        if (k.ehSimbolo(u"(") && i + 2 < t.size() && EhPalavraDe(t[i + 1], ClassePalavra::DicaDeTabela) &&
            t[i + 2].ehSimbolo(u")") && i > 0 && t[i - 1].ehNome()) {
            // Lands on the ")", which the loop's ++i then steps past, so all three tokens are
            // dropped.
            i += 2;
            continue;
        }
        saida.push_back(k);
    }
    t = std::move(saida);
}

} // namespace pdv::tsql
