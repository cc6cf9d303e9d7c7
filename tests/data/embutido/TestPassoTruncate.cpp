/*
 * Checks that TRUNCATE TABLE becomes a DELETE of all rows followed, on a new line, by clearing the
 * table's current identity value in pdvcat_identidade, with the name resolved to the catalog's
 * ESTOQUE. Other statements pass unchanged, and a table the catalog lacks throws.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoTruncate.h"

namespace pdv::teste {
namespace {

TEST(PassoTruncate, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"TRUNCATE TABLE dbo.estoque",
         "DELETE FROM \"ESTOQUE\"\nUPDATE pdvcat_identidade SET atual = NULL WHERE tabela = 'ESTOQUE'"},
        {"SELECT 1", "SELECT 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoTruncate>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

TEST(PassoTruncate, TabelaInexistente)
{
    const auto catalogo = catalogoExemplo();
    EXPECT_THROW(aplica<tsql::PassoTruncate>(QStringLiteral("TRUNCATE TABLE nada"), catalogo), ErroBanco);
}

} // namespace
} // namespace pdv::teste
