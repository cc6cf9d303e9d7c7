/*
 * Checks the index step. CREATE INDEX becomes an SQLite index named after its table plus a row in
 * pdvcat_indices. DROP INDEX, in either T-SQL form, becomes DROP INDEX IF EXISTS. Bad input fails
 * with SQL Server's message text. The sample catalog supplies the table ESTOQUE and its existing
 * indexes.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoIndice.h"

namespace pdv::teste {
namespace {

TEST(PassoIndice, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // SQLite index names take the form "TABLE.INDEX" in upper case, while the catalog row keeps
    // the index name as written (ix_y). A DESC column is recorded as VENDA(-). ON [PRIMARY], WITH
    // options and CLUSTERED never reach SQLite. Only the table.index form of DROP lists the
    // catalog DELETE here.
    const CasoDdl casos[] = {
        {"CREATE CLUSTERED  INDEX [IX_X] ON [ESTOQUE]([CODIGO], [NOME]) ON [PRIMARY]",
         {"CREATE INDEX \"ESTOQUE.IX_X\" ON \"ESTOQUE\" (\"CODIGO\", \"NOME\")",
          "INSERT INTO pdvcat_indices VALUES ('ESTOQUE', 'IX_X', 'CODIGO, NOME', 1, 0, 0, 0)"}},
        {"CREATE UNIQUE NONCLUSTERED INDEX ix_y ON estoque (venda DESC) WITH (PAD_INDEX = OFF)",
         {"CREATE UNIQUE INDEX \"ESTOQUE.IX_Y\" ON \"ESTOQUE\" (\"VENDA\" DESC)",
          "INSERT INTO pdvcat_indices VALUES ('ESTOQUE', 'ix_y', 'VENDA(-)', 0, 1, 0, 0)"}},
        {"DROP INDEX [ESTOQUE].[IX_ESTOQUE_NOME]",
         {"DROP INDEX IF EXISTS \"ESTOQUE.IX_ESTOQUE_NOME\"",
          "DELETE FROM pdvcat_indices WHERE tabela = 'ESTOQUE' AND nome = 'IX_ESTOQUE_NOME'"}},
        {"DROP INDEX ix_estoque_nome ON estoque", {"DROP INDEX IF EXISTS \"ESTOQUE.IX_ESTOQUE_NOME\""}},
    };
    for (const auto& c : casos) confereDdl<tsql::PassoIndice>(c, catalogo);
}

TEST(PassoIndice, ErrosDoSqlServer)
{
    const auto catalogo = catalogoExemplo();
    // Names in the messages appear as the user wrote them, except the table in the duplicate-name
    // message, which appears as ESTOQUE. Dropping PK_ESTOQUE is refused because that index backs
    // the primary key.
    const CasoErro casos[] = {
        {"CREATE INDEX i ON nada (a)",
         "Cannot find the object \"nada\" because it does not exist or you do not have permissions."},
        {"CREATE INDEX i ON estoque (nada)",
         "Column name 'nada' does not exist in the target table or view."},
        {"CREATE INDEX IX_ESTOQUE_NOME ON estoque (venda)",
         "The operation failed because an index or statistics with name 'IX_ESTOQUE_NOME' already exists on "
         "table 'ESTOQUE'."},
        {"DROP INDEX [ESTOQUE].[IX_NADA]",
         "Cannot drop the index 'ESTOQUE.IX_NADA', because it does not exist or you do not have permission."},
        {"DROP INDEX estoque.PK_ESTOQUE", "An explicit DROP INDEX is not allowed on index "
                                          "'estoque.PK_ESTOQUE'. It is being used for PRIMARY KEY "
                                          "constraint enforcement."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(erroDe<tsql::PassoIndice>(c.tsql, catalogo), QString::fromUtf8(c.erro)) << c.tsql;
}

} // namespace
} // namespace pdv::teste
