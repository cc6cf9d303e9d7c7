/*
 * Checks that a dbo schema prefix is removed in any case, with or without brackets and spaces
 * around the dot. A bracketed name comes back in double quotes. dbo after another name, or inside
 * a string, stays.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoPrefixoDbo.h"

namespace pdv::teste {
namespace {

TEST(PassoPrefixoDbo, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT * FROM dbo.estoque", "SELECT * FROM estoque"},
        {"SELECT * FROM [dbo].[ESTOQUE] e JOIN DBO.cliente c ON 1 = 1",
         "SELECT * FROM \"ESTOQUE\" e JOIN cliente c ON 1 = 1"},
        {"CREATE INDEX i ON [dbo] . [T] (a)", "CREATE INDEX i ON \"T\"(a)"},
        {"SELECT x.dbo FROM x", "SELECT x.dbo FROM x"},
        {"SELECT 'dbo.t' FROM t", "SELECT 'dbo.t' FROM t"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoPrefixoDbo>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
