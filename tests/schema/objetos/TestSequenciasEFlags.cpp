// Flags and sequence numbers, as the update installs their procedures.

#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

using Sequencias = ObjetosFixture;

TEST_F(Sequencias, PegaNumeroNumaSequenciaNovaDa1EDepois2)
{
    const QString pega =
        u"DECLARE @r int, @c int EXEC @r = usp_PegaNumero 'NOVA', @c OUTPUT SELECT @r, @c"_qs;
    EXPECT_EQ(linhas(pega), (std::vector<QList<QVariant>>{{1, 1}}));
    EXPECT_EQ(valor(u"SELECT codigo FROM ultreg WHERE tabela = 'NOVA'"_qs).toInt(), 2);
    EXPECT_EQ(linhas(pega), (std::vector<QList<QVariant>>{{2, 2}}));
}

TEST_F(Sequencias, FlagVaziaEhGravadaENulaNaoMudaNada)
{
    exec(u"EXEC usp_wflagdb 'TESTE', 'um'"_qs);
    exec(u"EXEC usp_wflagdb 'TESTE', ''"_qs);
    EXPECT_EQ(valor(u"EXEC usp_rflagdb 'TESTE'"_qs).toString().trimmed(), u""_qs);
    exec(u"EXEC usp_wflagdb 'TESTE', 'dois'"_qs);
    exec(u"EXEC usp_wflagdb 'TESTE', NULL"_qs);
    EXPECT_EQ(valor(u"EXEC usp_rflagdb 'TESTE'"_qs).toString().trimmed(), u"dois"_qs);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM flags_in WHERE codigo = 'TESTE'"_qs).toInt(), 1);
    EXPECT_TRUE(linhas(u"EXEC usp_rflagdb 'NUNCA'"_qs).empty());
}

} // namespace
} // namespace pdv::teste
