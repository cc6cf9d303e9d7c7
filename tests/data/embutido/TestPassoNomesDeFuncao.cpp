/*
 * Checks that LEFT and RIGHT called with an argument list are written as quoted identifiers. The
 * same words in LEFT JOIN and RIGHT OUTER JOIN stay as keywords.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoNomesDeFuncao.h"

namespace pdv::teste {
namespace {

TEST(PassoNomesDeFuncao, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT LEFT(nome, 2), right(nome, 1) FROM t",
         "SELECT \"LEFT\"(nome, 2), \"RIGHT\"(nome, 1) FROM t"},
        {"SELECT * FROM t LEFT JOIN u ON 1 = 1 RIGHT OUTER JOIN v ON 1 = 1",
         "SELECT * FROM t LEFT JOIN u ON 1 = 1 RIGHT OUTER JOIN v ON 1 = 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoNomesDeFuncao>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
