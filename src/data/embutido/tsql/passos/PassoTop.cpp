#include "data/embutido/tsql/passos/PassoTop.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/sql/Backend.h"

namespace pdv::tsql {

namespace {

// Where the SELECT that starts at `select` ends: the ")" closing its enclosing parentheses,
// a ";" or the end of the statement.
size_t fimDoSelect(const Tokens& t, size_t select)
{
    int nivel = 0;
    for (size_t i = select + 1; i < t.size(); ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")") && nivel-- == 0) return i;
        if (nivel == 0 && t[i].ehSimbolo(u";")) return i;
    }
    return t.size();
}

struct Top {
    Tokens limite;  // n, or (n) as written
    size_t fim = 0; // one past the clause
    bool empates = false;
};

// The clause TOP n | TOP (n) [WITH TIES] at `top`; UPDATE and DELETE want the parentheses.
Top leTop(const Tokens& t, size_t top, bool soEntreParenteses)
{
    Top r;
    size_t i = top + 1;
    if (i < t.size() && t[i].ehSimbolo(u"(")) {
        const size_t fecha = fechaParenteses(t, i);
        if (fecha == Nenhum) erroSintaxe(t, i);
        r.limite = fatia(t, i, fecha + 1);
        i = fecha + 1;
    } else if (!soEntreParenteses && i < t.size() &&
               (t[i].tipo == TipoToken::Numero || t[i].tipo == TipoToken::Variavel)) {
        r.limite.push_back(t[i++]);
    } else {
        erroSintaxe(t, i);
    }
    if (palavra(t, i, u"PERCENT"))
        throw ErroBanco(QStringLiteral("TOP ... PERCENT não é aceito pela base de dados embutida."));
    if (palavra(t, i, u"WITH") && palavra(t, i + 1, u"TIES")) {
        r.empates = true;
        i += 2;
    }
    r.fim = i;
    return r;
}

void acrescenta(Tokens& destino, const Tokens& origem, size_t de, size_t ate)
{
    destino.insert(destino.end(), origem.begin() + qsizetype(de), origem.begin() + qsizetype(ate));
}

Tokens palavras(std::initializer_list<const char*> textos)
{
    Tokens r;
    for (const char* p : textos) {
        const QString s = QString::fromLatin1(p);
        r.push_back(s[0].isLetter() ? Token::palavra(s) : Token::simbolo(s));
    }
    return r;
}

// An item of the select list: its expression [de, ate) and its alias, if it has one.
struct Item {
    size_t de = 0, ate = 0;
    QString apelido;
};

Item leItem(const Tokens& t, size_t de, size_t ate)
{
    Item it{de, ate, {}};
    if (ate >= de + 3 && t[de].ehNome() && t[de + 1].ehSimbolo(u"=")) { // alias = expression
        it.apelido = t[de].texto;
        it.de = de + 2;
    } else if (ate >= de + 3 && t[ate - 2].ehPalavra(u"AS")) {
        it.apelido = t[ate - 1].texto;
        it.ate = ate - 2;
    } else if (ate >= de + 2 && t[ate - 1].ehNome() && !t[ate - 1].ehPalavra(u"END")) {
        // expression alias: after a value, not after "." or an operator
        const Token& antes = t[ate - 2];
        if (antes.tipo != TipoToken::Simbolo || antes.ehSimbolo(u")")) {
            it.apelido = t[ate - 1].texto;
            it.ate = ate - 1;
        }
    }
    return it;
}

// The ORDER BY keys as a window can read them: a window sees no alias nor position of the select
// list, so those become the item's expression.
Tokens chavesDaJanela(const Tokens& t, size_t de, size_t ate, const std::vector<Item>& itens)
{
    Tokens r;
    for (const auto& [k, fimChave] : separaVirgulas(t, de, ate)) {
        if (!r.empty()) r.push_back(Token::simbolo(QStringLiteral(",")));
        size_t fimExpressao = fimChave;
        if (fimExpressao > k + 1 &&
            (t[fimExpressao - 1].ehPalavra(u"ASC") || t[fimExpressao - 1].ehPalavra(u"DESC")))
            --fimExpressao;
        const Item* item = nullptr;
        if (fimExpressao == k + 1 && t[k].tipo == TipoToken::Numero) {
            const int posicao = t[k].texto.toInt();
            if (posicao >= 1 && size_t(posicao) <= itens.size()) item = &itens[size_t(posicao - 1)];
        } else if (fimExpressao == k + 1 && t[k].ehNome()) {
            for (const Item& it : itens)
                if (!it.apelido.isEmpty() && t[k].ehNome(it.apelido)) item = &it;
        }
        if (item) {
            r.push_back(Token::simbolo(QStringLiteral("(")));
            acrescenta(r, t, item->de, item->ate);
            r.push_back(Token::simbolo(QStringLiteral(")")));
            acrescenta(r, t, fimExpressao, fimChave);
        } else {
            acrescenta(r, t, k, fimChave);
        }
    }
    return r;
}

// LIMIT for SELECT TOP n WITH TIES, whose list starts at `lista` and which ends at `fim`: the
// number of rows of the same query that RANK() puts at n or better, ties sharing a rank.
Tokens limiteComEmpates(const Tokens& t, size_t lista, size_t fim, const Tokens& n)
{
    const size_t ordem = achaPalavra(t, u"ORDER", lista, fim);
    if (ordem == Nenhum || !palavra(t, ordem + 1, u"BY")) FalhaSqlServer(MensagemSqlServer::EmpatesSemOrdem);
    size_t from = achaPalavra(t, u"FROM", lista, ordem);
    if (from == Nenhum) from = ordem;
    std::vector<Item> itens;
    for (const auto& [de, ate] : separaVirgulas(t, lista, from)) itens.push_back(leItem(t, de, ate));

    Tokens r = palavras({"LIMIT", "(", "SELECT", "COUNT", "(", "*", ")", "FROM", "(", "SELECT", "RANK", "(",
                         ")", "OVER", "(", "ORDER", "BY"});
    const Tokens chaves = chavesDaJanela(t, ordem + 2, fim, itens);
    r.insert(r.end(), chaves.begin(), chaves.end());
    r.push_back(Token::simbolo(QStringLiteral(")")));
    r.push_back(Token::palavra(QStringLiteral("AS")));
    r.push_back(Token::palavra(QStringLiteral("pdv_posicao")));
    acrescenta(r, t, from, ordem);
    const Tokens fecho = palavras({")", "WHERE", "pdv_posicao", "<="});
    r.insert(r.end(), fecho.begin(), fecho.end());
    r.insert(r.end(), n.begin(), n.end());
    r.push_back(Token::simbolo(QStringLiteral(")")));
    return r;
}

// Whether the name `alvo` names a table of the FROM list [de, ate) (by its name or its alias).
bool estaNaLista(const Tokens& t, size_t de, size_t ate, const Token& alvo)
{
    int nivel = 0;
    for (size_t i = de; i < ate; ++i) {
        if (t[i].ehSimbolo(u"(")) ++nivel;
        if (t[i].ehSimbolo(u")")) --nivel;
        const bool qualifica = i + 1 < ate && t[i + 1].ehSimbolo(u".");
        const bool qualificado = i > de && t[i - 1].ehSimbolo(u".");
        if (nivel == 0 && !qualifica && !qualificado && t[i].ehNome(alvo.texto)) return true;
    }
    return false;
}

// UPDATE TOP (n) alvo SET ... [FROM ...] [WHERE c] and DELETE TOP (n) [FROM] alvo [WHERE c]:
// the statement without TOP, restricted to the rowids of the first n rows that match.
void alteracaoComTop(Tokens& t)
{
    const bool exclusao = t[0].ehPalavra(u"DELETE");
    const Top top = leTop(t, 1, true);
    if (top.empates) erroSintaxe(t, top.fim - 2);
    size_t i = top.fim;
    if (exclusao && palavra(t, i, u"FROM")) ++i;
    const size_t inicioAlvo = i;
    if (leNome(t, i).isEmpty()) erroSintaxe(t, i);
    const Tokens alvo = fatia(t, inicioAlvo, i);
    size_t fim = t.size();
    if (fim > i && t[fim - 1].ehSimbolo(u";")) --fim;

    Tokens novo{t[0]};
    if (exclusao) novo.push_back(Token::palavra(QStringLiteral("FROM")));
    novo.insert(novo.end(), alvo.begin(), alvo.end());
    size_t from = Nenhum, where = achaPalavra(t, u"WHERE", i, fim);
    if (!exclusao) {
        const size_t set = achaPalavra(t, u"SET", i, fim);
        if (set == Nenhum) erroSintaxe(t, i);
        from = achaPalavra(t, u"FROM", set + 1, fim);
        where = achaPalavra(t, u"WHERE", from == Nenhum ? set + 1 : from + 1, fim);
    }
    acrescenta(novo, t, i, where == Nenhum ? fim : where);

    // With a FROM list the rowid is the target's, and the target joins the list when it is not in it.
    const bool comFrom = from != Nenhum;
    Tokens rowid;
    if (comFrom) {
        rowid = alvo;
        rowid.push_back(Token::simbolo(QStringLiteral(".")));
    }
    rowid.push_back(Token::palavra(QStringLiteral("rowid")));

    novo.push_back(Token::palavra(QStringLiteral("WHERE")));
    novo.insert(novo.end(), rowid.begin(), rowid.end());
    novo.push_back(Token::palavra(QStringLiteral("IN")));
    novo.push_back(Token::simbolo(QStringLiteral("(")));
    novo.push_back(Token::palavra(QStringLiteral("SELECT")));
    novo.insert(novo.end(), rowid.begin(), rowid.end());
    novo.push_back(Token::palavra(QStringLiteral("FROM")));
    const size_t fimFrom = where == Nenhum ? fim : where;
    if (!comFrom) {
        novo.insert(novo.end(), alvo.begin(), alvo.end());
    } else {
        if (!estaNaLista(t, from + 1, fimFrom, alvo.back())) {
            novo.insert(novo.end(), alvo.begin(), alvo.end());
            novo.push_back(Token::simbolo(QStringLiteral(",")));
        }
        acrescenta(novo, t, from + 1, fimFrom);
    }
    if (where != Nenhum) acrescenta(novo, t, where, fim);
    novo.push_back(Token::palavra(QStringLiteral("LIMIT")));
    novo.insert(novo.end(), top.limite.begin(), top.limite.end());
    novo.push_back(Token::simbolo(QStringLiteral(")")));
    // The other tables of the FROM list still filter the rows that the SET reads.
    if (comFrom && where != Nenhum) {
        novo.push_back(Token::palavra(QStringLiteral("AND")));
        novo.push_back(Token::simbolo(QStringLiteral("(")));
        acrescenta(novo, t, where + 1, fim);
        novo.push_back(Token::simbolo(QStringLiteral(")")));
    }
    acrescenta(novo, t, fim, t.size());
    t = std::move(novo);
}

} // namespace

void PassoTop::exec(Contexto& ctx) const
{
    Tokens& t = ctx.tokens;
    if (!t.empty() && (t[0].ehPalavra(u"UPDATE") || t[0].ehPalavra(u"DELETE")) && palavra(t, 1, u"TOP"))
        alteracaoComTop(t);
    for (size_t s = 0; s < t.size(); ++s) {
        if (!t[s].ehPalavra(u"SELECT")) continue;
        size_t i = s + 1;
        if (i < t.size() && (t[i].ehPalavra(u"DISTINCT") || t[i].ehPalavra(u"ALL"))) ++i;
        if (i >= t.size() || !t[i].ehPalavra(u"TOP")) continue;
        const Top top = leTop(t, i, false);
        const size_t fim = fimDoSelect(t, s);
        Tokens sufixo;
        if (top.empates) {
            // RANK() counts rows, not the distinct rows that the query gives.
            if (palavra(t, s + 1, u"DISTINCT"))
                throw ErroBanco(QStringLiteral(
                    "TOP ... WITH TIES com DISTINCT não é aceito pela base de dados embutida."));
            sufixo = limiteComEmpates(t, top.fim, fim, top.limite);
        } else {
            sufixo.push_back(Token::palavra(QStringLiteral("LIMIT")));
            sufixo.insert(sufixo.end(), top.limite.begin(), top.limite.end());
        }
        t.insert(t.begin() + qsizetype(fim), sufixo.begin(), sufixo.end());
        t.erase(t.begin() + qsizetype(i), t.begin() + qsizetype(top.fim));
    }
}

} // namespace pdv::tsql
