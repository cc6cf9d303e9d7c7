// Values SQL Server refuses are refused here too, with SQL Server's messages: the program relies on
// the refusal (a token longer than its column, a serial longer than CHAR(20)).

#include "BaseTeste.h"

namespace pdv::teste {
namespace {

class Restricoes : public BaseEmbutida {
protected:
    void SetUp() override
    {
        BaseEmbutida::SetUp();
        exec(QStringLiteral("CREATE TABLE FILIAIS (CODIGO numeric(4,0) NOT NULL PRIMARY KEY, TOKEN_NFCE "
                            "VARCHAR(36) NULL, SERIE char(20) NULL, TAXA numeric(4,2) NULL, OBS TEXT NULL)"));
        exec(QStringLiteral("INSERT INTO FILIAIS (CODIGO, TOKEN_NFCE) VALUES (1, 'curto')"));
    }
    QString erro(const QString& sql)
    {
        try {
            exec(sql);
        } catch (const ErroBanco& e) {
            return e.texto();
        }
        return QStringLiteral("(aceito)");
    }
};

const QString Truncado = QStringLiteral("String or binary data would be truncated.");
const QString Estouro = QStringLiteral("Arithmetic overflow error converting numeric to data type numeric.");

TEST_F(Restricoes, ValoresQueNaoCabem)
{
    const QString token36 = QString(36, u'A'), token37 = QString(37, u'A');
    const struct {
        QString sql, resultado;
    } casos[] = {
        {u"UPDATE FILIAIS SET TOKEN_NFCE = '%1'"_qs.arg(token37), Truncado},
        {u"UPDATE FILIAIS SET TOKEN_NFCE = '%1'"_qs.arg(token36), u"(aceito)"_qs},
        {u"UPDATE FILIAIS SET SERIE = '123456789012345678901'"_qs, Truncado},
        // Blanks past the size are dropped without an error, as SQL Server does.
        {u"UPDATE FILIAIS SET SERIE = '12345678901234567890   '"_qs, u"(aceito)"_qs},
        {u"UPDATE FILIAIS SET TAXA = 123.45"_qs, Estouro},
        {u"UPDATE FILIAIS SET TAXA = -99.99"_qs, u"(aceito)"_qs},
        {u"UPDATE FILIAIS SET OBS = '%1'"_qs.arg(QString(9000, u'x')), u"(aceito)"_qs},
        {u"INSERT INTO FILIAIS (CODIGO) VALUES (12345)"_qs, Estouro},
        {u"INSERT INTO FILIAIS (CODIGO, SERIE) VALUES (NULL, 'x')"_qs,
         u"Cannot insert the value NULL into column 'CODIGO', table 'base.dbo.FILIAIS'; column does not "
         u"allow "
         u"nulls. INSERT fails."_qs},
        {u"UPDATE FILIAIS SET CODIGO = NULL"_qs, u"Cannot insert the value NULL into column 'CODIGO', table "
                                                 u"'base.dbo.FILIAIS'; column does not allow "
                                                 u"nulls. UPDATE fails."_qs},
    };
    for (const auto& c : casos) EXPECT_EQ(erro(c.sql), c.resultado) << qPrintable(c.sql.left(80));
}

TEST_F(Restricoes, ColunasAcrescentadasEAlteradas)
{
    exec(QStringLiteral("ALTER TABLE FILIAIS ADD CERT_PIN VARCHAR(20) NULL"));
    EXPECT_EQ(erro(u"UPDATE FILIAIS SET CERT_PIN = '%1'"_qs.arg(QString(21, u'9'))), Truncado);
    // Widened in place, the column takes the new size; narrowed, the rows must fit.
    exec(QStringLiteral("ALTER TABLE FILIAIS ALTER COLUMN CERT_PIN VARCHAR(30)"));
    EXPECT_EQ(erro(u"UPDATE FILIAIS SET CERT_PIN = '%1'"_qs.arg(QString(30, u'9'))), u"(aceito)"_qs);
    EXPECT_EQ(erro(u"ALTER TABLE FILIAIS ALTER COLUMN CERT_PIN VARCHAR(10)"_qs), Truncado);
    EXPECT_EQ(valor(QStringLiteral("SELECT LEN(CERT_PIN) FROM FILIAIS")), QVariant(30LL));
    EXPECT_EQ(erro(u"ALTER TABLE FILIAIS ALTER COLUMN TAXA numeric(3,2)"_qs), u"(aceito)"_qs);
    EXPECT_EQ(erro(u"UPDATE FILIAIS SET TAXA = 10"_qs), Estouro);
}

} // namespace
} // namespace pdv::teste
