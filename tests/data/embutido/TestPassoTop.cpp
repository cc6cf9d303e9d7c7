/*
 * Checks that TOP moves to a LIMIT at the end of its own SELECT, nested queries included, and that
 * forms a LIMIT cannot express are refused.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoTop.h"

namespace pdv::teste {
namespace {

TEST(PassoTop, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // Parentheses around the count are kept, so TOP (5) gives LIMIT (5). Each subquery gets its
    // limit just before its closing parenthesis. A bracketed alias named TOP is not taken as the
    // clause.
    const CasoTraducao casos[] = {
        {"SELECT TOP 10 a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a LIMIT 10"},
        {"SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT a FROM t LIMIT (5)"},
        {"SELECT a FROM t WHERE b = (SELECT TOP 1 c FROM u ORDER BY c DESC) AND d = 1",
         "SELECT a FROM t WHERE b = (SELECT c FROM u ORDER BY c DESC LIMIT 1) AND d = 1"},
        {"SELECT TOP 1 a FROM (SELECT TOP 3 a FROM t) x",
         "SELECT a FROM (SELECT a FROM t LIMIT 3) x LIMIT 1"},
        {"SELECT top 2 * FROM t", "SELECT * FROM t LIMIT 2"},
        {"SELECT a AS [TOP] FROM t", "SELECT a AS \"TOP\" FROM t"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoTop>(QString::fromUtf8(c.tsql), catalogo), QString::fromUtf8(c.sqlite))
            << c.tsql;
}

TEST(PassoTop, PercentNaoEhSuportado)
{
    const auto catalogo = catalogoExemplo();
    // PERCENT, and a count that is not a number, must both throw ErroBanco.
    EXPECT_THROW(aplica<tsql::PassoTop>(QStringLiteral("SELECT TOP 10 PERCENT a FROM t"), catalogo),
                 ErroBanco);
    EXPECT_THROW(aplica<tsql::PassoTop>(QStringLiteral("SELECT TOP a FROM t"), catalogo), ErroBanco);
}

} // namespace
} // namespace pdv::teste
