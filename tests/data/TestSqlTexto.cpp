#include "core/Formatos.h"
#include "data/SqlTexto.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using SqlTexto = teste::AmbienteTeste;

TEST_F(SqlTexto, QuotedStrDobraAspas)
{
    EXPECT_EQ(QuotedStr(u"O'Brien"_qs), u"'O''Brien'"_qs);
    EXPECT_EQ(QuotedStr(u"x'; DROP TABLE usuario; --"_qs), u"'x''; DROP TABLE usuario; --'"_qs);
    EXPECT_EQ(QuotedStr(QString()), u"''"_qs);
}

TEST_F(SqlTexto, NumeroSqlSoAceitaNumeros)
{
    EXPECT_EQ(NumeroSql(u" 42 "_qs), u"42"_qs);
    EXPECT_EQ(NumeroSql(u"-3.25"_qs), u"-3.25"_qs);
    for (const char* ruim : {"", "1;DELETE FROM filiais", "1 OR 1=1", "0x10", "1e5", "--1", "3,5", "1)"})
        EXPECT_THROW(NumeroSql(QString::fromLatin1(ruim)), ErroPdv) << ruim;
}

TEST_F(SqlTexto, DecimalEmQualquerRegiao)
{
    for (QChar decimal : {QChar(u','), QChar(u'.')}) {
        Formatos.separadorDecimal = decimal;
        EXPECT_EQ(ValorSqlDecimal(Currency::deDouble(1234.5)), u"1234.5"_qs);
        EXPECT_EQ(ValorSqlDecimal(Currency::deDouble(-0.0001)), u"-0.0001"_qs);
        EXPECT_EQ(ValorSqlDecimal(Currency(1000000)), u"1000000"_qs);
    }
}

TEST_F(SqlTexto, DataSqlNosTresModos)
{
    const QDateTime momento(QDate(2019, 3, 5), QTime(17, 45, 12));
    EXPECT_EQ(DataSql(0, momento), u"'03/05/2019'"_qs);
    EXPECT_EQ(DataSql(1, momento), u"'03/05/2019 00:00:00'"_qs);
    EXPECT_EQ(DataSql(2, momento), u"'03/05/2019 23:59:59'"_qs);
}

TEST_F(SqlTexto, SegredosMascarados)
{
    const struct {
        const char* sql;
        const char* esperado;
    } casos[] = {
        {"UPDATE usuario SET cod1 = 'abc''d;' WHERE codigo = 3",
         "UPDATE usuario SET cod1 = '****' WHERE codigo = 3"},
        {"UPDATE filiais SET CERT_PIN='1234', TOKEN_NFCE = 'T0K', nome = 'Loja' WHERE codigo = 1",
         "UPDATE filiais SET CERT_PIN='****', TOKEN_NFCE = '****', nome = 'Loja' WHERE codigo = 1"},
        {"SELECT * FROM usuario u WHERE u.senha = 'x' AND u.nome = 'y'",
         "SELECT * FROM usuario u WHERE u.senha = '****' AND u.nome = 'y'"},
        {"INSERT INTO usuario ( codigo , nome , cod1 ) VALUES ( 5 , 'Ana' , 'r,i(g)h''ts' )",
         "INSERT INTO usuario ( codigo , nome , cod1 ) VALUES ( 5 , 'Ana' , '****' )"},
        {"SELECT nome FROM filiais WHERE nome = 'senha = ''x'''",
         "SELECT nome FROM filiais WHERE nome = 'senha = ''x'''"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MascaraSegredos(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
}

} // namespace
} // namespace pdv
