/*
 * Checks that ISNULL in any case, nested or not, becomes COALESCE. The IS NULL test stays, and a
 * bracketed column named ISNULL comes back in double quotes.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoIsNull.h"

namespace pdv::teste {
namespace {

TEST(PassoIsNull, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT ISNULL(a, 0) FROM t", "SELECT COALESCE(a, 0) FROM t"},
        {"SELECT isnull(isnull(a, b), '')", "SELECT COALESCE(COALESCE(a, b), '')"},
        {"SELECT a FROM t WHERE a IS NULL", "SELECT a FROM t WHERE a IS NULL"},
        {"SELECT [ISNULL] FROM t", "SELECT \"ISNULL\" FROM t"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoIsNull>(QString::fromUtf8(c.tsql), catalogo), QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
