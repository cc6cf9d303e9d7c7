// The registered functions keep T-SQL's meaning and text columns compare as Latin1_General_CI_AS.

#include "BaseTeste.h"

#include <QRegularExpression>

#include "data/embutido/tsql/Colacao.h"

namespace pdv::teste {
namespace {

// No extra members: every test uses BaseEmbutida's helpers directly.
class FuncoesEColacao : public BaseEmbutida {};

TEST_F(FuncoesEColacao, FuncoesComSemanticaDoTSql)
{
    // LEN drops trailing blanks, so 'ab  ' is 2. SUBSTRING from 0 counts the position before the
    // first character, so a length of 3 yields only "ab". CHARINDEX and REPLACE match
    // case-insensitively: 'C' from position 4 finds the c at 6. CONVERT to int truncates 9.99 to
    // 9, numeric(9,2) rounds '1.235' to 1.24, and bit turns any nonzero value into 1.
    const struct {
        const char* sql;
        QVariant esperado;
    } casos[] = {
        {"SELECT LEN('ab  ')", 2LL},
        {"SELECT LEN('')", 0LL},
        {"SELECT LEN(NULL)", QVariant()},
        {"SELECT LEFT('abcdef', 2) + RIGHT('abcdef', 2)", QStringLiteral("abef")},
        {"SELECT LEFT('ab', 10)", QStringLiteral("ab")},
        {"SELECT SUBSTRING('abcdef', 2, 3)", QStringLiteral("bcd")},
        {"SELECT SUBSTRING('abcdef', 0, 3)", QStringLiteral("ab")},
        {"SELECT SUBSTRING('abc', 5, 3)", QStringLiteral("")},
        {"SELECT CHARINDEX('c', 'abcabc')", 3LL},
        {"SELECT CHARINDEX('C', 'abcabc', 4)", 6LL},
        {"SELECT CHARINDEX('x', 'abc')", 0LL},
        {"SELECT REPLACE('Abcabc', 'B', 'x')", QStringLiteral("Axcaxc")},
        {"SELECT UPPER('ação') + LOWER('ÇÃO')", QStringLiteral("AÇÃOção")},
        {"SELECT LTRIM('  a ') + '|' + RTRIM(' a  ') + '|'", QStringLiteral("a | a|")},
        {"SELECT ISNULL(NULL, 'x')", QStringLiteral("x")},
        {"SELECT YEAR('03/05/2019') * 10000 + MONTH('03/05/2019') * 100 + DAY('03/05/2019')", 20190305LL},
        {"SELECT CONVERT(varchar(10), GETDATE(), 103)", QStringLiteral("05/03/2019")},
        {"SELECT CONVERT(varchar, GETDATE(), 108)", QStringLiteral("10:20:30")},
        {"SELECT CONVERT(varchar(30), GETDATE())", QStringLiteral("Mar  5 2019 10:20AM")},
        {"SELECT CONVERT(char(5), 'ab') + '|'", QStringLiteral("ab   |")},
        {"SELECT CONVERT(varchar(3), 'abcdef')", QStringLiteral("abc")},
        {"SELECT CONVERT(int, ' 42 ') + 1", 43LL},
        {"SELECT CONVERT(int, 9.99)", 9LL},
        {"SELECT CONVERT(numeric(9,2), '1.235')", 1.24},
        {"SELECT CAST('12.5' AS float) * 2", 25.0},
        {"SELECT CONVERT(datetime, '05/03/2019', 103)", QDateTime(QDate(2019, 3, 5), QTime(0, 0))},
        {"SELECT CONVERT(datetime, '05/03/2019 14:07:09', 103)",
         QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9))},
        {"SELECT CONVERT(datetime, '05.03.2019', 104)", QDateTime(QDate(2019, 3, 5), QTime(0, 0))},
        {"SELECT CONVERT(varchar, GETDATE(), 112)", QStringLiteral("20190305")},
        {"SELECT CONVERT(varchar(23), GETDATE(), 121)", QStringLiteral("2019-03-05 10:20:30.000")},
        {"SELECT CONVERT(datetime, '2019-03-05 08:00:00')", QDateTime(QDate(2019, 3, 5), QTime(8, 0))},
        {"SELECT CONVERT(datetime, '20190305')", QDateTime(QDate(2019, 3, 5), QTime(0, 0))},
        {"SELECT CAST('20190305 14:07' AS datetime)", QDateTime(QDate(2019, 3, 5), QTime(14, 7))},
        {"SELECT CAST(GETDATE() AS date)", QDateTime(QDate(2019, 3, 5), QTime(0, 0))},
        {"SELECT CONVERT(bit, 5)", 1LL},
        {"SELECT CONVERT(varchar(10), NULL)", QVariant()},
    };
    // Each mismatch reports its SQL and the loop goes on to the other cases.
    for (const auto& c : casos) EXPECT_EQ(valor(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
}

TEST_F(FuncoesEColacao, NewIdDaUmIdentificadorNovoACadaLinha)
{
    // Upper-case hexadecimal in 8-4-4-4-12 groups, 36 characters in all.
    const QRegularExpression forma(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_qs);
    // Each row and each column calls NEWID on its own, which lets the test see two rows get
    // different values.
    const auto r = linhas(u"SELECT NEWID(), RIGHT(NEWID(), 30) UNION ALL SELECT NEWID(), ''"_qs);
    ASSERT_EQ(r.size(), 2u);
    // Only the first value's form is checked; the second row's value only has to differ from it.
    EXPECT_TRUE(forma.match(r[0][0].toString()).hasMatch()) << qPrintable(r[0][0].toString());
    EXPECT_NE(r[0][0], r[1][0]);
    // RIGHT of a 36-character identifier with 30 keeps 30 characters.
    EXPECT_EQ(r[0][1].toString().size(), 30);
}

TEST_F(FuncoesEColacao, ErrosDeConversao)
{
    const struct {
        const char* sql;
        const char* erro;
    } casos[] = {
        // SQL Server's message; the value it quotes is masked in every database error.
        {"SELECT CONVERT(int, 'abc')",
         "Conversion failed when converting the varchar value '****' to data type int."},
        {"SELECT CONVERT(datetime, '31/31/2019')",
         "Conversion failed when converting date and/or time from character string."},
        {"SELECT LEFT('abc', -1)", "Invalid length parameter passed to the left function."},
        {"SELECT CONVERT(banana, 1)", "Column, parameter, or variable: cannot find data type BANANA."},
    };
    // A case whose statement does not throw is reported as a failure; one that throws must carry
    // the exact message.
    for (const auto& c : casos) {
        try {
            valor(QString::fromUtf8(c.sql));
            ADD_FAILURE() << c.sql;
        } catch (const ErroBanco& e) {
            EXPECT_EQ(e.texto(), QString::fromUtf8(c.erro)) << c.sql;
        }
    }
}

TEST_F(FuncoesEColacao, ColacaoIgnoraCaixaEBrancosFinaisMasNaoAcentos)
{
    // COD is char(5), so 'X1' is stored blank-padded and compared under the collation.
    exec(QStringLiteral("CREATE TABLE T (NOME varchar(20), COD char(5))"));
    exec(QStringLiteral("INSERT INTO T VALUES ('abc', 'X1') INSERT INTO T VALUES ('Ábaco', 'X2') "
                        "INSERT INTO T VALUES ('abaco', 'x3') INSERT INTO T VALUES ('Zebra', 'X4') "
                        "INSERT INTO T VALUES ('abacate', 'X5')"));
    // Each WHERE fragment and the number of rows it must count.
    const struct {
        const char* onde;
        qlonglong quantos;
    } casos[] = {
        {"nome = 'ABC  '", 1}, {"nome = 'abc'", 1},     {"nome = ' abc'", 0}, {"nome = 'abaco'", 1},
        {"nome = 'ÁBACO'", 1}, {"nome > 'abacate'", 4}, {"cod = 'x1   '", 1}, {"nome IN ('ABC', 'ZEBRA')", 2},
    };
    for (const auto& c : casos)
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T WHERE ") + QString::fromUtf8(c.onde)),
                  QVariant(c.quantos))
            << c.onde;
    // Accented letters sort next to their base letter, not after z.
    const auto ordem = linhas(QStringLiteral("SELECT nome FROM T ORDER BY nome"));
    // Ábaco comes right after abaco because the accent only breaks the tie, and both still come
    // before abc.
    QStringList nomes;
    for (const auto& l : ordem) nomes << l[0].toString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("abacate"), QStringLiteral("abaco"), QStringLiteral("Ábaco"),
                                  QStringLiteral("abc"), QStringLiteral("Zebra")}));
}

// Whatever the operands are (literals, functions, concatenations), texts compare under the
// collation: SQLite alone would compare them byte by byte.
TEST_F(FuncoesEColacao, ColacaoEmQualquerOperando)
{
    // The rows differ in case, trailing blank and accent, and row 4 has a NULL UF.
    exec(QStringLiteral("CREATE TABLE C (CODIGO int NOT NULL, NOME varchar(20), UF char(2))"));
    exec(QStringLiteral(
        "INSERT INTO C VALUES (1, 'FULANO', 'sp') INSERT INTO C VALUES (2, 'Fulana', 'SP') "
        "INSERT INTO C VALUES (3, 'fulano ', 'rj') INSERT INTO C VALUES (4, 'Çiclano', NULL)"));
    // A predicate with no column is true or false for all four rows at once, giving 4 or 0.
    const struct {
        const char* onde;
        qlonglong quantos;
    } casos[] = {
        {"'a' = 'A'", 4},
        {"'Ç' = 'ç'", 4},
        {"'a' = 'á'", 0},
        {"'abc' = 'ABC   '", 4},
        {"'a' IN ('B', 'A')", 4},
        {"'a' < 'B'", 4},
        {"'á' < 'B'", 4},
        {"RTRIM(NOME) = 'fulano'", 2},
        {"LEFT(NOME, 3) = 'ful'", 3},
        {"UPPER(NOME) = 'çiclano'", 1},
        {"ISNULL(NOME, '') = 'fulana'", 1},
        {"ISNULL(UF, 'xx') = 'XX'", 1},
        {"NOME + '' = 'fulano'", 2},
        {"UF + NOME = 'spfulano'", 1},
        {"LEFT(NOME, 1) IN ('f')", 3},
        {"SUBSTRING(NOME, 2, 1) BETWEEN 'T' AND 'v'", 3},
        {"CODIGO = '1'", 1},
        {"UF = 'SP'", 2},
        {"UF IN ('sp', 'RJ')", 3},
    };
    for (const auto& c : casos)
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM C WHERE ") + QString::fromUtf8(c.onde)),
                  QVariant(c.quantos))
            << c.onde;

    // First column of every row as text, in the order the query returns them.
    const auto coluna = [&](const char* sql) {
        QStringList r;
        for (const auto& l : linhas(QString::fromUtf8(sql))) r << l[0].toString();
        return r;
    };
    // ORDER BY ignores case: A, b, C, d instead of the byte order that puts capitals first.
    EXPECT_EQ(coluna("SELECT 'b' UNION ALL SELECT 'A' UNION ALL SELECT 'C' UNION ALL SELECT 'd' ORDER BY 1"),
              (QStringList{u"A"_qs, u"b"_qs, u"C"_qs, u"d"_qs}));
    // FU, Fu and fu tie under the collation and keep CODIGO order; Çi goes last in descending
    // order because Ç sorts with C.
    EXPECT_EQ(coluna("SELECT LEFT(NOME, 2) AS P FROM C ORDER BY LEFT(NOME, 2) DESC, CODIGO"),
              (QStringList{u"FU"_qs, u"Fu"_qs, u"fu"_qs, u"Çi"_qs}));
    // Ç sorts with C, before the F names, so it is the minimum.
    EXPECT_EQ(coluna("SELECT MIN(NOME + '') FROM C"), QStringList{u"Çiclano"_qs});
    EXPECT_EQ(coluna("SELECT MAX(RTRIM(NOME)) FROM C"), QStringList{u"FULANO"_qs});
    // FULANO and the trimmed 'fulano' count as one value, leaving three distinct names.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM (SELECT DISTINCT RTRIM(NOME) AS N FROM C) T"_qs), QVariant(3LL));
    // Ful, FUL and ful form one group and Çic another: 2.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM (SELECT LEFT(NOME, 3) AS P FROM C GROUP BY LEFT(NOME, 3)) T"_qs),
              QVariant(2LL));
    // 'a' and 'A' merge, but 'á' stays apart because accents count.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM (SELECT 'a' AS X UNION SELECT 'A' UNION SELECT 'á') T"_qs),
              QVariant(2LL));
}

// LIKE as SQL Server has it: the collation's case folding beyond ASCII, sets and ranges, ESCAPE,
// trailing blanks of the value ignored and those of the pattern kept.
TEST_F(FuncoesEColacao, LikeDoSqlServer)
{
    // Each value, pattern and whether LIKE should match.
    const struct {
        const char* valor;
        const char* padrao;
        bool casa;
    } casos[] = {
        {"João da Silva", "joão%", true},
        {"JOÃO", "joão", true},
        {"Joao", "joão", false},
        {"pão de ló", "PÃO%", true},
        {"Pão francês", "%FRANCÊS%", true},
        {"JOSÉ", "_osé", true},
        {"5G", "[0-9]%", true},
        {"G5", "[0-9]%", false},
        {"G5", "[^0-9]%", true},
        {"5G", "[^0-9]%", false},
        {"50%", "50[%]", true},
        {"500", "50[%]", false},
        {"[abc", "[[]abc", true},
        {"a5G", "%[0-9]G", true},
        {"a5g", "%[0-9]G", true},
        {"aXG", "%[0-9]G", false},
        {"B", "[a-c]", true},
        {"d", "[a-c]", false},
        {"a_c", "a[_]c", true},
        {"abc", "a[_]c", false},
        {"abc  ", "abc", true},
        {"abc", "abc ", false},
        {"", "%", true},
        {"abc", "a%%c", true},
        {"abcbc", "%bc", true},
        {"abcbd", "%bc", false},
        {"[x", "[x", true},
    };
    // The value and pattern are pasted inside quotes, so none of them may contain a single quote.
    for (const auto& c : casos) {
        const QString sql = QStringLiteral("SELECT CASE WHEN '%1' LIKE '%2' THEN 1 ELSE 0 END")
                                .arg(QString::fromUtf8(c.valor), QString::fromUtf8(c.padrao));
        EXPECT_EQ(valor(sql), QVariant(c.casa ? 1LL : 0LL)) << sql.toStdString();
    }
    // With ESCAPE '!', the "!%" stands for a literal percent sign, so '10%' matches and '100' does
    // not.
    EXPECT_EQ(valor(u"SELECT CASE WHEN '10%' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END"_qs), QVariant(1LL));
    EXPECT_EQ(valor(u"SELECT CASE WHEN '100' LIKE '10!%' ESCAPE '!' THEN 1 ELSE 0 END"_qs), QVariant(0LL));
    EXPECT_EQ(valor(u"SELECT CASE WHEN 'a' NOT LIKE 'A' THEN 1 ELSE 0 END"_qs), QVariant(0LL));
    // NULL LIKE gives unknown, so the CASE takes its ELSE branch.
    EXPECT_EQ(valor(u"SELECT CASE WHEN NULL LIKE 'A' THEN 1 ELSE 0 END"_qs), QVariant(0LL));
    // An escape of more than one character is an error; a statement that does not throw is a
    // failure.
    try {
        valor(u"SELECT CASE WHEN 'a' LIKE 'a' ESCAPE '!!' THEN 1 ELSE 0 END"_qs);
        ADD_FAILURE() << "escape of two letters";
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), u"The invalid escape character \"!!\" was specified in a LIKE predicate."_qs);
    }
}

// Columns the select list names with an expression have no name, as on SQL Server.
TEST_F(FuncoesEColacao, ColunasSemNome)
{
    exec(QStringLiteral("CREATE TABLE C (CODIGO int NOT NULL, NOME varchar(20))"));
    // The name is read from the cursor's column descriptions, which carry the name the select list
    // gives.
    const auto c = banco->consulta(
        u"SELECT CODIGO, C.NOME, @@TRANCOUNT, 'x', CAST(CODIGO AS varchar) AS TEXTO, COUNT(*) TOTAL, "
        u"UPPER(NOME) FROM C GROUP BY CODIGO, NOME"_qs,
        600);
    QStringList nomes;
    for (const auto& d : c->colunas()) nomes << d.nome;
    // A qualified column keeps its bare name and both alias forms are used, while the variable,
    // the literal and UPPER(...) have no name, which shows as an empty QString.
    EXPECT_EQ(nomes, (QStringList{u"CODIGO"_qs, u"NOME"_qs, QString(), QString(), u"TEXTO"_qs, u"TOTAL"_qs,
                                  QString()}));
}

TEST(Colacao, OrdemTotal)
{
    // Antisymmetric and consistent between the ASCII path and the general one.
    const QStringList textos = {QStringLiteral("a"),  QStringLiteral("A "), QStringLiteral("á"),
                                QStringLiteral("b"),  QStringLiteral("ab"), QStringLiteral("Ab"),
                                QStringLiteral("ãb"), QStringLiteral("_"),  QStringLiteral("")};
    // All 9 x 9 x 9 triples are checked, mixing texts that are plain ASCII with ones that carry
    // accents.
    for (const QString& x : textos)
        for (const QString& y : textos) {
            const QByteArray a = x.toUtf8(), b = y.toUtf8();
            // ComparaColacao takes UTF-8 bytes with their byte lengths, hence the toUtf8
            // conversions.
            const int xy = tsql::ComparaColacao(a.constData(), int(a.size()), b.constData(), int(b.size()));
            const int yx = tsql::ComparaColacao(b.constData(), int(b.size()), a.constData(), int(a.size()));
            // Swapping the arguments must negate the result exactly, zero for equal texts
            // included.
            EXPECT_EQ(xy, -yx) << x.toStdString() << " / " << y.toStdString();
            for (const QString& z : textos) {
                const QByteArray c = z.toUtf8();
                const int yz =
                    tsql::ComparaColacao(b.constData(), int(b.size()), c.constData(), int(c.size()));
                const int xz =
                    tsql::ComparaColacao(a.constData(), int(a.size()), c.constData(), int(c.size()));
                // Transitivity: if x sorts at or before y and y at or before z, then x must sort
                // at or before z.
                if (xy <= 0 && yz <= 0) {
                    EXPECT_LE(xz, 0) << x.toStdString() << y.toStdString() << z.toStdString();
                }
            }
        }
}

} // namespace
} // namespace pdv::teste
