/*
 * Checks the step that turns CONVERT(type, value[, style]) into PDV_CONVERT with the type
 * upper-cased, quoted and its inner spacing normalised, keeping the style as the third argument.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoConvert.h"

namespace pdv::teste {
namespace {

TEST(PassoConvert, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT CONVERT(varchar(10), a) FROM t", "SELECT PDV_CONVERT('VARCHAR(10)', a) FROM t"},
        {"SELECT CONVERT(VARCHAR, data, 103)", "SELECT PDV_CONVERT('VARCHAR', data, 103)"},
        {"SELECT CONVERT( NUMERIC( 9 , 2 ), CONVERT(int, a))",
         "SELECT PDV_CONVERT('NUMERIC(9, 2)', PDV_CONVERT('INT', a))"},
        {"SELECT CONVERT(datetime, '05/03/2019', 103)", "SELECT PDV_CONVERT('DATETIME', '05/03/2019', 103)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoConvert>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

TEST(PassoConvert, SemTipoOuComArgumentosDemaisEhErro)
{
    const auto catalogo = catalogoExemplo();
    // A missing type, a fourth argument or a missing closing parenthesis each throw ErroBanco.
    for (const char* sql : {"SELECT CONVERT(a)", "SELECT CONVERT(int, a, 1, 2)", "SELECT CONVERT(int, a"})
        EXPECT_THROW(aplica<tsql::PassoConvert>(QString::fromUtf8(sql), catalogo), ErroBanco) << sql;
}

} // namespace
} // namespace pdv::teste
