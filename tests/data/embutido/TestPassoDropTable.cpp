/*
 * Checks the DROP TABLE step against the sample catalog. It checks the SQLite statements each
 * input must give, and SQL Server's message text when the table is missing.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoDropTable.h"

namespace pdv::teste {
namespace {

TEST(PassoDropTable, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // A single table also has its rows cleared from the three catalog tables. IF EXISTS on a
    // missing name expects one empty text, not an empty list.
    const CasoDdl casos[] = {
        {"DROP TABLE estoque",
         {"DROP TABLE \"ESTOQUE\"", "DELETE FROM pdvcat_colunas WHERE tabela = 'ESTOQUE'",
          "DELETE FROM pdvcat_indices WHERE tabela = 'ESTOQUE'",
          "DELETE FROM pdvcat_objetos WHERE nome = 'ESTOQUE' OR tabela = 'ESTOQUE'"}},
        {"DROP TABLE estoque, cliente", {"DROP TABLE \"ESTOQUE\"", "DROP TABLE \"CLIENTE\""}},
        {"DROP TABLE IF EXISTS nada", {""}},
    };
    for (const auto& c : casos) confereDdl<tsql::PassoDropTable>(c, catalogo);
    EXPECT_EQ(erroDe<tsql::PassoDropTable>("DROP TABLE nada", catalogo),
              QStringLiteral(
                  "Cannot drop the table 'nada', because it does not exist or you do not have permission."));
}

} // namespace
} // namespace pdv::teste
