/*
 * Checks the EXEC step. A plain statement passes through unchanged, while a procedure call with
 * literal arguments is recorded on the context instead of producing SQL.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoExec.h"

namespace pdv::teste {
namespace {

TEST(PassoExec, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SELECT 1", "SELECT 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoExec>(QString::fromUtf8(c.tsql), catalogo), QString::fromUtf8(c.sqlite))
            << c.tsql;
}

TEST(PassoExec, ChamadaComLiterais)
{
    const auto catalogo = catalogoExemplo();
    tsql::Contexto ctx(
        tsql::Tokenizador::significativos(QStringLiteral("EXEC dbo.sp_columns 'ESTOQUE', 2, -1.5, NULL")), {},
        catalogo);
    tsql::PassoExec().exec(ctx);
    // The step marks the statement as handled. It keeps the procedure name without its dbo. prefix
    // and the arguments in order.
    EXPECT_TRUE(ctx.tratado);
    EXPECT_EQ(ctx.procedimento, QStringLiteral("sp_columns"));
    // The integer 2 is expected as the double 2.0, and NULL as an invalid QVariant.
    EXPECT_EQ(ctx.parametros, (QList<QVariant>{QStringLiteral("ESTOQUE"), 2.0, -1.5, QVariant()}));
    // A variable argument such as @x is not a literal, so the call must throw ErroBanco.
    EXPECT_THROW(aplica<tsql::PassoExec>(QStringLiteral("EXEC p @x"), catalogo), ErroBanco);
}

} // namespace
} // namespace pdv::teste
