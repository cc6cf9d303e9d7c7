/*
 * Helpers for walking token lists. Depth comes from counting "(" and ")" tokens, ranges are
 * half-open [de, ate), and Nenhum marks a position that was not found. The rewrite steps combine
 * them: they find a word or split a list at depth 0, then slice the tokens, wrap them in a call,
 * or take back their source text.
 */
#include "data/embutido/tsql/Ferramentas.h"

#include "data/embutido/tsql/MensagensSqlServer.h"

namespace pdv::tsql {

size_t fechaParenteses(const Tokens& t, size_t abre)
{
    // The count includes the token at abre. In "( a ( b ) )" starting at 0, the inner pair takes
    // it to 2 and back to 1, and the last ")" returns 5.
    int nivel = 0;
    for (size_t i = abre; i < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")") && --nivel == 0) return i;
    }
    return Nenhum;
}

size_t abreParenteses(const Tokens& t, size_t fecha)
{
    int nivel = 0;
    // Counts i down from fecha to 0 without wrapping the unsigned index.
    for (size_t i = fecha + 1; i-- > 0;) {
        if (t[i].ehSimbolo(u")")) ++nivel;
        if (t[i].ehSimbolo(u"(") && --nivel == 0) return i;
    }
    return Nenhum;
}

std::vector<std::pair<size_t, size_t>> separaVirgulas(const Tokens& t, size_t de, size_t ate)
{
    std::vector<std::pair<size_t, size_t>> itens;
    int nivel = 0;
    size_t inicio = de;
    for (size_t i = de; i < ate && i < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        // Commas inside parentheses do not split: "a, f(b, c)" gives two items.
        if (nivel == 0 && t[i].ehSimbolo(u",")) {
            itens.emplace_back(inicio, i);
            inicio = i + 1;
        }
    }
    // An empty range gives no items. A trailing comma, as in "a,", gives a last, empty item.
    if (inicio < ate || !itens.empty()) itens.emplace_back(inicio, ate);
    return itens;
}

QString leNome(const Tokens& t, size_t& i)
{
    if (i >= t.size() || !t[i].ehNome()) return {};
    QString nome = t[i++].texto;
    // Schema (and database) qualifiers: keep only the last part.
    while (i + 1 < t.size() && t[i].ehSimbolo(u".") && t[i + 1].ehNome()) {
        nome = t[i + 1].texto;
        i += 2;
    }
    return nome;
}

size_t achaPalavra(const Tokens& t, QStringView palavra, size_t de, size_t ate)
{
    int nivel = 0;
    for (size_t i = de; i < ate && i < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        // Only words at depth 0 count, so a word inside a subquery or a call is skipped.
        if (nivel == 0 && t[i].ehPalavra(palavra)) return i;
    }
    return Nenhum;
}

bool palavra(const Tokens& t, size_t i, QStringView p)
{
    return i < t.size() && t[i].ehPalavra(p);
}

Tokens fatia(const Tokens& t, size_t de, size_t ate)
{
    ate = std::min(ate, t.size());
    if (de >= ate) return {};
    return Tokens(t.begin() + qsizetype(de), t.begin() + qsizetype(ate));
}

size_t envolveEmFuncao(Tokens& t, size_t de, size_t ate, const QString& funcao, const Tokens& argumentos)
{
    Tokens fim;
    // Each argument is one token, added as ", arg".
    for (const Token& a : argumentos) fim.insert(fim.end(), {Token::simbolo(QStringLiteral(",")), a});
    fim.push_back(Token::simbolo(QStringLiteral(")")));
    // The end is inserted first, so de still points at the range's first token.
    t.insert(t.begin() + qsizetype(ate), fim.begin(), fim.end());
    t.insert(t.begin() + qsizetype(de), {Token::palavra(funcao), Token::simbolo(QStringLiteral("("))});
    // The two leading tokens, two per argument, and the closing ")".
    return fim.size() + 2;
}

size_t converte(Tokens& t, size_t de, size_t ate, const QString& tipo)
{
    const size_t n = envolveEmFuncao(t, de, ate, QStringLiteral("PDV_CONVERT"));
    // The type literal and its comma go right after "PDV_CONVERT (", at de + 2.
    t.insert(t.begin() + qsizetype(de) + 2, {Token::literal(tipo), Token::simbolo(QStringLiteral(","))});
    return n + 2;
}

void erroSintaxe(const Tokens& t, size_t i)
{
    // Past the last token the message is the one for the end of the text.
    if (i >= t.size()) FalhaSqlServer(MensagemSqlServer::SintaxeIncorretaNoFim);
    FalhaSqlServer(MensagemSqlServer::SintaxeIncorreta, t[i].texto);
}

size_t fimDoTipoRetornado(const Tokens& t, size_t inicio)
{
    size_t i = inicio;
    int nivel = 0;
    // AS, WITH and BEGIN end the type only at depth 0, so "DECIMAL(10, 2) AS" stops at AS.
    while (i < t.size() &&
           (nivel > 0 || !(t[i].ehPalavra(u"AS") || t[i].ehPalavra(u"WITH") || t[i].ehPalavra(u"BEGIN")))) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        ++i;
    }
    return i;
}

QString textoOriginal(const QString& fonte, const Tokens& t, size_t de, size_t ate)
{
    ate = std::min(ate, t.size());
    if (de >= ate) return {};
    // Takes the first token's start and the last token's end, so everything between them is kept
    // as written.
    return fonte.mid(t[de].inicio, t[ate - 1].fim - t[de].inicio);
}

} // namespace pdv::tsql
