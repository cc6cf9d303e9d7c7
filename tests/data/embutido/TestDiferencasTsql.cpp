// T-SQL that SQLite answers otherwise, answered as SQL Server documents it: the text functions
// SQLite lacks, division by zero, TOP WITH TIES and UPDATE/DELETE TOP, rounding, integer averages,
// texts added to numbers, and the connection's @@ROWCOUNT and @@IDENTITY.

#include "BaseTeste.h"

#include <algorithm>

namespace pdv::teste {
namespace {

// One statement and the first value it should yield; an empty QVariant in esperado stands for a
// NULL result, as in the REPLICATE(NULL, 2) case.
struct CasoValor {
    const char* sql;
    QVariant esperado;
};

// The exact error text a statement must raise; confereErros compares the whole message, so a
// change in wording or punctuation fails the case.
struct CasoErroBanco {
    const char* sql;
    const char* erro;
};

// Table-driven helpers over BaseEmbutida's exec, valor, erro and linhas; each test builds its own
// tables.
class DiferencasTsql : public BaseEmbutida {
protected:
    // EXPECT_EQ rather than ASSERT, so one wrong case is reported with its SQL and the loop still
    // checks the rest of the list.
    void confereValores(std::initializer_list<CasoValor> casos)
    {
        for (const auto& c : casos) EXPECT_EQ(valor(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
    }

    // Converts both sides to QString so the UTF-8 literal of the expected message is compared with
    // the text erro returns.
    void confereErros(std::initializer_list<CasoErroBanco> casos)
    {
        for (const auto& c : casos)
            EXPECT_EQ(erro(QString::fromUtf8(c.sql)), QString::fromUtf8(c.erro)) << c.sql;
    }

    // The first column of every row, sorted: rows tied on the ORDER BY come in no set order.
    std::vector<qlonglong> ids(const char* sql)
    {
        // Only column 0 is read, so the queries passed here put the ID first.
        std::vector<qlonglong> r;
        for (const auto& l : linhas(QString::fromUtf8(sql))) r.push_back(l[0].toLongLong());
        // Sorting makes the expected lists independent of the order of tied rows; the expected
        // vectors must therefore be written ascending.
        std::sort(r.begin(), r.end());
        return r;
    }

    // By PRECO descending: 2; 3 and 4 tied; 1; 5; 6 (NULL, last). By NOME, 3 and 4 tie as well.
    void criaProdutos()
    {
        // PRECO is nullable so row 6 can carry NULL, which goes after every price under ORDER BY
        // ... DESC.
        exec(QStringLiteral("CREATE TABLE PROD (ID int NOT NULL, NOME varchar(20), PRECO numeric(9,2))"));
        // Six INSERTs run as one batch with no separators between statements, as T-SQL allows.
        exec(QStringLiteral(
            "INSERT INTO PROD VALUES (1, 'ana', 10) INSERT INTO PROD VALUES (2, 'bia', 30) "
            "INSERT INTO PROD VALUES (3, 'Caio', 20) INSERT INTO PROD VALUES (4, 'caio', 20) "
            "INSERT INTO PROD VALUES (5, 'davi', 5) INSERT INTO PROD VALUES (6, 'eva', NULL)"));
    }
};

TEST_F(DiferencasTsql, FuncoesDeTextoQueOSqliteNaoTem)
{
    // One row whose NOME has two trailing blanks and whose N is NULL, read by the CONCAT and
    // DATALENGTH cases below.
    exec(QStringLiteral("CREATE TABLE T (NOME varchar(10), N int)"));
    exec(QStringLiteral("INSERT INTO T VALUES ('ab  ', NULL)"));
    // STUFF('abcdef', 2, 3, 'ijklmn') deletes "bcd" from position 2 and inserts the new text
    // there: a + ijklmn + ef. A start of 0 or past the length (4 on 'abc') or a negative length
    // gives NULL. REPLICATE('abc', 3000) would be 9000 bytes and stops at 8000.
    confereValores({
        {"SELECT REPLICATE('ab', 3)", QStringLiteral("ababab")},
        {"SELECT REPLICATE('ab', 0)", QStringLiteral("")},
        {"SELECT REPLICATE('ab', -1)", QVariant()},
        {"SELECT REPLICATE(NULL, 2)", QVariant()},
        {"SELECT REPLICATE('ab', NULL)", QVariant()},
        // A varchar that is not varchar(max) stops at 8000 bytes.
        {"SELECT LEN(REPLICATE('abc', 3000))", 8000LL},
        {"SELECT STUFF('abcdef', 2, 3, 'ijklmn')", QStringLiteral("aijklmnef")},
        {"SELECT STUFF('abc', 2, 10, 'x')", QStringLiteral("ax")},
        {"SELECT STUFF('abc', 3, 0, 'x')", QStringLiteral("abxc")},
        {"SELECT STUFF('abc', 2, 1, NULL)", QStringLiteral("ac")},
        {"SELECT STUFF('abc', 0, 1, 'x')", QVariant()},
        {"SELECT STUFF('abc', 4, 0, 'x')", QVariant()},
        {"SELECT STUFF('abc', 1, -1, 'x')", QVariant()},
        {"SELECT STUFF(NULL, 1, 1, 'x')", QVariant()},
        {"SELECT '[' + SPACE(3) + ']'", QStringLiteral("[   ]")},
        {"SELECT SPACE(0)", QStringLiteral("")},
        {"SELECT SPACE(-1)", QVariant()},
        {"SELECT DATALENGTH(SPACE(9000))", 8000LL},
        {"SELECT CONCAT('Happy ', 'Birthday ', 11, '/', '25')", QStringLiteral("Happy Birthday 11/25")},
        {"SELECT CONCAT('a', NULL, 'b')", QStringLiteral("ab")},
        {"SELECT CONCAT(NULL, NULL)", QStringLiteral("")},
        {"SELECT CONCAT(NOME, N, '|') FROM T", QStringLiteral("ab  |")},
        // A datetime becomes text as CONVERT without a style writes it.
        {"SELECT CONCAT('em ', GETDATE())", QStringLiteral("em Mar  5 2019 10:20AM")},
        // Bytes, not characters: trailing blanks count, and a varchar character is one byte.
        {"SELECT DATALENGTH(NOME) FROM T", 4LL},
        {"SELECT DATALENGTH('ação')", 4LL},
        {"SELECT DATALENGTH('')", 0LL},
        {"SELECT DATALENGTH(NULL)", QVariant()},
        {"SELECT DATALENGTH(N) FROM T", QVariant()},
        {"SELECT DATALENGTH(12)", 4LL},
        {"SELECT DATALENGTH(CAST(1.5 AS float))", 8LL},
        {"SELECT DATALENGTH(GETDATE())", 8LL},
    });
    // A single argument is an error rather than a copy of it.
    confereErros({
        {"SELECT CONCAT('a')", "The concat function requires 2 to 254 arguments."},
    });
}

TEST_F(DiferencasTsql, DivisaoPorZeroEhErro)
{
    // Row one has zero in both divisors, row two has 4 and 2.5, so the filtered queries see only
    // the second row.
    exec(QStringLiteral("CREATE TABLE N (I int, D numeric(9,2), V numeric(9,2))"));
    exec(QStringLiteral("INSERT INTO N VALUES (0, 0, 10) INSERT INTO N VALUES (4, 2.5, 10)"));
    // -7 / 2 is -3.5 and truncates to -3 rather than flooring to -4; -7 % 3 is -1 because the
    // remainder takes the dividend's sign.
    confereValores({
        // Integer division still truncates toward zero; % keeps the dividend's sign.
        {"SELECT 7 / 2", 3LL},
        {"SELECT -7 / 2", -3LL},
        {"SELECT 7 % 3", 1LL},
        {"SELECT -7 % 3", -1LL},
        {"SELECT 7 / 2.0", 3.5},
        // Dividing by NULL is NULL, not an error.
        {"SELECT 7 / NULL", QVariant()},
        {"SELECT 7 % NULL", QVariant()},
        {"SELECT 10 / I FROM N WHERE I <> 0", 2LL},
        {"SELECT V / D FROM N WHERE D <> 0", 4.0},
        {"SELECT 10 % I FROM N WHERE I <> 0", 2LL},
    });
    // Every case in the list below shares this one message.
    const char* divisaoPorZero = "Divide by zero error encountered.";
    // A query fails when any row it evaluates divides by zero, so unfiltered scans over N fail on
    // the first row even though the second divides cleanly; the WHERE case fails the same way.
    confereErros({
        {"SELECT 1 / 0", divisaoPorZero},
        {"SELECT 1.0 / 0", divisaoPorZero},
        {"SELECT 1 / 0.0", divisaoPorZero},
        {"SELECT 5 % 0", divisaoPorZero},
        {"SELECT 10 / (2 - 2)", divisaoPorZero},
        {"SELECT 10 / I FROM N", divisaoPorZero},
        {"SELECT V / D FROM N", divisaoPorZero},
        {"SELECT 10 % I FROM N", divisaoPorZero},
        {"SELECT 10 / I / 2 FROM N", divisaoPorZero},
        {"SELECT 1 FROM N WHERE V / D > 1", divisaoPorZero},
    });
    // Row one has I = 0, so the statement must raise ErroBanco.
    EXPECT_THROW(exec(QStringLiteral("UPDATE N SET V = V / I")), ErroBanco);
    // The sum of 20 is both original V values of 10; had row two been changed to 10 / 4 = 2.5, the
    // sum would be 12.5, so the failing statement must leave every row unchanged.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(V) FROM N")), QVariant(20LL))
        << "the failed UPDATE changed rows";
}

TEST_F(DiferencasTsql, TopWithTiesTrazOsEmpatadosComOUltimo)
{
    // PRECO descending gives 2 (30), then 3 and 4 (20), 1 (10), 5 (5), 6 (NULL).
    criaProdutos();
    // Each case pairs a statement with the sorted IDs it must return, whatever order the tied rows
    // come in.
    const struct {
        const char* sql;
        std::vector<qlonglong> ids;
    } casos[] = {
        // The second row ties with the third: both come.
        {"SELECT TOP (2) WITH TIES ID FROM PROD ORDER BY PRECO DESC", {2, 3, 4}},
        // The last row closes its tie: no more.
        {"SELECT TOP (3) WITH TIES ID FROM PROD ORDER BY PRECO DESC", {2, 3, 4}},
        {"SELECT TOP 1 WITH TIES ID FROM PROD ORDER BY PRECO DESC", {2}},
        {"SELECT TOP (4) WITH TIES ID FROM PROD ORDER BY PRECO DESC", {1, 2, 3, 4}},
        {"SELECT TOP (10) WITH TIES ID FROM PROD ORDER BY PRECO DESC", {1, 2, 3, 4, 5, 6}},
        // Ties under the collation: "Caio" and "caio" are equal.
        {"SELECT TOP (3) WITH TIES ID FROM PROD ORDER BY NOME", {1, 2, 3, 4}},
        {"SELECT TOP (1) WITH TIES ID FROM PROD WHERE ID > 2 ORDER BY PRECO DESC, NOME", {3, 4}},
        // Keys named by an alias or a position of the select list.
        {"SELECT TOP (2) WITH TIES ID, PRECO * 2 AS DOBRO FROM PROD ORDER BY DOBRO DESC", {2, 3, 4}},
        {"SELECT TOP (2) WITH TIES ID, PRECO FROM PROD ORDER BY 2 DESC", {2, 3, 4}},
        {"SELECT ID FROM PROD WHERE ID IN (SELECT TOP (2) WITH TIES ID FROM PROD ORDER BY PRECO DESC)",
         {2, 3, 4}},
    };
    // ids sorts its result, so the expected IDs are listed ascending.
    for (const auto& c : casos) EXPECT_EQ(ids(c.sql), c.ids) << c.sql;
    // Without WITH TIES the limit is exact: row 4 ties with row 3 yet only two rows come back.
    EXPECT_EQ(linhas(QStringLiteral("SELECT TOP (2) ID FROM PROD ORDER BY PRECO DESC")).size(), 2u);
    // WITH TIES needs an ORDER BY to define what a tie is, so its absence is an error.
    confereErros({
        {"SELECT TOP (2) WITH TIES ID FROM PROD",
         "The TOP N WITH TIES clause is not allowed without a corresponding ORDER BY clause."},
    });
}

TEST_F(DiferencasTsql, UpdateEDeleteTopAlteramNLinhas)
{
    // Only text is held here; the tables are created after the list, just before the loop runs the
    // cases.
    const struct {
        const char* sql;
        const char* confere; // a count after the statement
        qlonglong esperado;
    } casos[] = {
        {"UPDATE TOP (2) PROD SET NOME = 'x' WHERE PRECO >= 10", "SELECT COUNT(*) FROM PROD WHERE NOME = 'x'",
         2},
        // Only rows that match are changed.
        {"UPDATE TOP (2) PROD SET NOME = 'x' WHERE PRECO >= 10",
         "SELECT COUNT(*) FROM PROD WHERE NOME = 'x' AND PRECO >= 10", 2},
        {"UPDATE TOP (10) PROD SET NOME = 'x' WHERE PRECO >= 10",
         "SELECT COUNT(*) FROM PROD WHERE NOME = 'x'", 4},
        {"UPDATE TOP (0) PROD SET NOME = 'x'", "SELECT COUNT(*) FROM PROD WHERE NOME = 'x'", 0},
        {"UPDATE TOP (1) p SET p.NOME = o.NOME FROM PROD p JOIN OUTRO o ON o.ID = p.ID WHERE o.NOME = 'y'",
         "SELECT COUNT(*) FROM PROD WHERE NOME = 'y'", 1},
        // The target outside the FROM list.
        {"UPDATE TOP (1) PROD SET NOME = o.NOME FROM OUTRO o WHERE o.ID = PROD.ID",
         "SELECT COUNT(*) FROM PROD WHERE NOME IN ('y', 'z')", 1},
        {"DELETE TOP (1) FROM PROD WHERE PRECO = 20", "SELECT COUNT(*) FROM PROD WHERE PRECO = 20", 1},
        {"DELETE TOP (1) FROM PROD WHERE PRECO = 20", "SELECT COUNT(*) FROM PROD", 5},
        {"DELETE TOP (10) PROD WHERE PRECO < 15", "SELECT COUNT(*) FROM PROD", 4},
        {"DELETE TOP (3) FROM PROD", "SELECT COUNT(*) FROM PROD", 3},
    };
    // Every case expects the six products of criaProdutos, starting from the same state.
    criaProdutos();
    // OUTRO supplies 'y' for IDs 1 and 2 and 'z' for ID 3, the sources of the UPDATE ... FROM
    // cases.
    exec(QStringLiteral("CREATE TABLE OUTRO (ID int NOT NULL, NOME varchar(20))"));
    exec(QStringLiteral("INSERT INTO OUTRO VALUES (1, 'y') INSERT INTO OUTRO VALUES (2, 'y') "
                        "INSERT INTO OUTRO VALUES (3, 'z')"));
    // Each statement runs inside a transaction that is rolled back after its count is read, so
    // every case starts from the six products whatever the cases before it did.
    for (const auto& c : casos) {
        exec(QStringLiteral("BEGIN TRANSACTION"));
        exec(QString::fromUtf8(c.sql));
        // The count is read before the rollback, while the change is still visible.
        EXPECT_EQ(valor(QString::fromUtf8(c.confere)), QVariant(c.esperado)) << c.sql;
        exec(QStringLiteral("ROLLBACK TRANSACTION"));
    }
}

TEST_F(DiferencasTsql, ArredondamentoMediasETextoSomadoANumero)
{
    // Row three has I = -4 and N NULL, so averages over all rows differ from those over the
    // positive ones.
    exec(QStringLiteral("CREATE TABLE A (I int NULL, N numeric(5,1) NULL)"));
    exec(QStringLiteral(
        "INSERT INTO A VALUES (1, 1) INSERT INTO A VALUES (2, 2) INSERT INTO A VALUES (-4, NULL)"));
    // ROUND rounds half away from zero (1250 to 1300, -2.5 to -3.0), and 2.675 is a decimal
    // literal, so it reaches 2.68 exactly; a third argument other than 0 truncates, giving 2.67.
    // AVG of int stays int: (1 + 2) / 2 = 1 and (1 + 2 - 4) / 3 = 0 after truncation, while AVG(N)
    // skips the NULL: (1 + 2) / 2 = 1.5. A text added to a number is read as that number; two
    // texts concatenate.
    confereValores({
        {"SELECT ROUND(1234.5, -2)", 1200.0},
        {"SELECT ROUND(1234, -2)", 1200LL},
        {"SELECT ROUND(1250, -2)", 1300LL},
        {"SELECT ROUND(2.675, 2)", 2.68},
        {"SELECT ROUND(-2.5, 0)", -3.0},
        {"SELECT ROUND(2.679, 2, 1)", 2.67},
        {"SELECT ROUND(NULL, 1)", QVariant()},
        {"SELECT AVG(I) FROM A WHERE I > 0", 1LL},
        {"SELECT AVG(I) FROM A", 0LL},
        {"SELECT AVG(N) FROM A", 1.5},
        {"SELECT '12' + 1", 13LL},
        {"SELECT 1 + ' 2 '", 3LL},
        {"SELECT '1.5' + 1.0", 2.5},
        {"SELECT 'a' + 'b'", u"ab"_qs},
        {"SELECT 'n' + CASE WHEN 1 = 1 THEN 'a' ELSE 'b' END", u"na"_qs},
        // The collation follows the whole CASE, nested ones too: the comparison ignores case.
        {"SELECT CASE WHEN 'N' + CASE WHEN 1 = 0 THEN 'x' ELSE CASE WHEN 1 = 1 THEN 'A' END END = 'na' "
         "THEN 1 ELSE 0 END",
         1LL},
    });
    // The varchar side is converted to int, so a text that is not a number fails; the second case
    // fails on row values.
    confereErros({
        {"SELECT 'a' + 1", "Conversion failed when converting the varchar value '****' to data type int."},
        {"SELECT I + 'x' FROM A",
         "Conversion failed when converting the varchar value '****' to data type int."},
    });
}

TEST_F(DiferencasTsql, ExpressaoComFracaoDepoisDeUmInteiroNaoEhArredondada)
{
    // Column P groups the rows: P = 1 has one quantity of 1, P = 2 has 1 and 0.5.
    exec(QStringLiteral("CREATE TABLE Q (P int NULL, QUANT numeric(9,3) NULL)"));
    exec(QStringLiteral(
        "INSERT INTO Q VALUES (1, 1) INSERT INTO Q VALUES (2, 1) INSERT INTO Q VALUES (2, 0.5)"));
    // The first branch is an integer, yet the second branch's 1.5 must come through whole instead
    // of being truncated to the first row's type.
    EXPECT_EQ(linhas(QStringLiteral("SELECT x FROM (SELECT 1 AS x UNION ALL SELECT 1.5) t")),
              (std::vector<QList<QVariant>>{{1LL}, {1.5}}));
    // The P = 2 sum is 1 + 0.5 = 1.5, and it must stay 1.5.
    EXPECT_EQ(linhas(QStringLiteral("SELECT SUM(QUANT) FROM Q GROUP BY P ORDER BY P")),
              (std::vector<QList<QVariant>>{{1LL}, {1.5}}));
}

TEST_F(DiferencasTsql, ApelidoAntesDaExpressao)
{
    exec(QStringLiteral("CREATE TABLE P (NOME varchar(10) NULL, FATOR numeric(9,3) NULL)"));
    exec(QStringLiteral("INSERT INTO P VALUES ('caixa', 12)"));
    // A select list holds no comparisons: "name = expression" names the column, also when the
    // name is one of the table's columns.
    QStringList nomes;
    // The column names are read from the cursor, since a plain value check could not tell an alias
    // from a comparison.
    const auto cursor = banco->consulta(QStringLiteral("SELECT y = 'a' + 'b', 'z' = 1"), 600);
    for (const auto& c : cursor->colunas()) nomes << c.nome;
    EXPECT_EQ(nomes, (QStringList{u"y"_qs, u"z"_qs}));
    // The values are the expressions to the right of "=": 'a' + 'b' is "ab" and the second column
    // is 1.
    EXPECT_EQ(linhas(QStringLiteral("SELECT y = 'a' + 'b', 'z' = 1")),
              (std::vector<QList<QVariant>>{{u"ab"_qs, 1LL}}));
    // Here NOME on the left is the alias, not a comparison with the column; FATOR 12 passes
    // through int so the text is "12" with no decimals.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT NOME = NOME + '/' + CAST(CAST(FATOR AS int) AS varchar(5)) FROM P")),
        QVariant(u"caixa/12"_qs));
    // An alias given with "=" inside a derived table can be selected by name from outside.
    EXPECT_EQ(valor(QStringLiteral("SELECT x FROM (SELECT TOP 1 x = NOME FROM P) t")), QVariant(u"caixa"_qs));
}

TEST_F(DiferencasTsql, ContagemEIdentidadeDaConexao)
{
    // ID is generated from 1 in steps of 1.
    exec(QStringLiteral("CREATE TABLE K (ID int IDENTITY(1,1) NOT NULL, NOME varchar(5) NULL)"));
    // No insert has happened on this connection yet, so @@IDENTITY is NULL.
    EXPECT_EQ(valor(u"SELECT @@IDENTITY"_qs), QVariant());
    // The two inserts get IDs 1 and 2.
    exec(QStringLiteral("INSERT INTO K (NOME) VALUES ('a') INSERT INTO K (NOME) VALUES ('b')"));
    // Each of these reads the last ID, 2; IDENT_CURRENT finds the table as 'k' too, so its name
    // lookup ignores case. In a batch, @@ROWCOUNT gives the count of the statement before it: the
    // UPDATE touches both rows, the DELETE one and the UPDATE on ID 99 none.
    confereValores({
        {"SELECT @@IDENTITY", 2LL},
        {"SELECT SCOPE_IDENTITY()", 2LL},
        {"SELECT IDENT_CURRENT('K')", 2LL},
        {"SELECT IDENT_CURRENT('k')", 2LL},
        {"UPDATE K SET NOME = 'c' SELECT @@ROWCOUNT", 2LL},
        {"DELETE FROM K WHERE ID = 1 SELECT @@ROWCOUNT", 1LL},
        {"UPDATE K SET NOME = 'd' WHERE ID = 99 SELECT @@ROWCOUNT", 0LL},
    });
}

// An identity takes an explicit value only while IDENTITY_INSERT is ON for its table.
TEST_F(DiferencasTsql, ValorExplicitoNaIdentidade)
{
    // K and L both have identities and S has none, which the SET cases need.
    exec(QStringLiteral("CREATE TABLE K (ID int IDENTITY(1,1) NOT NULL, NOME varchar(5) NULL)"));
    exec(QStringLiteral("CREATE TABLE L (ID int IDENTITY(1,1) NOT NULL)"));
    exec(QStringLiteral("CREATE TABLE S (NOME varchar(5) NULL)"));
    // In the last case the first SET succeeds and the second fails because only one table per
    // session may have IDENTITY_INSERT ON; K is left ON, which the insert after this list depends
    // on.
    confereErros({
        {"INSERT INTO K (ID, NOME) VALUES (10, 'a')",
         "Cannot insert explicit value for identity column in table 'K' when IDENTITY_INSERT is set to OFF."},
        {"SET IDENTITY_INSERT S ON",
         "Table 'S' does not have the identity property. Cannot perform SET operation."},
        {"SET IDENTITY_INSERT NADA ON",
         "Cannot find the object \"NADA\" because it does not exist or you do not have permissions."},
        {"SET IDENTITY_INSERT K ON SET IDENTITY_INSERT L ON",
         "IDENTITY_INSERT is already ON for table 'K'. Cannot perform SET operation for table 'L'."},
    });
    // ON from the batch above: the value goes in, and the next one follows it.
    exec(QStringLiteral("INSERT INTO K (ID, NOME) VALUES (10, 'a') SET IDENTITY_INSERT K OFF"));
    // After the explicit 10, the next generated value continues from it: 11.
    exec(QStringLiteral("INSERT INTO K (NOME) VALUES ('b')"));
    EXPECT_EQ(valor(u"SELECT MAX(ID) FROM K"_qs), QVariant(11LL));
    // Once IDENTITY_INSERT is OFF again, an explicit ID is rejected.
    EXPECT_EQ(
        erro(u"INSERT INTO K (ID) VALUES (20)"_qs),
        u"Cannot insert explicit value for identity column in table 'K' when IDENTITY_INSERT is set to OFF."_qs);
    // Only the 10 and the 11 are in K; the rejected insert added nothing.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM K"_qs), QVariant(2LL));
}

// ISNULL takes its first argument's type, and a decimal written as text keeps its scale.
TEST_F(DiferencasTsql, TipoDoIsNullEDecimaisEmTexto)
{
    exec(QStringLiteral("CREATE TABLE P (C char(5) NULL, V varchar(3) NULL, I int NULL, D datetime NULL, "
                        "N numeric(9,2) NULL, M money NULL, F float NULL)"));
    // SUM(N) over the two rows is 7 + (-0.5) = 6.5.
    exec(QStringLiteral(
        "INSERT INTO P (N, M, F) VALUES (7, 7, 7) INSERT INTO P (N, M, F) VALUES (-0.5, 1.25, 2.5)"));
    // The replacement is cut or padded to the first argument's type: 'abcdef' to 'ab' for char(2)
    // and 'abc' for varchar(3), 'ab' padded to five places for char(5), 7.9 truncated to 7 for
    // int, and '' read as a datetime becomes the base date at midnight. Decimals written as text
    // keep their scale (7 as numeric(9,2) is "7.00", -0.5 is "-0.50"); money shows two places, or
    // four with style 2; a float 7 shows no decimals.
    confereValores({
        {"SELECT ISNULL(CAST(NULL AS CHAR(2)), 'abcdef')", u"ab"_qs},
        {"SELECT ISNULL(CONVERT(varchar(3), NULL), 'abcdef')", u"abc"_qs},
        {"SELECT TOP 1 ISNULL(C, 'ab') FROM P", u"ab   "_qs},
        {"SELECT TOP 1 ISNULL(V, 'abcdef') FROM P", u"abc"_qs},
        {"SELECT TOP 1 ISNULL(I, 7.9) FROM P", 7LL},
        {"SELECT TOP 1 ISNULL(P.D, '') FROM P", QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0)))},
        {"SELECT TOP 1 ISNULL(C, NULL) FROM P", QVariant()},
        {"SELECT ISNULL(NULL, 'x')", u"x"_qs},
        {"SELECT CAST(N AS varchar) FROM P WHERE M = 7", u"7.00"_qs},
        {"SELECT CONVERT(varchar(10), N) FROM P WHERE M = 7", u"7.00"_qs},
        {"SELECT CAST(N AS varchar) FROM P WHERE M = 1.25", u"-0.50"_qs},
        {"SELECT CAST(M AS varchar(10)) FROM P WHERE N = 7", u"7.00"_qs},
        {"SELECT CONVERT(varchar(10), M, 2) FROM P WHERE N = 7", u"7.0000"_qs},
        {"SELECT 'R$ ' + CAST(SUM(N) AS varchar) FROM P", u"R$ 6.50"_qs},
        {"SELECT CAST(7.50 AS varchar)", u"7.50"_qs},
        {"SELECT CAST(F AS varchar) FROM P WHERE N = 7", u"7"_qs},
        {"SELECT CAST(N AS int) FROM P WHERE M = 7", 7LL},
    });
    // Against an int first argument the replacement text must be a number.
    confereErros({
        {"SELECT TOP 1 ISNULL(I, 'abc') FROM P",
         "Conversion failed when converting the varchar value '****' to data type int."},
    });
}

// A text compared with a number is read as that number; one that is not a number is an error.
TEST_F(DiferencasTsql, TextoComparadoANumero)
{
    // C is char(5), so '7' is stored padded with blanks while '05' keeps its leading zero.
    exec(QStringLiteral("CREATE TABLE T (C char(5) NULL, I int NULL, N numeric(5,2) NULL)"));
    exec(QStringLiteral("INSERT INTO T VALUES ('05', 5, 1.5) INSERT INTO T VALUES ('7', 7, 2)"));
    // C = 5 reads '05' as 5 and matches one row; C = '05' compares text and also matches it, but C
    // = '5' matches nothing because '05' and '5' differ as text. RTRIM(C) + '0' builds '050' and
    // '70', and only '050' read as a number equals 50.
    confereValores({
        {"SELECT COUNT(*) FROM T WHERE C = 5", 1LL},
        {"SELECT COUNT(*) FROM T WHERE C > 5", 1LL},
        {"SELECT COUNT(*) FROM T WHERE 5 = C", 1LL},
        {"SELECT COUNT(*) FROM T WHERE C IN (5, 7)", 2LL},
        {"SELECT COUNT(*) FROM T WHERE C NOT IN (5)", 1LL},
        {"SELECT COUNT(*) FROM T WHERE C = I", 2LL},
        {"SELECT COUNT(*) FROM T WHERE I = '05'", 1LL},
        {"SELECT COUNT(*) FROM T WHERE I IN ('5', '07')", 2LL},
        {"SELECT COUNT(*) FROM T WHERE N = '1.50'", 1LL},
        {"SELECT COUNT(*) FROM T WHERE C = '05'", 1LL},
        {"SELECT COUNT(*) FROM T WHERE C = '5'", 0LL},
        {"SELECT COUNT(*) FROM T WHERE RTRIM(C) + '0' = 50", 1LL},
        {"SELECT CASE WHEN C = 7 THEN 'sete' ELSE 'outro' END FROM T WHERE I = 7", u"sete"_qs},
    });
    // A row whose C is not a number, so any comparison of C with a number must now fail.
    exec(QStringLiteral("INSERT INTO T VALUES ('abc', 8, 3)"));
    const char* naoConverte = "Conversion failed when converting the varchar value '****' to data type int.";
    confereErros({
        {"SELECT COUNT(*) FROM T WHERE C = 5", naoConverte},
        {"SELECT COUNT(*) FROM T WHERE C IN (1, 2)", naoConverte},
        {"SELECT COUNT(*) FROM T WHERE I = 'abc'", naoConverte},
        {"SELECT COUNT(*) FROM T WHERE I IN ('1', 'x')", naoConverte},
        {"SELECT COUNT(*) FROM T WHERE N = 'x'", "Error converting data type varchar to numeric."},
    });
    // An assignment is not a comparison: the value is stored as the column's type.
    exec(QStringLiteral("UPDATE T SET C = 9 WHERE I = 8"));
    // The number 9 is stored as char(5) text, blank-padded to "9    ".
    EXPECT_EQ(valor(u"SELECT C FROM T WHERE I = 8"_qs), QVariant(u"9    "_qs));
}

} // namespace
} // namespace pdv::teste
