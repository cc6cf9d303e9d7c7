/*
 * Checks the step that rewrites date literals as 'yyyy-mm-ddThh:mm:ss', reading slashes month
 * first, padding single digits and writing fractions to milliseconds. An impossible month or day,
 * text around the date and an ISO date with no time stay as written.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoDataLiteral.h"

namespace pdv::teste {
namespace {

TEST(PassoDataLiteral, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT * FROM t WHERE d >= '03/05/2019'", "SELECT * FROM t WHERE d >= '2019-03-05T00:00:00'"},
        {"SELECT '03/05/2019 23:59:59'", "SELECT '2019-03-05T23:59:59'"},
        {"SELECT '3/5/2019 8:05'", "SELECT '2019-03-05T08:05:00'"},
        {"SELECT '2019-03-05 08:05:01.5'", "SELECT '2019-03-05T08:05:01.500'"},
        {"SELECT '13/05/2019', '02/30/2019'", "SELECT '13/05/2019', '02/30/2019'"},
        {"SELECT 'x 03/05/2019', '2019-03-05'", "SELECT 'x 03/05/2019', '2019-03-05'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoDataLiteral>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

TEST(PassoDataLiteral, LiteralComEstiloNaoEhRelido)
{
    // CONVERT(datetime, x, 103) reads x as dd/mm/yyyy: the date step must leave it alone.
    const auto catalogo = catalogoExemplo();
    // Runs the whole translator rather than the step alone: the literal with style 103 reaches
    // PDV_CONVERT unchanged, while the bare one in the same statement is read month first.
    tsql::Tradutor tradutor(catalogo);
    const auto sql =
        tradutor.traduzLote(QStringLiteral("SELECT CONVERT(datetime, '05/03/2019', 103), '05/03/2019'"));
    ASSERT_EQ(sql.size(), 1);
    EXPECT_EQ(sql[0],
              QStringLiteral("SELECT PDV_CONVERT('DATETIME', '05/03/2019', 103), '2019-05-03T00:00:00'"));
}

} // namespace
} // namespace pdv::teste
