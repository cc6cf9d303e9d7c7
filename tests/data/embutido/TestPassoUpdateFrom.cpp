/*
 * Checks that a T-SQL UPDATE with FROM is rewritten into SQLite's UPDATE with FROM. The target is
 * quoted, column prefixes in SET are dropped, and a target given by alias is named by its table
 * with AS and the alias.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoUpdateFrom.h"

namespace pdv::teste {
namespace {

TEST(PassoUpdateFrom, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // The target's own entry leaves the FROM list and its ON condition moves to WHERE. When a
    // WHERE already exists, both parts are wrapped in parentheses and joined by AND. Other joins
    // stay in place, and a subquery in SET is untouched.
    const CasoTraducao casos[] = {
        {"UPDATE t SET a = 1 WHERE b = 2", "UPDATE \"t\" SET a = 1 WHERE b = 2"},
        {"UPDATE t SET t.a = 1, t.b = c", "UPDATE \"t\" SET a = 1, b = c"},
        {"UPDATE e SET e.venda = p.valor FROM estoque e INNER JOIN preco p ON p.cod = e.codigo WHERE p.valor "
         "> 0",
         "UPDATE \"estoque\" AS \"e\" SET venda = p.valor FROM preco p WHERE (p.cod = e.codigo) AND (p.valor "
         "> 0)"},
        {"UPDATE estoque SET venda = p.valor FROM estoque JOIN preco p ON p.cod = estoque.codigo",
         "UPDATE \"estoque\" SET venda = p.valor FROM preco p WHERE p.cod = estoque.codigo"},
        {"UPDATE e SET venda = 0 FROM preco p JOIN estoque e ON p.cod = e.codigo JOIN grupo g ON g.c = p.g",
         "UPDATE \"estoque\" AS \"e\" SET venda = 0 FROM preco p JOIN grupo g ON g.c = p.g WHERE p.cod = "
         "e.codigo"},
        {"UPDATE estoque SET venda = p.valor FROM preco p WHERE p.cod = estoque.codigo",
         "UPDATE \"estoque\" SET venda = p.valor FROM preco p WHERE p.cod = estoque.codigo"},
        {"UPDATE t SET a = (SELECT b FROM u WHERE u.c = t.c)",
         "UPDATE \"t\" SET a = (SELECT b FROM u WHERE u.c = t.c)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoUpdateFrom>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
