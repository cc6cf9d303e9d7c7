/*
 * Wraps each value an INSERT or UPDATE stores in PDV_VALOR('type', value), with the type the
 * catalogue declares for its column. INSERT ... VALUES has each row's values wrapped in place;
 * INSERT ... SELECT is moved into a common table expression whose columns are then wrapped; UPDATE
 * ... SET has each right-hand side wrapped. The INSERT path also records in the context whether
 * the table has an identity column and whether the statement gives it a value. A shape that cannot
 * be read leaves the tokens as they were.
 */
#include "data/embutido/tsql/passos/PassoValoresGravados.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tokenizador.h"

namespace pdv::tsql {

namespace {

// The type PDV_VALOR converts to; empty when the value goes as it is (unknown or binary types).
QString tipoGravado(const ColunaNoBanco* c)
{
    // A column the catalogue lookup did not find gets no conversion.
    if (!c) return {};
    // A type TipoDeclarado cannot read leaves the value unconverted instead of failing the
    // statement.
    try {
        const TipoDeclarado tipo = TipoDeclarado::le(c->tipo);
        if (tipo.classe() == ClasseTipo::Binario) return {};
        return tipo.sqlite();
    } catch (const std::exception&) {
        return {};
    }
}

// PDV_VALOR('type', <value>) around [de, ate), unless the value is NULL or DEFAULT.
Tokens envolve(const Tokens& t, size_t de, size_t ate, const QString& tipo)
{
    Tokens r(t.begin() + qsizetype(de), t.begin() + qsizetype(ate));
    // A value of exactly one token, NULL or DEFAULT, stays as written, as does any value when the
    // type is empty; otherwise 1.5 becomes PDV_VALOR('T', 1.5) for type T.
    if (tipo.isEmpty() || (ate == de + 1 && (t[de].ehPalavra(u"NULL") || t[de].ehPalavra(u"DEFAULT"))))
        return r;
    r.insert(r.begin(), {Token::palavra(QStringLiteral("PDV_VALOR")), Token::simbolo(QStringLiteral("(")),
                         Token::literal(tipo), Token::simbolo(QStringLiteral(","))});
    r.push_back(Token::simbolo(QStringLiteral(")")));
    return r;
}

void valoresDoInsert(Contexto& ctx)
{
    Tokens& t = ctx.tokens;
    size_t i = 1;
    if (palavra(t, i, u"INTO")) ++i;
    const QString nome = leNome(t, i);
    if (nome.isEmpty()) return;
    const size_t fimDoNome = i;
    const auto tabela = ctx.catalogo.tabela(nome);
    if (!tabela) return;
    for (const ColunaNoBanco& c : tabela->colunas)
        if (TipoDeclarado::le(c.tipo).identidade) ctx.tabelaComIdentidade = tabela->nome;
    std::vector<const ColunaNoBanco*> colunas;
    Tokens lista; // the column list to write when the statement has none
    if (i < t.size() && t[i].ehSimbolo(u"(")) {
        const size_t fecha = fechaParenteses(t, i);
        if (fecha == Nenhum) return;
        for (const auto& [de, ate] : separaVirgulas(t, i + 1, fecha)) {
            // Only plain column names are accepted; a qualified or computed entry leaves the
            // statement as it is.
            if (ate != de + 1 || !t[de].ehNome()) return;
            // An unknown column gives a null entry, whose values then go unconverted.
            colunas.push_back(tabela->coluna(t[de].texto));
            if (colunas.back() && TipoDeclarado::le(colunas.back()->tipo).identidade)
                ctx.identidadeInformada = true;
        }
        i = fecha + 1;
    } else {
        // SQL Server fills every column but the identity.
        lista.push_back(Token::simbolo(QStringLiteral("(")));
        for (const ColunaNoBanco& c : tabela->colunas) {
            if (TipoDeclarado::le(c.tipo).identidade) continue;
            if (!colunas.empty()) lista.push_back(Token::simbolo(QStringLiteral(",")));
            lista.push_back(Token::nome(c.nome));
            colunas.push_back(&c);
        }
        lista.push_back(Token::simbolo(QStringLiteral(")")));
    }
    // Nothing to do when no column is targeted (say, a table with only an identity) or nothing
    // follows the table and column list.
    if (colunas.empty() || i >= t.size()) return;
    // Read once: a VALUES list may hold a thousand rows.
    std::vector<QString> tipos;
    for (const ColunaNoBanco* c : colunas) tipos.push_back(tipoGravado(c));
    Tokens novo(t.begin(), t.begin() + qsizetype(i));
    // With no list in the statement, i equals fimDoNome, so the generated list lands right after
    // the table name: INSERT INTO t VALUES (1, 'x') becomes INSERT INTO t (a, b) VALUES (...).
    if (!lista.empty()) novo.insert(novo.begin() + qsizetype(fimDoNome), lista.begin(), lista.end());
    if (t[i].ehPalavra(u"VALUES")) {
        novo.push_back(t[i]);
        // Commas between rows are copied as they are; every other token must open a parenthesised
        // row.
        for (size_t k = i + 1; k < t.size();) {
            if (t[k].ehSimbolo(u",")) {
                novo.push_back(t[k++]);
                continue;
            }
            const size_t fecha = t[k].ehSimbolo(u"(") ? fechaParenteses(t, k) : Nenhum;
            // A token after the rows that is no parenthesised row leaves the statement unchanged.
            if (fecha == Nenhum) return;
            const auto valores = separaVirgulas(t, k + 1, fecha);
            if (valores.size() != colunas.size()) return; // SQLite gives the error of a wrong count
            novo.push_back(t[k]);
            for (size_t v = 0; v < valores.size(); ++v) {
                if (v > 0) novo.push_back(Token::simbolo(QStringLiteral(",")));
                const Tokens e = envolve(t, valores[v].first, valores[v].second, tipos[v]);
                novo.insert(novo.end(), e.begin(), e.end());
            }
            novo.push_back(t[fecha]);
            k = fecha + 1;
        }
    } else if (t[i].ehPalavra(u"SELECT") || t[i].ehPalavra(u"WITH") || t[i].ehSimbolo(u"(")) {
        // The query's columns are named through a common table expression, then converted.
        const QString origem = QStringLiteral("pdv_origem");
        Tokens nomes, selecao;
        for (size_t v = 0; v < colunas.size(); ++v) {
            // One name per target column, counting from 1: pdv_1, pdv_2 and so on.
            const QString n = QStringLiteral("pdv_%1").arg(v + 1);
            if (v > 0) {
                nomes.push_back(Token::simbolo(QStringLiteral(",")));
                selecao.push_back(Token::simbolo(QStringLiteral(",")));
            }
            nomes.push_back(Token::nome(n));
            const Tokens e = envolve({Token::nome(n)}, 0, 1, tipos[v]);
            selecao.insert(selecao.end(), e.begin(), e.end());
        }
        // INSERT INTO t (a, b) SELECT x, y FROM u becomes INSERT INTO t (a, b) WITH pdv_origem
        // (pdv_1, pdv_2) AS (SELECT x, y FROM u) SELECT PDV_VALOR('A', pdv_1), PDV_VALOR('B',
        // pdv_2) FROM pdv_origem, where A and B stand for the columns' types.
        novo.push_back(Token::palavra(QStringLiteral("WITH")));
        novo.push_back(Token::nome(origem));
        novo.push_back(Token::simbolo(QStringLiteral("(")));
        novo.insert(novo.end(), nomes.begin(), nomes.end());
        novo.insert(novo.end(), {Token::simbolo(QStringLiteral(")")), Token::palavra(QStringLiteral("AS")),
                                 Token::simbolo(QStringLiteral("("))});
        // Everything from the query on, including a leading WITH or parenthesis, becomes the
        // expression's body.
        novo.insert(novo.end(), t.begin() + qsizetype(i), t.end());
        novo.push_back(Token::simbolo(QStringLiteral(")")));
        novo.push_back(Token::palavra(QStringLiteral("SELECT")));
        novo.insert(novo.end(), selecao.begin(), selecao.end());
        novo.push_back(Token::palavra(QStringLiteral("FROM")));
        novo.push_back(Token::nome(origem));
    } else {
        return;
    }
    t = std::move(novo);
}

void valoresDoUpdate(Contexto& ctx)
{
    Tokens& t = ctx.tokens;
    size_t i = 1;
    const QString alvo = leNome(t, i);
    if (alvo.isEmpty() || !palavra(t, i, u"SET")) return;
    size_t fim = i + 1;
    int nivel = 0;
    // The SET list ends at the first FROM, WHERE or ; outside parentheses.
    for (; fim < t.size(); ++fim) {
        if (t[fim].ehSimbolo(u"(")) ++nivel;
        if (t[fim].ehSimbolo(u")")) --nivel;
        if (nivel == 0 && (t[fim].ehPalavra(u"FROM") || t[fim].ehPalavra(u"WHERE") || t[fim].ehSimbolo(u";")))
            break;
    }
    const auto itens = separaVirgulas(t, i + 1, fim);
    // From the last, so that the positions of the earlier ones hold.
    for (auto it = itens.rbegin(); it != itens.rend(); ++it) {
        const auto [de, ate] = *it;
        size_t igual = de + 1;
        QString qualificador = alvo;
        // For a.preco = 10 the qualifier is a and the = is three tokens in; an unqualified name
        // uses the target.
        if (de + 3 < ate && t[de + 1].ehSimbolo(u".")) {
            qualificador = t[de].texto;
            igual = de + 3;
        }
        // Items not of the form name = value stay unchanged.
        if (igual >= ate || !t[igual].ehSimbolo(u"=") || !t[igual - 1].ehNome()) continue;
        const QString tipo = tipoGravado(ctx.colunaDeclarada(qualificador, t[igual - 1].texto));
        const Tokens e = envolve(t, igual + 1, ate, tipo);
        // Only the right-hand side [igual + 1, ate) is replaced by its wrapped form.
        t.erase(t.begin() + qsizetype(igual + 1), t.begin() + qsizetype(ate));
        t.insert(t.begin() + qsizetype(igual + 1), e.begin(), e.end());
    }
}

} // namespace

// Only statements starting with INSERT or UPDATE are touched.
void PassoValoresGravados::exec(Contexto& ctx) const
{
    if (ctx.tokens.empty()) return;
    if (ctx.tokens[0].ehPalavra(u"INSERT"))
        valoresDoInsert(ctx);
    else if (ctx.tokens[0].ehPalavra(u"UPDATE"))
        valoresDoUpdate(ctx);
}

} // namespace pdv::tsql
