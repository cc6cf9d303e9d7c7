#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoDivisao.h"

namespace pdv::teste {
namespace {

TEST(PassoDivisao, Tabela)
{
    // ESTOQUE: CODIGO NUMERIC(6), NOME VARCHAR(40), VENDA NUMERIC(9,2); CLIENTE: CODIGO INT.
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        // Integers on both sides: SQL Server divides integers.
        {"SELECT c.codigo / 2 FROM cliente c", "SELECT c.codigo / 2 FROM cliente c"},
        {"SELECT COUNT(*) / 2 FROM cliente", "SELECT COUNT(*) / 2 FROM cliente"},
        {"SELECT 7 / 2", "SELECT 7 / 2"},
        // A decimal (NUMERIC, even with scale 0), a decimal literal or an unknown side: real division.
        {"SELECT venda / 100 FROM estoque", "SELECT venda / CAST(100 AS REAL) FROM estoque"},
        {"SELECT codigo / 2 FROM estoque", "SELECT codigo / CAST(2 AS REAL) FROM estoque"},
        {"SELECT 7 / 2.0", "SELECT 7 / CAST(2.0 AS REAL)"},
        {"SELECT (venda - 1) / (venda + 1) FROM estoque",
         "SELECT (venda - 1) / CAST((venda + 1) AS REAL) FROM estoque"},
        {"SELECT venda * 2 / 4 FROM estoque", "SELECT venda * 2 / CAST(4 AS REAL) FROM estoque"},
        {"SELECT x / y FROM desconhecida", "SELECT x / CAST(y AS REAL) FROM desconhecida"},
        {"SELECT ROUND(venda / 3, 2) FROM estoque", "SELECT ROUND(venda / CAST(3 AS REAL), 2) FROM estoque"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoDivisao>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
    // Unbalanced text found by fuzzing once made the walk over the dividend endless.
    EXPECT_EQ(aplica<tsql::PassoDivisao>(u"SELECT a ) * ) / 2"_qs, catalogo),
              u"SELECT a) *) / CAST(2 AS REAL)"_qs);
}

} // namespace
} // namespace pdv::teste
