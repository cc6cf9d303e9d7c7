/*
 * Rewrites T-SQL UPDATE target SET ... FROM list [WHERE ...] into SQLite's UPDATE ... FROM form.
 * leFrom splits the FROM list into items; exec finds the item that is the target, by alias and
 * then by name, takes its table and alias for the UPDATE and drops it from the FROM list. Its ON
 * condition, the first remaining item's ON condition and the WHERE are joined into one WHERE with
 * AND. SET targets lose a single qualifier; a statement without SET or with no readable target
 * name passes unchanged.
 */
#include "data/embutido/tsql/passos/PassoUpdateFrom.h"

#include "data/embutido/tsql/Ferramentas.h"

namespace pdv::tsql {

namespace {

// Tokens that open a new FROM item: a comma or any join keyword.
bool inicioDeJuncao(const Token& k)
{
    return k.ehSimbolo(u",") || k.ehPalavra(u"JOIN") || k.ehPalavra(u"INNER") || k.ehPalavra(u"LEFT") ||
           k.ehPalavra(u"RIGHT") || k.ehPalavra(u"FULL") || k.ehPalavra(u"CROSS") || k.ehPalavra(u"OUTER");
}

// One table of the FROM list: [join words] source [AS] [alias] [ON condition].
struct Item {
    size_t inicio = 0; // first token, join words included
    size_t fonte = 0;  // first token of the source
    size_t fimFonte = 0;
    QString nome, apelido;
    // Stays Nenhum when the item has no ON.
    size_t on = Nenhum; // the ON word
    size_t fim = 0;     // one past the item
};

// Splits tokens [de, ate) into items, each running from its join words to the next join word at
// parenthesis depth zero. A JOIN right after another join word does not end the item. A
// parenthesised source is skipped whole, and an unclosed one runs to ate; a missing table name is
// a syntax error.
std::vector<Item> leFrom(const Tokens& t, size_t de, size_t ate)
{
    std::vector<Item> itens;
    size_t i = de;
    while (i < ate) {
        Item it;
        it.inicio = i;
        while (i < ate && inicioDeJuncao(t[i])) ++i;
        it.fonte = i;
        if (i < ate && t[i].ehSimbolo(u"(")) {
            const size_t f = fechaParenteses(t, i);
            i = f == Nenhum ? ate : f + 1;
        } else {
            it.nome = leNome(t, i);
            if (it.nome.isEmpty()) erroSintaxe(t, i);
        }
        it.fimFonte = i;
        if (i < ate && t[i].ehPalavra(u"AS")) ++i;
        if (i < ate && t[i].ehNome() && !t[i].ehPalavra(u"ON") && !inicioDeJuncao(t[i]))
            it.apelido = t[i++].texto;
        // Widens the source to take in AS and the alias, so copying [fonte, fimFonte) keeps them.
        it.fimFonte = std::max(it.fimFonte, i);
        int nivel = 0;
        if (i < ate && t[i].ehPalavra(u"ON")) it.on = i;
        for (; i < ate; ++i) {
            if (t[i].ehSimbolo(u"(")) ++nivel;
            if (t[i].ehSimbolo(u")")) --nivel;
            if (nivel == 0 && inicioDeJuncao(t[i]) &&
                !(t[i].ehPalavra(u"JOIN") && i > 0 && inicioDeJuncao(t[i - 1])))
                break;
        }
        it.fim = i;
        itens.push_back(it);
    }
    return itens;
}

// Appends origem[de, ate), stopping early at the end of origem.
void acrescenta(Tokens& destino, const Tokens& origem, size_t de, size_t ate)
{
    for (size_t k = de; k < ate && k < origem.size(); ++k) destino.push_back(origem[k]);
}

} // namespace

void PassoUpdateFrom::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    if (t.empty() || !t[0].ehPalavra(u"UPDATE")) return;
    size_t i = 1;
    const QString alvo = leNome(t, i);
    const size_t set = achaPalavra(t, u"SET", i, t.size());
    if (alvo.isEmpty() || set == Nenhum) return;
    size_t from = achaPalavra(t, u"FROM", set + 1, t.size());
    // WHERE is sought after FROM, or after SET when there is no FROM.
    const size_t where = achaPalavra(t, u"WHERE", from == Nenhum ? set + 1 : from + 1, t.size());
    // The assignments end at FROM, else at WHERE, else at the statement's end.
    const size_t fimSet = from != Nenhum ? from : (where != Nenhum ? where : t.size());

    // SET a.col = ... : SQLite wants the bare column.
    Tokens atribuicoes;
    for (const auto& [de, ate] : separaVirgulas(t, set + 1, fimSet)) {
        if (!atribuicoes.empty()) atribuicoes.push_back(Token::simbolo(QStringLiteral(",")));
        size_t k = de;
        // Only a leading name . name loses its first two tokens: a.preco = 1 becomes preco = 1.
        if (k + 2 < ate && t[k].ehNome() && t[k + 1].ehSimbolo(u".") && t[k + 2].ehNome()) k += 2;
        acrescenta(atribuicoes, t, k, ate);
    }

    QString tabela = alvo, apelido;
    Tokens resto; // FROM list without the target
    std::vector<std::pair<size_t, size_t>> condicoes;
    if (from != Nenhum) {
        std::vector<Item> itens = leFrom(t, from + 1, where != Nenhum ? where : t.size());
        size_t alvoIdx = Nenhum;
        // First pass: an item aliased as the target, or an unaliased item with the target's name;
        // UPDATE a ... FROM t a matches the item t a.
        for (size_t k = 0; k < itens.size(); ++k)
            if (itens[k].apelido.compare(alvo, Qt::CaseInsensitive) == 0 ||
                (itens[k].apelido.isEmpty() && itens[k].nome.compare(alvo, Qt::CaseInsensitive) == 0)) {
                alvoIdx = k;
                break;
            }
        // Fallback: the last item whose table name is the target even though it has an alias, as
        // in UPDATE t ... FROM t a.
        if (alvoIdx == Nenhum)
            for (size_t k = 0; k < itens.size(); ++k)
                if (itens[k].nome.compare(alvo, Qt::CaseInsensitive) == 0) alvoIdx = k;
        if (alvoIdx != Nenhum) {
            tabela = itens[alvoIdx].nome;
            apelido = itens[alvoIdx].apelido;
            // The target leaves the FROM list, so its own ON condition moves into the WHERE.
            if (itens[alvoIdx].on != Nenhum)
                condicoes.emplace_back(itens[alvoIdx].on + 1, itens[alvoIdx].fim);
            bool primeiro = true;
            for (size_t k = 0; k < itens.size(); ++k) {
                if (k == alvoIdx) continue;
                const Item& it = itens[k];
                if (primeiro) {
                    // The new first table loses its join words; its condition joins the WHERE.
                    acrescenta(resto, t, it.fonte, it.fimFonte);
                    if (it.on != Nenhum)
                        condicoes.emplace_back(it.on + 1, it.fim);
                    else
                        acrescenta(resto, t, it.fimFonte, it.fim);
                    primeiro = false;
                } else {
                    acrescenta(resto, t, it.inicio, it.fim);
                }
            }
        } else {
            // No item is the target: the FROM list is copied whole and the target stays as
            // written.
            acrescenta(resto, t, from + 1, where != Nenhum ? where : t.size());
        }
    }
    // The original WHERE comes last, after the join conditions.
    if (where != Nenhum) condicoes.emplace_back(where + 1, t.size());

    Tokens novo{Token::palavra(QStringLiteral("UPDATE")), Token::nome(tabela)};
    if (!apelido.isEmpty()) {
        novo.push_back(Token::palavra(QStringLiteral("AS")));
        novo.push_back(Token::nome(apelido));
    }
    novo.push_back(Token::palavra(QStringLiteral("SET")));
    novo.insert(novo.end(), atribuicoes.begin(), atribuicoes.end());
    if (!resto.empty()) {
        novo.push_back(Token::palavra(QStringLiteral("FROM")));
        novo.insert(novo.end(), resto.begin(), resto.end());
    }
    // With two or more conditions each goes in parentheses, so an OR inside one does not bind
    // across the AND: ON a.id = b.id with WHERE x = 1 OR y = 2 gives WHERE (a.id = b.id) AND (x =
    // 1 OR y = 2).
    for (size_t k = 0; k < condicoes.size(); ++k) {
        novo.push_back(Token::palavra(k == 0 ? QStringLiteral("WHERE") : QStringLiteral("AND")));
        const bool parenteses = condicoes.size() > 1;
        if (parenteses) novo.push_back(Token::simbolo(QStringLiteral("(")));
        acrescenta(novo, t, condicoes[k].first, condicoes[k].second);
        if (parenteses) novo.push_back(Token::simbolo(QStringLiteral(")")));
    }
    // The statement is rebuilt even without FROM, which still unqualifies the SET targets.
    t = std::move(novo);
}

} // namespace pdv::tsql
