/*
 * Reads an inline table function from its catalogue text and uses it in queries. LeFuncaoTabela
 * keeps the upper-cased parameter names and the tokens of the returned SELECT. ExpandeFuncaoTabela
 * puts each call's arguments in place of the parameters. ColunasDaFuncaoTabela infers the returned
 * columns by matching the SELECT's FROM tables against the Catalogo.
 */
#include "data/embutido/tsql/FuncaoTabela.h"

#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tokenizador.h"

#include <QHash>

namespace pdv::tsql {

std::optional<FuncaoTabela> LeFuncaoTabela(const ObjetoNoBanco& objeto)
{
    if (objeto.xtype != u"IF") return std::nullopt;
    const Tokens t = Tokenizador::significativos(objeto.texto);
    FuncaoTabela f;
    f.nome = objeto.nome;
    // Skips the two tokens CREATE and FUNCTION at the start of the text.
    size_t i = 2; // CREATE FUNCTION
    if (leNome(t, i).isEmpty()) return std::nullopt;
    if (i < t.size() && t[i].ehSimbolo(u"(")) {
        const size_t fim = fechaParenteses(t, i);
        if (fim == Nenhum) return std::nullopt;
        for (const auto& [de, ate] : separaVirgulas(t, i + 1, fim))
            if (de < ate && t[de].tipo == TipoToken::Variavel) f.parametros << t[de].texto.toUpper();
        i = fim + 1;
    }
    // Only a RETURN at depth 0 after the parameter list counts.
    const size_t retorno = achaPalavra(t, u"RETURN", i, t.size());
    if (retorno == Nenhum) return std::nullopt;
    size_t de = retorno + 1, ate = t.size();
    // "RETURN (SELECT ...)" loses its outer parentheses, leaving the SELECT.
    while (ate > de + 1 && t[de].ehSimbolo(u"(") && fechaParenteses(t, de) == ate - 1) {
        ++de;
        --ate;
    }
    f.corpo = fatia(t, de, ate);
    if (f.corpo.empty() || !f.corpo[0].ehPalavra(u"SELECT")) return std::nullopt;
    return f;
}

Tokens ExpandeFuncaoTabela(const FuncaoTabela& f, const std::vector<Tokens>& argumentos)
{
    // The argument count must match exactly; more or fewer arguments both fail.
    if (argumentos.size() != size_t(f.parametros.size()))
        FalhaSqlServer(MensagemSqlServer::ArgumentosInsuficientes, f.nome);
    Tokens saida;
    for (const Token& k : f.corpo) {
        const qsizetype p = k.tipo == TipoToken::Variavel ? f.parametros.indexOf(k.texto.toUpper()) : -1;
        if (p < 0) {
            saida.push_back(k);
            continue;
        }
        // Each argument is put in parentheses: for "@A * 2" with argument "1 + 1", the result is
        // "(1 + 1) * 2".
        saida.push_back(Token::simbolo(QStringLiteral("(")));
        saida.insert(saida.end(), argumentos[size_t(p)].begin(), argumentos[size_t(p)].end());
        saida.push_back(Token::simbolo(QStringLiteral(")")));
    }
    return saida;
}

TabelaNoBanco ColunasDaFuncaoTabela(const FuncaoTabela& f, const Catalogo& catalogo)
{
    const Tokens& t = f.corpo;
    TabelaNoBanco def;
    def.nome = f.nome;
    const size_t de = achaPalavra(t, u"FROM", 0, t.size());
    // A body without FROM yields a table with no columns.
    if (de == Nenhum) return def;
    // The tables of the FROM clause by name and alias; those after LEFT JOIN may have no row.
    QHash<QString, std::pair<TabelaNoBanco, bool>> tabelas;
    QList<QString> ordem;
    for (size_t i = de + 1; i < t.size(); ++i) {
        // Only a name that is not after "." and comes right after FROM, JOIN or "," starts a
        // table.
        if (!t[i].ehNome() || (i > 0 && t[i - 1].ehSimbolo(u"."))) continue;
        const bool depoisDeJoin =
            t[i - 1].ehPalavra(u"JOIN") || t[i - 1].ehPalavra(u"FROM") || t[i - 1].ehSimbolo(u",");
        if (!depoisDeJoin) continue;
        size_t k = i;
        const QString nome = leNome(t, k);
        const auto tabela = catalogo.tabela(nome);
        if (!tabela) continue;
        // Both LEFT JOIN and LEFT OUTER JOIN put the table on the outer side.
        const bool externa = i >= 2 && t[i - 1].ehPalavra(u"JOIN") &&
                             (t[i - 2].ehPalavra(u"LEFT") ||
                              (i >= 3 && t[i - 2].ehPalavra(u"OUTER") && t[i - 3].ehPalavra(u"LEFT")));
        if (k < t.size() && t[k].ehPalavra(u"AS")) ++k;
        QString apelido = tabela->nome;
        // A name after the table (and an optional AS) is its alias, unless it is one of the
        // keywords that end the table reference.
        if (k < t.size() && t[k].ehNome() && !t[k].ehPalavra(u"ON") && !t[k].ehPalavra(u"LEFT") &&
            !t[k].ehPalavra(u"JOIN") && !t[k].ehPalavra(u"INNER") && !t[k].ehPalavra(u"WHERE"))
            apelido = t[k].texto;
        // Each table is stored under both its alias and its real name. ordem keeps aliases in FROM
        // order for unqualified lookups.
        tabelas.insert(apelido.toUpper(), {*tabela, externa});
        tabelas.insert(tabela->nome.toUpper(), {*tabela, externa});
        ordem << apelido.toUpper();
    }
    size_t inicio = 1;
    // The select list runs from after SELECT (and DISTINCT) up to FROM.
    if (inicio < de && t[inicio].ehPalavra(u"DISTINCT")) ++inicio;
    for (const auto& [a, b] : separaVirgulas(t, inicio, de)) {
        if (a >= b) continue;
        ColunaNoBanco coluna;
        // The name: after AS, or a last word that follows an expression, or the column itself.
        if (b >= a + 2 && t[b - 2].ehPalavra(u"AS"))
            coluna.nome = t[b - 1].texto;
        else if (b >= a + 2 && t[b - 1].ehNome() && !t[b - 2].ehSimbolo(u"."))
            coluna.nome = t[b - 1].texto;
        else
            coluna.nome = t[b - 1].texto;
        // The type: the first column the item names.
        for (size_t k = a; k < b; ++k) {
            const ColunaNoBanco* origem = nullptr;
            bool externa = false;
            if (k + 2 < b && t[k].ehNome() && t[k + 1].ehSimbolo(u".") && t[k + 2].ehNome()) {
                const auto it = tabelas.constFind(t[k].texto.toUpper());
                if (it != tabelas.cend()) {
                    origem = it->first.coluna(t[k + 2].texto);
                    externa = it->second;
                }
            } else if (t[k].ehNome() && !(k + 1 < b && t[k + 1].ehSimbolo(u"("))) {
                for (const QString& apelido : ordem)
                    if ((origem = tabelas.value(apelido).first.coluna(t[k].texto))) {
                        externa = tabelas.value(apelido).second;
                        break;
                    }
            }
            if (!origem) continue;
            coluna.tipo = origem->tipo;
            // Nullable when the source column is, or when its table is on the outer side of a LEFT
            // JOIN.
            coluna.nula = origem->nula || externa;
            break;
        }
        // Items that name no known column, such as literals, are left out.
        if (!coluna.tipo.isEmpty()) def.colunas.push_back(coluna);
    }
    return def;
}

} // namespace pdv::tsql
