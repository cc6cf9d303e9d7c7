// A value stored in a column, or cast, takes the type as SQL Server converts it: what is read back
// is what SQL Server would hold, and what it refuses is refused with its message.

#include "BaseTeste.h"

namespace pdv::teste {
namespace {

class ValoresGravados : public BaseEmbutida {
protected:
    void SetUp() override
    {
        BaseEmbutida::SetUp();
        exec(QStringLiteral("CREATE TABLE V (I int NULL, T tinyint NULL, N numeric(7,2) NULL, M money NULL, "
                            "F float NULL, C char(5) NULL, VC varchar(5) NULL, D datetime NULL, "
                            "SD smalldatetime NULL, DT date NULL, B bit NULL)"));
    }
};

QVariant momento(int h, int m, int s, int ms = 0, int dia = 5)
{
    return QDateTime(QDate(2019, 3, dia), QTime(h, m, s, ms));
}

TEST_F(ValoresGravados, InsertEUpdateConvertemParaOTipoDaColuna)
{
    const struct {
        const char* grava; // runs on an empty V
        const char* le;
        QVariant esperado;
    } casos[] = {
        {"INSERT INTO V (N) VALUES (4.995)", "SELECT N FROM V", 5.0},
        {"INSERT INTO V (N) VALUES (4.995)", "SELECT COUNT(*) FROM V WHERE N = 5.00", 1LL},
        {"INSERT INTO V (N) VALUES (-4.005)", "SELECT N FROM V", -4.01},
        {"INSERT INTO V (N) VALUES ('12.345')", "SELECT N FROM V", 12.35},
        {"INSERT INTO V (N) SELECT 1.005", "SELECT N FROM V", 1.01},
        {"INSERT INTO V (I) VALUES (1) UPDATE V SET N = X.W FROM V, (SELECT 2.345 AS W) X", "SELECT N FROM V",
         2.35},
        {"INSERT INTO V (M) VALUES (1.23456)", "SELECT M FROM V", 1.2346},
        {"INSERT INTO V (I) VALUES (7.5)", "SELECT I FROM V", 7LL},
        {"INSERT INTO V (I) VALUES (-7.9)", "SELECT I FROM V", -7LL},
        {"INSERT INTO V (I) VALUES (' 12 ')", "SELECT I FROM V", 12LL},
        {"INSERT INTO V (I) VALUES ('')", "SELECT I FROM V", 0LL},
        {"INSERT INTO V (I) VALUES (1) UPDATE V SET I = I + 0.9", "SELECT I FROM V", 1LL},
        {"INSERT INTO V (F) VALUES ('1e3')", "SELECT F FROM V", 1000.0},
        {"INSERT INTO V (C) VALUES ('ab')", "SELECT '[' + C + ']' FROM V", u"[ab   ]"_qs},
        {"INSERT INTO V (C) VALUES ('ab')", "SELECT RIGHT(C, 4) FROM V", u"b   "_qs},
        {"INSERT INTO V (C) VALUES ('ab')", "SELECT LEN(C) FROM V", 2LL},
        {"INSERT INTO V (C) VALUES ('ab')", "SELECT COUNT(*) FROM V WHERE C = 'AB'", 1LL},
        {"INSERT INTO V (VC) VALUES ('ab       ')", "SELECT '[' + VC + ']' FROM V", u"[ab   ]"_qs},
        {"INSERT INTO V (VC) VALUES (12)", "SELECT VC FROM V", u"12"_qs},
        {"INSERT INTO V (SD) VALUES ('2019-03-05 10:20:29.998')", "SELECT SD FROM V", momento(10, 20, 0)},
        {"INSERT INTO V (SD) VALUES ('2019-03-05 10:20:29.999')", "SELECT SD FROM V", momento(10, 21, 0)},
        {"INSERT INTO V (D) VALUES ('2019-03-05 10:20:30.001')", "SELECT D FROM V", momento(10, 20, 30)},
        {"INSERT INTO V (D) VALUES ('2019-03-05 10:20:30.002')", "SELECT D FROM V", momento(10, 20, 30, 3)},
        {"INSERT INTO V (D) VALUES ('2019-03-05 10:20:30.005')", "SELECT D FROM V", momento(10, 20, 30, 7)},
        {"INSERT INTO V (D) VALUES ('2019-03-05 23:59:59.999')", "SELECT D FROM V", momento(0, 0, 0, 0, 6)},
        {"INSERT INTO V (D) VALUES ('')", "SELECT D FROM V", QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {"INSERT INTO V (DT) VALUES ('2019-03-05 10:20')", "SELECT DT FROM V", momento(0, 0, 0)},
        {"INSERT INTO V (B) VALUES ('true')", "SELECT B FROM V", 1LL},
        {"INSERT INTO V (B) VALUES (5)", "SELECT B FROM V", 1LL},
        {"INSERT INTO V (I) VALUES (NULL)", "SELECT COUNT(*) FROM V WHERE I IS NULL", 1LL},
    };
    for (const auto& c : casos) {
        exec(QStringLiteral("DELETE FROM V"));
        exec(QString::fromUtf8(c.grava));
        EXPECT_EQ(valor(QString::fromUtf8(c.le)), c.esperado) << c.grava << " / " << c.le;
    }
    // Three rows stored rounded sum as SQL Server sums them.
    exec(QStringLiteral("DELETE FROM V"));
    exec(QStringLiteral("INSERT INTO V (N) VALUES (4.995) INSERT INTO V (N) VALUES (4.005) "
                        "INSERT INTO V (N) VALUES (5.004)"));
    EXPECT_NEAR(valor(QStringLiteral("SELECT SUM(N) FROM V")).toDouble(), 14.01, 1e-9);
}

TEST_F(ValoresGravados, ValoresQueOTipoNaoAceitaSaoRecusados)
{
    exec(QStringLiteral("INSERT INTO V (I) VALUES (1)"));
    const struct {
        const char* sql;
        const char* erro;
    } casos[] = {
        {"UPDATE V SET I = 'abc'",
         "Conversion failed when converting the varchar value '****' to data type int."},
        {"INSERT INTO V (I) VALUES ('xyz')",
         "Conversion failed when converting the varchar value '****' to data type int."},
        {"INSERT INTO V (I) VALUES ('7.5')",
         "Conversion failed when converting the varchar value '****' to data type int."},
        {"INSERT INTO V (I) VALUES (3000000000)",
         "Arithmetic overflow error converting expression to data type int."},
        {"INSERT INTO V (I) VALUES ('3000000000')",
         "The conversion of the varchar value '****' overflowed an int column."},
        {"INSERT INTO V (T) VALUES (256)",
         "Arithmetic overflow error converting expression to data type tinyint."},
        {"UPDATE V SET N = 'xyz'", "Error converting data type varchar to numeric."},
        {"UPDATE V SET N = ''", "Error converting data type varchar to numeric."},
        {"UPDATE V SET N = 123456", "Arithmetic overflow error converting int to data type numeric."},
        {"UPDATE V SET N = 99999.995", "Arithmetic overflow error converting numeric to data type numeric."},
        {"UPDATE V SET D = 'amanhã'",
         "Conversion failed when converting date and/or time from character string."},
        {"UPDATE V SET VC = 'abcdef'", "String or binary data would be truncated."},
        {"UPDATE V SET C = 'abcdef'", "String or binary data would be truncated."},
    };
    for (const auto& c : casos) EXPECT_EQ(erro(QString::fromUtf8(c.sql)), QString::fromUtf8(c.erro)) << c.sql;
    // Nothing of a refused statement is stored.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V")), QVariant(1LL));
    EXPECT_EQ(valor(QStringLiteral("SELECT I FROM V")), QVariant(1LL));
}

TEST_F(ValoresGravados, ConversaoExplicita)
{
    const struct {
        const char* sql;
        QVariant esperado;
    } casos[] = {
        {"SELECT CAST('' AS int)", 0LL},
        {"SELECT CAST('' AS datetime)", QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {"SELECT CAST('2019-03-05 10:20:30' AS smalldatetime)", momento(10, 21, 0)},
        {"SELECT CAST('2019-03-05 10:20:29' AS smalldatetime)", momento(10, 20, 0)},
        {"SELECT CAST('2019-03-05 10:20:30.001' AS datetime)", momento(10, 20, 30)},
        {"SELECT CAST(4.995 AS numeric(5,2))", 5.0},
        {"SELECT CONVERT(char(4), 'ab') + '|'", u"ab  |"_qs},
        {"SELECT CAST('abcdef' AS varchar(3))", u"abc"_qs},
    };
    for (const auto& c : casos) EXPECT_EQ(valor(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
    try {
        valor(QStringLiteral("SELECT CAST(123456 AS numeric(5,2))"));
        ADD_FAILURE() << "overflow";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), u"Arithmetic overflow error converting int to data type numeric."_qs);
    }
}

// SQL Server fills every column but the identity when the INSERT names none.
TEST_F(ValoresGravados, InsertSemListaDeColunasPulaAIdentidade)
{
    exec(QStringLiteral(
        "CREATE TABLE K (ID int IDENTITY(1,1) NOT NULL, NOME varchar(10) NULL, QTD numeric(5,1))"));
    exec(QStringLiteral("INSERT INTO K VALUES ('a', 1.25) INSERT INTO K SELECT 'b', 2.25"));
    const auto l = linhas(QStringLiteral("SELECT ID, NOME, QTD FROM K ORDER BY ID"));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], (QList<QVariant>{1LL, u"a"_qs, 1.3}));
    EXPECT_EQ(l[1], (QList<QVariant>{2LL, u"b"_qs, 2.3}));
}

// With XACT_ABORT OFF a refused statement ends itself only; a conversion error ends the batch.
// The batch reports the first refusal when it ends.
TEST_F(ValoresGravados, RecusaTerminaAInstrucaoEConversaoOLote)
{
    exec(QStringLiteral("CREATE TABLE R (A int NOT NULL PRIMARY KEY, S varchar(3) NULL)"));
    const auto codigos = [&] {
        QList<qlonglong> r;
        for (const auto& l : linhas(QStringLiteral("SELECT A FROM R ORDER BY A"))) r << l[0].toLongLong();
        return r;
    };
    const struct {
        const char* lote;
        const char* erro;
        QList<qlonglong> depois;
    } casos[] = {
        {"INSERT INTO R VALUES (1, 'a') INSERT INTO R VALUES (2, 'abcd') INSERT INTO R VALUES (3, 'c')",
         "String or binary data would be truncated.",
         {1, 3}},
        {"BEGIN TRAN INSERT INTO R VALUES (4, 'd') INSERT INTO R VALUES (4, 'dup') "
         "INSERT INTO R VALUES (5, 'e') COMMIT",
         nullptr,
         {1, 3, 4, 5}},
        // Left open by the batch that failed: undone with it.
        {"BEGIN TRAN INSERT INTO R VALUES (6, 'f') INSERT INTO R VALUES (NULL, 'g')", nullptr, {1, 3, 4, 5}},
        {"INSERT INTO R VALUES (8, 'h') INSERT INTO R VALUES ('x', 'i') INSERT INTO R VALUES (9, 'j')",
         "Conversion failed when converting the varchar value '****' to data type int.",
         {1, 3, 4, 5, 8}},
    };
    for (const auto& c : casos) {
        try {
            exec(QString::fromUtf8(c.lote));
            ADD_FAILURE() << c.lote;
        } catch (const ErroBanco& e) {
            if (c.erro) {
                EXPECT_EQ(e.texto(), QString::fromUtf8(c.erro)) << c.lote;
            }
        }
        EXPECT_EQ(codigos(), c.depois) << c.lote;
        EXPECT_FALSE(banco->emTransacao()) << c.lote;
    }
}

} // namespace
} // namespace pdv::teste
