/*
 * Checks the step that turns + into SQLite's || when a side is known to be text: a catalogue text
 * column, a string literal, or a function, COALESCE or CASE that yields text.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoConcatenacao.h"

namespace pdv::teste {
namespace {

TEST(PassoConcatenacao, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // A number on the other side keeps +, so '5' + 1 and LEN(nome) + 1 stay additions, while
    // UPPER(x) + y with y unknown becomes ||. Two numeric columns, an unknown table and a unary
    // plus are left alone.
    const CasoTraducao casos[] = {
        {"SELECT nome + 'x' FROM estoque", "SELECT nome || 'x' FROM estoque"},
        {"SELECT codigo + 1 FROM estoque", "SELECT codigo + 1 FROM estoque"},
        {"SELECT codigo + venda FROM estoque", "SELECT codigo + venda FROM estoque"},
        {"SELECT e.nome + c.uf FROM estoque e JOIN cliente c ON c.codigo = e.codigo",
         "SELECT e.nome || c.uf FROM estoque e JOIN cliente c ON c.codigo = e.codigo"},
        {"SELECT 'a' + 'b' + 'c'", "SELECT 'a' || 'b' || 'c'"},
        {"SELECT '(' + RTRIM(nome) + ')' + x FROM estoque",
         "SELECT '(' || RTRIM(nome) || ')' || x FROM estoque"},
        {"SELECT LEN(nome) + 1, UPPER(x) + y FROM estoque",
         "SELECT LEN(nome) + 1, UPPER(x) || y FROM estoque"},
        {"SELECT PDV_CONVERT('VARCHAR(5)', codigo) + '-' FROM estoque",
         "SELECT PDV_CONVERT('VARCHAR(5)', codigo) || '-' FROM estoque"},
        {"SELECT COALESCE(nome, '') + x FROM estoque", "SELECT COALESCE(nome, '') || x FROM estoque"},
        {"SELECT (nome + 'a') + x FROM estoque", "SELECT (nome || 'a') || x FROM estoque"},
        {"SELECT '5' + 1", "SELECT '5' + 1"},
        {"SELECT a + b FROM desconhecida", "SELECT a + b FROM desconhecida"},
        {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END + nome FROM estoque",
         "SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END || nome FROM estoque"},
        {"SELECT a FROM t WHERE b = +1", "SELECT a FROM t WHERE b = +1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoConcatenacao>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
