/*
 * Turns DROP TABLE [IF EXISTS] a, b into SQLite statements and passes them all to ctx.assume in
 * one list. Each comma-separated item must be exactly one name. A missing table is skipped under
 * IF EXISTS and otherwise fails with SQL Server's message. A table whose name starts with # is
 * dropped from SQLite's temp schema and only recorded in ctx.temporariaRemovida. Any other table
 * also loses its foreign keys and its rows in the pdvcat_ catalogue tables.
 */
#include "data/embutido/tsql/passos/PassoDropTable.h"

#include "data/embutido/tsql/ChaveEstrangeira.h"
#include "data/embutido/tsql/Ferramentas.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/SqlTexto.h"

namespace pdv::tsql {

void PassoDropTable::exec(Contexto& ctx) const
{
    const Tokens& t = ctx.tokens;
    if (t.size() < 3 || !t[0].ehPalavra(u"DROP") || !t[1].ehPalavra(u"TABLE")) return;
    size_t inicio = 2;
    // IF EXISTS needs a name after it, hence size > 4 rather than > 3.
    const bool seExistir = t.size() > 4 && t[2].ehPalavra(u"IF") && t[3].ehPalavra(u"EXISTS");
    if (seExistir) inicio = 4;
    QStringList sql;
    for (const auto& [de, ate] : separaVirgulas(t, inicio, t.size())) {
        size_t k = de;
        const QString nome = leNome(t, k);
        // An item with extra tokens before the next comma, such as DROP TABLE a b, is a syntax
        // error at the first extra token.
        if (nome.isEmpty() || k != ate) erroSintaxe(t, k);
        const auto tabela = ctx.catalogo.tabela(nome);
        if (!tabela) {
            if (seExistir) continue;
            FalhaSqlServer(MensagemSqlServer::RemocaoDeInexistente, u"table", nome);
        }
        if (tabela->nome.startsWith(u'#')) {
            sql << QStringLiteral("DROP TABLE temp.%1").arg(Tokenizador::nomeSqlite(tabela->nome));
            ctx.temporariaRemovida = tabela->nome;
            continue;
        }
        const QString n = QuotedStr(tabela->nome);
        // Its foreign keys' triggers on the tables it names would outlive it.
        for (const ObjetoNoBanco& f : tabela->estrangeiras) sql << RemoveChaveEstrangeira(f.nome);
        sql << QStringLiteral("DROP TABLE %1").arg(Tokenizador::nomeSqlite(tabela->nome))
            << QStringLiteral("DELETE FROM pdvcat_colunas WHERE tabela = %1").arg(n)
            << QStringLiteral("DELETE FROM pdvcat_indices WHERE tabela = %1").arg(n)
            << QStringLiteral("DELETE FROM pdvcat_identidade WHERE tabela = %1").arg(n)
            // Its constraints and triggers go with it.
            << QStringLiteral("DELETE FROM pdvcat_objetos WHERE nome = %1 OR tabela = %1").arg(n);
    }
    ctx.assume(sql);
}

} // namespace pdv::tsql
