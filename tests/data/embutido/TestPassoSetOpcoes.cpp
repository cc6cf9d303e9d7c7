/*
 * Checks that SET statements for session options translate to empty text, while SET on a variable
 * such as @a passes through unchanged.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoSetOpcoes.h"

namespace pdv::teste {
namespace {

TEST(PassoSetOpcoes, Tabela)
{
    const auto catalogo = catalogoExemplo();
    const CasoTraducao casos[] = {
        {"SET NOCOUNT ON", ""},
        {"SET ANSI_NULLS ON", ""},
        {"SET DATEFORMAT dmy", ""},
        {"SET @a = 1", "SET @a = 1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(aplica<tsql::PassoSetOpcoes>(QString::fromUtf8(c.tsql), catalogo),
                  QString::fromUtf8(c.sqlite))
            << c.tsql;
}

} // namespace
} // namespace pdv::teste
