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
};

const QString Truncado = QStringLiteral("String or binary data would be truncated.");
// SQL Server names the source's type: a literal with decimals is a numeric, one without an int.
const QString Estouro = QStringLiteral("Arithmetic overflow error converting numeric to data type numeric.");
const QString EstouroDeInt = QStringLiteral("Arithmetic overflow error converting int to data type numeric.");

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
        {u"INSERT INTO FILIAIS (CODIGO) VALUES (12345)"_qs, EstouroDeInt},
        // Rows from a query and from a join are held to the same sizes.
        {u"INSERT INTO FILIAIS (CODIGO, SERIE) SELECT 2, '123456789012345678901'"_qs, Truncado},
        {u"INSERT INTO FILIAIS (CODIGO, TAXA) SELECT CODIGO + 1, 100 FROM FILIAIS"_qs, EstouroDeInt},
        {u"UPDATE F SET SERIE = REPLICATE('x', 21) FROM FILIAIS F JOIN FILIAIS O ON O.CODIGO = F.CODIGO"_qs,
         Truncado},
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
    EXPECT_EQ(erro(u"UPDATE FILIAIS SET TAXA = 10"_qs), EstouroDeInt);
}

// SQL Server names the constraint or the index that refused a repeated key, not its columns.
TEST_F(Restricoes, ChaveRepetidaNomeiaARestricaoOuOIndice)
{
    exec(QStringLiteral("CREATE TABLE CAIXA (ID int NOT NULL, SERIE char(20) NOT NULL, NUMERO int NOT NULL, "
                        "LOJA int NOT NULL, CONSTRAINT PK_CAIXA PRIMARY KEY (ID), CONSTRAINT UQ_CAIXA_SERIE "
                        "UNIQUE (SERIE)) CREATE UNIQUE INDEX IX_CAIXA_NUMERO ON CAIXA (LOJA, NUMERO DESC) "
                        "INSERT INTO CAIXA VALUES (1, 'A', 1, 1)"));
    const struct {
        QString sql, resultado;
    } casos[] = {
        {u"INSERT INTO CAIXA VALUES (1, 'B', 2, 1)"_qs,
         u"Violation of PRIMARY KEY constraint 'PK_CAIXA'. Cannot insert duplicate key in object "
         u"'dbo.CAIXA'."_qs},
        {u"INSERT INTO CAIXA VALUES (2, 'a', 2, 1)"_qs,
         u"Violation of UNIQUE KEY constraint 'UQ_CAIXA_SERIE'. Cannot insert duplicate key in object "
         u"'dbo.CAIXA'."_qs},
        {u"INSERT INTO CAIXA VALUES (2, 'B', 1, 1)"_qs,
         u"Cannot insert duplicate key row in object 'dbo.CAIXA' with unique index 'IX_CAIXA_NUMERO'."_qs},
        {u"INSERT INTO CAIXA VALUES (2, 'B', 1, 2)"_qs, u"(aceito)"_qs},
        {u"UPDATE CAIXA SET ID = 1 WHERE ID = 2"_qs,
         u"Violation of PRIMARY KEY constraint 'PK_CAIXA'. Cannot insert duplicate key in object "
         u"'dbo.CAIXA'."_qs},
    };
    for (const auto& c : casos) EXPECT_EQ(erro(c.sql), c.resultado) << qPrintable(c.sql);
}

class ChavesEstrangeiras : public Restricoes {
protected:
    void SetUp() override
    {
        Restricoes::SetUp();
        exec(QStringLiteral("INSERT INTO FILIAIS (CODIGO) VALUES (2)"));
        exec(QStringLiteral(
            "CREATE TABLE CERT (ID int NOT NULL, FILIAL numeric(4,0) NULL, CONSTRAINT FK_CERT_FILIAIS "
            "FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO))"));
        exec(QStringLiteral(
            "CREATE TABLE VENDEDOR (ID int NOT NULL, FILIAL numeric(4,0) NULL REFERENCES FILIAIS "
            "ON DELETE CASCADE ON UPDATE CASCADE)"));
        exec(
            QStringLiteral("CREATE TABLE ROTA (ID int NOT NULL, FILIAL numeric(4,0) NULL, CONSTRAINT FK_ROTA "
                           "FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO) ON DELETE SET NULL)"));
        exec(QStringLiteral("INSERT INTO CERT VALUES (1, 1) INSERT INTO VENDEDOR VALUES (1, 2) "
                            "INSERT INTO ROTA VALUES (1, 2)"));
    }
    QString conflito(const QString& acao, const QString& tipo, const QString& chave, const QString& tabela,
                     const QString& coluna)
    {
        return u"The %1 statement conflicted with the %2 constraint \"%3\". The conflict occurred in "
               u"database "
               u"\"base\", table \"dbo.%4\", column '%5'."_qs.arg(acao, tipo, chave, tabela, coluna);
    }
};

TEST_F(ChavesEstrangeiras, FilhoSoComPai)
{
    const QString semPai =
        conflito(u"INSERT"_qs, u"FOREIGN KEY"_qs, u"FK_CERT_FILIAIS"_qs, u"FILIAIS"_qs, u"CODIGO"_qs);
    EXPECT_EQ(erro(u"INSERT INTO CERT VALUES (2, 9)"_qs), semPai);
    EXPECT_EQ(erro(u"INSERT INTO CERT VALUES (3, NULL)"_qs), u"(aceito)"_qs);
    EXPECT_EQ(erro(u"UPDATE CERT SET FILIAL = 9 WHERE ID = 1"_qs),
              conflito(u"UPDATE"_qs, u"FOREIGN KEY"_qs, u"FK_CERT_FILIAIS"_qs, u"FILIAIS"_qs, u"CODIGO"_qs));
    EXPECT_EQ(erro(u"UPDATE CERT SET FILIAL = 2 WHERE ID = 1"_qs), u"(aceito)"_qs);
    // A column's REFERENCES without columns names the primary key.
    EXPECT_EQ(erro(u"INSERT INTO VENDEDOR VALUES (2, 5)"_qs).left(58),
              u"The INSERT statement conflicted with the FOREIGN KEY const"_qs);
}

TEST_F(ChavesEstrangeiras, PaiComFilhos)
{
    // NO ACTION on CERT: the branch it names stays; CASCADE on VENDEDOR, SET NULL on ROTA.
    EXPECT_EQ(erro(u"DELETE FROM FILIAIS WHERE CODIGO = 2"_qs), u"(aceito)"_qs); // CERT names branch 1 only
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM VENDEDOR"_qs), QVariant(0LL));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM ROTA WHERE FILIAL IS NULL"_qs), QVariant(1LL));
    EXPECT_EQ(erro(u"DELETE FROM FILIAIS WHERE CODIGO = 1"_qs),
              conflito(u"DELETE"_qs, u"REFERENCE"_qs, u"FK_CERT_FILIAIS"_qs, u"CERT"_qs, u"FILIAL"_qs));
    EXPECT_EQ(erro(u"UPDATE FILIAIS SET CODIGO = 8 WHERE CODIGO = 1"_qs),
              conflito(u"UPDATE"_qs, u"REFERENCE"_qs, u"FK_CERT_FILIAIS"_qs, u"CERT"_qs, u"FILIAL"_qs));
    EXPECT_EQ(erro(u"UPDATE FILIAIS SET TAXA = 1 WHERE CODIGO = 1"_qs), u"(aceito)"_qs);
    exec(u"INSERT INTO FILIAIS (CODIGO) VALUES (3) INSERT INTO VENDEDOR VALUES (5, 3)"_qs);
    exec(u"UPDATE FILIAIS SET CODIGO = 4 WHERE CODIGO = 3"_qs);
    EXPECT_EQ(valor(u"SELECT FILIAL FROM VENDEDOR WHERE ID = 5"_qs), QVariant(4.0));
}

TEST_F(ChavesEstrangeiras, AcrescentadasRemovidasEReconstruidas)
{
    exec(u"CREATE TABLE CAIXA (ID int NOT NULL, FILIAL numeric(4,0) NULL)"_qs);
    exec(u"INSERT INTO CAIXA VALUES (1, 9)"_qs);
    // Added later, the key first checks the rows already there.
    const QString adiciona =
        u"ALTER TABLE CAIXA ADD CONSTRAINT FK_CAIXA FOREIGN KEY (FILIAL) REFERENCES FILIAIS (CODIGO)"_qs;
    EXPECT_EQ(erro(adiciona),
              conflito(u"ALTER TABLE"_qs, u"FOREIGN KEY"_qs, u"FK_CAIXA"_qs, u"FILIAIS"_qs, u"CODIGO"_qs));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM sysobjects WHERE name = 'FK_CAIXA'"_qs), QVariant(0LL));
    exec(u"UPDATE CAIXA SET FILIAL = 1"_qs);
    exec(adiciona);
    EXPECT_NE(erro(u"INSERT INTO CAIXA VALUES (2, 9)"_qs), u"(aceito)"_qs);
    // A rebuild of either table keeps the key.
    exec(u"ALTER TABLE CAIXA ALTER COLUMN ID varchar(10) NOT NULL"_qs);
    exec(u"ALTER TABLE FILIAIS ALTER COLUMN SERIE int"_qs);
    EXPECT_NE(erro(u"INSERT INTO CAIXA VALUES ('3', 9)"_qs), u"(aceito)"_qs);
    EXPECT_NE(erro(u"DELETE FROM FILIAIS WHERE CODIGO = 1"_qs), u"(aceito)"_qs);
    EXPECT_EQ(erro(u"ALTER TABLE CAIXA DROP COLUMN FILIAL"_qs).left(42),
              u"The object 'FK_CAIXA' is dependent on colu"_qs);
    exec(u"ALTER TABLE CAIXA DROP CONSTRAINT FK_CAIXA"_qs);
    EXPECT_EQ(erro(u"INSERT INTO CAIXA VALUES ('3', 9)"_qs), u"(aceito)"_qs);
    // A child table dropped leaves nothing behind on its parent.
    exec(u"DROP TABLE CERT"_qs);
    EXPECT_EQ(erro(u"DELETE FROM FILIAIS WHERE CODIGO = 1"_qs), u"(aceito)"_qs);
    exec(u"CREATE TABLE CERT (ID int NOT NULL, FILIAL numeric(4,0) NULL, CONSTRAINT FK_CERT_FILIAIS FOREIGN "
         u"KEY "
         u"(FILIAL) REFERENCES FILIAIS (CODIGO))"_qs);
    EXPECT_NE(erro(u"INSERT INTO CERT VALUES (1, 1)"_qs), u"(aceito)"_qs);
}

} // namespace
} // namespace pdv::teste
