/*
 * Tests the SQL text helpers: quoting literals, accepting only plain numbers, decimal text that
 * does not depend on the separator setting, dates in three modes, and masking secrets in
 * statements and messages. Masking works both from column names in the SQL, such as cod1, senha,
 * CERT_PIN and TOKEN_NFCE, and from values passed through QuotedStrSegredo. The tests expect those
 * values to be hidden later by MascaraSegredos, by OcultaSegredos and in ErroPdv texts.
 */
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "core/Segredos.h"
#include "data/sql/SqlTexto.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using SqlTexto = teste::AmbienteTeste;

TEST_F(SqlTexto, QuotedStrDobraAspas)
{
    EXPECT_EQ(QuotedStr(u"O'Brien"_qs), u"'O''Brien'"_qs);
    // The injected quote is doubled, so the whole input stays inside one literal.
    EXPECT_EQ(QuotedStr(u"x'; DROP TABLE usuario; --"_qs), u"'x''; DROP TABLE usuario; --'"_qs);
    EXPECT_EQ(QuotedStr(QString()), u"''"_qs);
}

TEST_F(SqlTexto, NumeroSqlSoAceitaNumeros)
{
    // Surrounding spaces are trimmed, and a leading minus and a point decimal are accepted.
    EXPECT_EQ(NumeroSql(u" 42 "_qs), u"42"_qs);
    EXPECT_EQ(NumeroSql(u"-3.25"_qs), u"-3.25"_qs);
    // Empty text, commas, exponents, hex, a doubled minus and trailing SQL are all rejected with
    // ErroPdv.
    for (const char* ruim : {"", "1;DELETE FROM filiais", "1 OR 1=1", "0x10", "1e5", "--1", "3,5", "1)"})
        EXPECT_THROW(NumeroSql(QString::fromLatin1(ruim)), ErroPdv) << ruim;
}

TEST_F(SqlTexto, DecimalEmQualquerRegiao)
{
    for (QChar decimal : {QChar(u','), QChar(u'.')}) {
        // Formatos.separadorDecimal is global state; both settings must still give the same
        // point-separated SQL.
        Formatos.separadorDecimal = decimal;
        EXPECT_EQ(ValorSqlDecimal(Currency::deDouble(1234.5)), u"1234.5"_qs);
        EXPECT_EQ(ValorSqlDecimal(Currency::deDouble(-0.0001)), u"-0.0001"_qs);
        EXPECT_EQ(ValorSqlDecimal(Currency(1000000)), u"1000000"_qs);
    }
}

TEST_F(SqlTexto, DataSqlNosTresModos)
{
    const QDateTime momento(QDate(2019, 3, 5), QTime(17, 45, 12));
    // Dates are written month first: mode 0 gives the date alone, mode 1 the start of the day and
    // mode 2 its last second.
    EXPECT_EQ(DataSql(0, momento), u"'03/05/2019'"_qs);
    EXPECT_EQ(DataSql(1, momento), u"'03/05/2019 00:00:00'"_qs);
    EXPECT_EQ(DataSql(2, momento), u"'03/05/2019 23:59:59'"_qs);
}

TEST_F(SqlTexto, SegredosMascarados)
{
    // Cases cover a secret holding a doubled quote and a semicolon, names in any case, a table
    // alias, and an INSERT that maps its values through the column list. The last case is text
    // inside a literal that only looks like an assignment, and it is left as it is.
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

// Shapes that no pattern foresees: a value that went in through QuotedStrSegredo never shows.
TEST_F(SqlTexto, SegredoRegistradoMascaradoEmQualquerForma)
{
    // Quoting through QuotedStrSegredo also registers the value, so it is masked even where no
    // column name sits next to it.
    const QString pin = QuotedStrSegredo(u"Pin'7 9"_qs);
    const QString token = QuotedStrSegredo(u"T0k3n-NFCe"_qs);
    const QString formas[] = {
        u"UPDATE filiais SET cert_pin = N"_qs + pin,
        u"UPDATE usuario SET \"SENHA\" = "_qs + pin,
        u"SELECT * FROM usuario WHERE cod1 IN ("_qs + pin + u", 'y')"_qs,
        u"SELECT * FROM usuario WHERE UPPER(cod1) = UPPER("_qs + pin + u")"_qs,
        u"UPDATE filiais SET token_nfce = 'a' + "_qs + token + u" + 'b'"_qs,
        pin + u" = cert_pin"_qs,
        u"INSERT INTO filiais VALUES (1, "_qs + token + u")"_qs,
        u"INSERT INTO filiais (codigo, token_nfce) SELECT 1, "_qs + token,
        u"SELECT "_qs + token + u" AS senha"_qs,
    };
    for (const QString& sql : formas) {
        const QString mascarado = MascaraSegredos(sql);
        // Neither fragment may survive in any of these forms, and each must still show a masked
        // literal.
        EXPECT_FALSE(mascarado.contains(u"Pin"_qs) || mascarado.contains(u"T0k3n"_qs))
            << mascarado.toStdString();
        EXPECT_TRUE(mascarado.contains(u"'****'"_qs)) << mascarado.toStdString();
    }
    // A server message that quotes the value, or an error built from it, hides it too.
    EXPECT_EQ(ErroPdv(u"Conversion failed for the value 'T0k3n-NFCe'"_qs).texto(),
              u"Conversion failed for the value '****'"_qs);
    EXPECT_EQ(OcultaSegredos(u"token T0k3n-NFCe inválido"_qs), u"token **** inválido"_qs);
    // A short secret is masked only as its literal, not wherever its characters occur.
    QuotedStrSegredo(u"12"_qs);
    EXPECT_EQ(OcultaSegredos(u"linha 12: valor '12'"_qs), u"linha 12: valor '****'"_qs);
}

} // namespace
} // namespace pdv
