/*
 * Checks the step that rewrites date arithmetic. DATEADD, DATEDIFF and DATEPART get their unit as
 * a lower-case quoted string. A + or - with a DATETIME side becomes PDV_SOMADATA with the date
 * first and the number second, and a subtraction negates the number.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoAritmeticaData.h"

namespace pdv::teste {
namespace {

TEST(PassoAritmeticaData, Tabela)
{
    // ESTOQUE.DATA is DATETIME.
    const auto catalogo = catalogoExemplo();
    // Chained additions nest from the left: GETDATE() + 1 + 1 wraps the inner sum first. Sides
    // that are not dates, such as NUMERIC venda or VARCHAR nome, keep their operator.
    const CasoTraducao casos[] = {
        {"SELECT DATEADD(day, 1, data) FROM estoque", "SELECT DATEADD('day', 1, data) FROM estoque"},
        {"SELECT DATEDIFF(MM, data, GETDATE()) FROM estoque",
         "SELECT DATEDIFF('mm', data, GETDATE()) FROM estoque"},
        {"SELECT DATEPART(dw, data) FROM estoque", "SELECT DATEPART('dw', data) FROM estoque"},
        {"SELECT GETDATE() + 1", "SELECT PDV_SOMADATA(GETDATE(), 1)"},
        {"SELECT data - 30 FROM estoque", "SELECT PDV_SOMADATA(data, -(30)) FROM estoque"},
        {"SELECT 2 + e.data FROM estoque e", "SELECT PDV_SOMADATA(e.data, 2) FROM estoque e"},
        {"SELECT GETDATE() + 1 + 1", "SELECT PDV_SOMADATA(PDV_SOMADATA(GETDATE(), 1), 1)"},
        // Not a date: left alone.
        {"SELECT venda + 1 FROM estoque", "SELECT venda + 1 FROM estoque"},
        {"SELECT nome + 'x' FROM estoque", "SELECT nome + 'x' FROM estoque"},
        {"SELECT a FROM estoque WHERE data > GETDATE() - 7",
         "SELECT a FROM estoque WHERE data > PDV_SOMADATA(GETDATE(), -(7))"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoAritmeticaData>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
