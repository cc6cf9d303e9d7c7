/*
 * Turns a CREATE TABLE into SQLite statements. It reads the name and the parenthesized list and
 * splits the list into column definitions and table constraints, gathering every constraint. It
 * applies them to the table and passes the resulting SQL to the context through assume. A name
 * starting with # becomes a TEMP table left out of the shared catalogue. Any other table is also
 * registered, with its constraints' extra statements and an identity setup for each IDENTITY
 * column.
 */
#include "data/embutido/tsql/passos/PassoCreateTable.h"

#include "data/embutido/tsql/Definicoes.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/Backend.h"

namespace pdv::tsql {

void PassoCreateTable::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    // Any other statement is left untouched for the other steps.
    if (t.size() < 3 || !t[0].ehPalavra(u"CREATE") || !t[1].ehPalavra(u"TABLE")) return;
    size_t i = 2;
    TabelaNoBanco tabela;
    tabela.nome = leNome(t, i);
    if (tabela.nome.isEmpty()) erroSintaxe(t, i);
    // An existing object fails with SQL Server's already-exists message before any SQL is
    // produced.
    if (ctx.catalogo.objeto(tabela.nome)) FalhaSqlServer(MensagemSqlServer::ObjetoJaExiste, tabela.nome);
    if (i >= t.size() || !t[i].ehSimbolo(u"(")) erroSintaxe(t, i);
    const size_t fecha = fechaParenteses(t, i);
    if (fecha == Nenhum) erroSintaxe(t, i);
    // After the list only storage clauses may follow (ON [PRIMARY], TEXTIMAGE_ON [PRIMARY]).
    for (size_t k = fecha + 1; k < t.size(); k += 2)
        if (!(t[k].ehPalavra(u"ON") || t[k].ehPalavra(u"TEXTIMAGE_ON")) || k + 1 >= t.size())
            erroSintaxe(t, k);

    std::vector<RestricaoDeclarada> restricoes;
    for (const auto& [de, ate] : separaVirgulas(t, i + 1, fecha)) {
        // An item that opens a constraint is a table constraint; otherwise it is a column whose
        // inline constraints join the same list.
        if (inicioDeRestricao(t, de)) {
            restricoes.push_back(leRestricao(t, de, ate, ctx.original));
            continue;
        }
        const ColunaDeclarada d = acrescentaColuna(tabela, t, de, ate, ctx.original);
        restricoes.insert(restricoes.end(), d.restricoes.begin(), d.restricoes.end());
    }
    // "CREATE TABLE T (CONSTRAINT ...)" with no column is a syntax error.
    if (tabela.colunas.empty()) erroSintaxe(t, fecha);
    // Key columns are NOT NULL even when the definition does not say so.
    for (const RestricaoDeclarada& r : restricoes)
        if (r.tipo == RestricaoDeclarada::Primaria)
            for (auto& c : tabela.colunas)
                if (r.colunas.contains(c.nome, Qt::CaseInsensitive)) c.nula = false;

    QStringList depois;
    std::vector<QString> nomes;
    for (RestricaoDeclarada& r : restricoes) {
        // The name of each named constraint is added to nomes only after that constraint is
        // applied.
        aplicaRestricao(tabela, r, ctx.catalogo, depois, nomes);
        if (!r.nome.isEmpty()) nomes.push_back(r.nome);
    }
    // Expression text from the definition, such as defaults, is re-tokenized and passed through
    // the context's own translation.
    const auto traduz = [&ctx](const QString& e) { return ctx.traduzPadrao(Tokenizador::significativos(e)); };
    QStringList sql{Esquema::criaTabela(tabela, tabela.nome, traduz)};
    if (tabela.nome.startsWith(u'#')) {
        // A temporary table lives in the connection's temp schema; the backend keeps its definition
        // in memory, away from the catalogue every station shares.
        for (const ColunaNoBanco& c : tabela.colunas)
            if (TipoDeclarado::le(c.tipo).identidade)
                throw ErroBanco(
                    QStringLiteral("Tabelas temporárias com IDENTITY não são aceitas pela base de "
                                   "dados embutida."));
        // Only the first statement's leading text is replaced.
        sql.first().replace(0, int(qstrlen("CREATE TABLE")), QStringLiteral("CREATE TEMP TABLE"));
        // Statements that mention pdvcat_ are left out so that nothing reaches the shared
        // catalogue.
        for (const QString& s : depois)
            if (!s.contains(u"pdvcat_")) sql << s;
        ctx.temporariaCriada = tabela;
        ctx.assume(sql);
        return;
    }
    // Order: the table, its registration, the constraint statements, then one identity setup per
    // IDENTITY column.
    sql << Esquema::registraTabela(tabela) << depois;
    for (const ColunaNoBanco& c : tabela.colunas)
        if (TipoDeclarado::le(c.tipo).identidade) sql << Esquema::identidade(tabela.nome, c, false);
    ctx.assume(sql);
}

} // namespace pdv::tsql
