// The registered functions keep T-SQL's meaning and text columns compare as Latin1_General_CI_AS.

#include "BaseTeste.h"

#include "data/embutido/FuncoesTsql.h"

namespace pdv::teste {
namespace {

class FuncoesEColacao : public BaseEmbutida {};

TEST_F(FuncoesEColacao, FuncoesComSemanticaDoTSql)
{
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
        {"SELECT CAST(GETDATE() AS date)", QDateTime(QDate(2019, 3, 5), QTime(0, 0))},
        {"SELECT CONVERT(bit, 5)", 1LL},
        {"SELECT CONVERT(varchar(10), NULL)", QVariant()},
    };
    for (const auto& c : casos) EXPECT_EQ(valor(QString::fromUtf8(c.sql)), c.esperado) << c.sql;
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
    exec(QStringLiteral("CREATE TABLE T (NOME varchar(20), COD char(5))"));
    exec(QStringLiteral("INSERT INTO T VALUES ('abc', 'X1') INSERT INTO T VALUES ('Ábaco', 'X2') "
                        "INSERT INTO T VALUES ('abaco', 'x3') INSERT INTO T VALUES ('Zebra', 'X4') "
                        "INSERT INTO T VALUES ('abacate', 'X5')"));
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
    QStringList nomes;
    for (const auto& l : ordem) nomes << l[0].toString();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("abacate"), QStringLiteral("abaco"), QStringLiteral("Ábaco"),
                                  QStringLiteral("abc"), QStringLiteral("Zebra")}));
}

TEST(Colacao, OrdemTotal)
{
    // Antisymmetric and consistent between the ASCII path and the general one.
    const QStringList textos = {QStringLiteral("a"),  QStringLiteral("A "), QStringLiteral("á"),
                                QStringLiteral("b"),  QStringLiteral("ab"), QStringLiteral("Ab"),
                                QStringLiteral("ãb"), QStringLiteral("_"),  QStringLiteral("")};
    for (const QString& x : textos)
        for (const QString& y : textos) {
            const QByteArray a = x.toUtf8(), b = y.toUtf8();
            const int xy =
                embutido::ComparaColacao(a.constData(), int(a.size()), b.constData(), int(b.size()));
            const int yx =
                embutido::ComparaColacao(b.constData(), int(b.size()), a.constData(), int(a.size()));
            EXPECT_EQ(xy, -yx) << x.toStdString() << " / " << y.toStdString();
            for (const QString& z : textos) {
                const QByteArray c = z.toUtf8();
                const int yz =
                    embutido::ComparaColacao(b.constData(), int(b.size()), c.constData(), int(c.size()));
                const int xz =
                    embutido::ComparaColacao(a.constData(), int(a.size()), c.constData(), int(c.size()));
                if (xy <= 0 && yz <= 0) {
                    EXPECT_LE(xz, 0) << x.toStdString() << y.toStdString() << z.toStdString();
                }
            }
        }
}

} // namespace
} // namespace pdv::teste
