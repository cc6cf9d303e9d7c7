/*
 * Checks that the GETDATE step writes getdate(), CURRENT_TIMESTAMP and SYSDATETIME() all as
 * GETDATE(). A bare getdate used as a column name stays as written, and so does the same text
 * inside a string literal.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoGetDate.h"

namespace pdv::teste {
namespace {

TEST(PassoGetDate, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT getdate()", "SELECT GETDATE()"},
        {"SELECT CURRENT_TIMESTAMP, SYSDATETIME()", "SELECT GETDATE(), GETDATE()"},
        {"SELECT getdate FROM t", "SELECT getdate FROM t"},
        {"SELECT 'getdate()'", "SELECT 'getdate()'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoGetDate>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
