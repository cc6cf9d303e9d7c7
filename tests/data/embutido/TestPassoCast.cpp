/*
 * Checks the step that turns CAST(x AS type) into PDV_CONVERT with the type first, upper-cased and
 * quoted, with its arguments spaced as '9, 2'; nested casts and subquery operands are covered too.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoCast.h"

namespace pdv::teste {
namespace {

TEST(PassoCast, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT CAST(a AS int) FROM t", "SELECT PDV_CONVERT('INT', a) FROM t"},
        {"SELECT CAST(a + b AS numeric(9,2))", "SELECT PDV_CONVERT('NUMERIC(9, 2)', a + b)"},
        {"SELECT CAST(CAST(a AS int) AS varchar(5))",
         "SELECT PDV_CONVERT('VARCHAR(5)', PDV_CONVERT('INT', a))"},
        {"SELECT CAST((SELECT MAX(a) FROM t) AS int)", "SELECT PDV_CONVERT('INT', (SELECT MAX(a) FROM t))"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoCast>(QString::fromUtf8(c.tsql), catalogo), QString::fromUtf8(c.sqlite))
            << c.tsql;
}

TEST(PassoCast, SemAsEhErro)
{
    const auto catalogo = catalogoExemplo();
    // Without AS the value and the type cannot be told apart, and the step throws ErroBanco.
    EXPECT_THROW(aplica<tsql::PassoCast>(QStringLiteral("SELECT CAST(a int)"), catalogo), ErroBanco);
}

} // namespace
} // namespace pdv::teste
