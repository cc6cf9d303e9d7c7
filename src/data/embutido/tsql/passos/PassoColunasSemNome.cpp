/*
 * For each SELECT, finds its column list, splits it at top-level commas and walks the items from
 * last to first. An "alias = expression" item becomes "expression AS alias". An item that is not a
 * plain column or star and has no name gets AS with an empty name.
 */
#include "data/embutido/tsql/passos/PassoColunasSemNome.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/PalavrasChave.h"

namespace pdv::tsql {

namespace {

// Only checked at depth 0, so a FROM inside a subquery in the list does not end it.
bool fimDaLista(const Token& t)
{
    for (QStringView p : {u"FROM", u"WHERE", u"GROUP", u"ORDER", u"HAVING", u"UNION", u"EXCEPT", u"INTERSECT",
                          u"INTO", u"LIMIT"})
        if (t.ehPalavra(p)) return true;
    return t.ehSimbolo(u";");
}

// Where the select list starting at `de` ends.
size_t fimDaListaDeColunas(const Tokens& t, size_t de)
{
    int nivel = 0;
    for (size_t i = de; i < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        // A ")" at depth 0 closes the parenthesis around a subquery, so "(SELECT MAX(x))" ends its
        // list there.
        if (t[i].ehSimbolo(u")") && nivel-- == 0) return i;
        if (nivel == 0 && fimDaLista(t[i])) return i;
    }
    return t.size();
}

// A column ("NOME", "e.NOME"), "*" or "e.*": named by SQLite as by SQL Server.
bool colunaOuTodas(const Tokens& t, size_t de, size_t ate)
{
    for (size_t i = de; i < ate; ++i) {
        // Even offsets must be names or "*", odd ones dots: "e . NOME" passes, "e NOME" does not.
        const bool parte = (i - de) % 2 == 0 ? (t[i].ehNome() || t[i].ehSimbolo(u"*")) : t[i].ehSimbolo(u".");
        if (!parte) return false;
    }
    // An odd count makes the item end on a name or star; a first token of the reserved class does
    // not count as a column.
    return (ate - de) % 2 == 1 && !EhPalavraDe(t[de], ClassePalavra::Reservada);
}

bool temNome(const Tokens& t, size_t de, size_t ate)
{
    // Any AS anywhere in the item is taken as a name.
    if (achaPalavra(t, u"AS", de, ate) != Nenhum) return true;
    // "alias = expression" and "@variable = expression".
    if (ate - de >= 2 &&
        (t[de].ehNome() || t[de].tipo == TipoToken::Variavel || t[de].tipo == TipoToken::Texto) &&
        t[de + 1].ehSimbolo(u"="))
        return true;
    // "expression alias".
    const Token& ultimo = t[ate - 1];
    if (ate - de < 2 || !ultimo.ehNome() || t[ate - 2].ehSimbolo(u".")) return false;
    // END, NULL and reserved words close an expression rather than name it, so "CASE ... END"
    // keeps no alias.
    if (ultimo.tipo == TipoToken::Palavra && (ultimo.ehPalavra(u"END") || ultimo.ehPalavra(u"NULL") ||
                                              EhPalavraDe(ultimo, ClassePalavra::Reservada)))
        return false;
    const Token& antes = t[ate - 2];
    // "COUNT(*) total", "PRECO valor" and "'x' rotulo" count as named.
    return antes.ehSimbolo(u")") || antes.ehNome() || antes.tipo == TipoToken::Texto ||
           antes.tipo == TipoToken::Numero || antes.tipo == TipoToken::Variavel;
}

} // namespace

void PassoColunasSemNome::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    for (size_t s = 0; s < t.size(); ++s) {
        if (!t[s].ehPalavra(u"SELECT")) continue;
        size_t de = s + 1;
        // DISTINCT or ALL is not part of the first item.
        if (de < t.size() && (t[de].ehPalavra(u"DISTINCT") || t[de].ehPalavra(u"ALL"))) ++de;
        const size_t ate = fimDaListaDeColunas(t, de);
        const auto itens = separaVirgulas(t, de, ate);
        // From the last, so that the positions of the earlier ones hold.
        for (auto it = itens.rbegin(); it != itens.rend(); ++it) {
            const auto [a, b] = *it;
            // b >= a + 3 leaves at least one expression token after the "=".
            if (b >= a + 3 && (t[a].ehNome() || t[a].tipo == TipoToken::Texto) && t[a + 1].ehSimbolo(u"=") &&
                !EhPalavraDe(t[a], ClassePalavra::Reservada)) {
                // T-SQL's "alias = expression" (a select list holds no comparisons): SQLite's
                // "expression AS alias".
                Token apelido = t[a];
                // Removing the alias and "=" shifts the expression two places left, so its end is
                // b - 2: "TOTAL = A + B" becomes "A + B AS TOTAL".
                t.erase(t.begin() + qsizetype(a), t.begin() + qsizetype(a) + 2);
                t.insert(t.begin() + qsizetype(b) - 2,
                         {Token::palavra(QStringLiteral("AS")), std::move(apelido)});
                continue;
            }
            // An empty item, e.g. from "SELECT ,", is left alone.
            if (a == b || colunaOuTodas(t, a, b) || temNome(t, a, b)) continue;
            // Inserting at b moves only later tokens, which the reverse order has already handled.
            t.insert(t.begin() + qsizetype(b),
                     {Token::palavra(QStringLiteral("AS")), Token::nome(QString())});
        }
    }
}

} // namespace pdv::tsql
