// Each rewrite step alone on statements, as one table: the T-SQL it takes and the SQLite text it
// leaves. What a step refuses, and what a table of texts cannot show, follows it.
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoAritmeticaData.h"
#include "data/embutido/tsql/passos/PassoCast.h"
#include "data/embutido/tsql/passos/PassoClausulasIgnoradas.h"
#include "data/embutido/tsql/passos/PassoConcatenacao.h"
#include "data/embutido/tsql/passos/PassoConvert.h"
#include "data/embutido/tsql/passos/PassoDataLiteral.h"
#include "data/embutido/tsql/passos/PassoDivisao.h"
#include "data/embutido/tsql/passos/PassoFuncaoEscalar.h"
#include "data/embutido/tsql/passos/PassoGetDate.h"
#include "data/embutido/tsql/passos/PassoIsNull.h"
#include "data/embutido/tsql/passos/PassoLikePrefixo.h"
#include "data/embutido/tsql/passos/PassoNomesDeFuncao.h"
#include "data/embutido/tsql/passos/PassoPrefixoDbo.h"
#include "data/embutido/tsql/passos/PassoSetOpcoes.h"
#include "data/embutido/tsql/passos/PassoTop.h"
#include "data/embutido/tsql/passos/PassoTruncate.h"
#include "data/embutido/tsql/passos/PassoUpdateFrom.h"

#include <vector>

namespace pdv::teste {
namespace {

// One row of the table: a step's name, the function that runs that step alone on a text against a
// catalog, and the translations it must give. Holding the function as a pointer lets one loop
// cover every step, whatever its type.
struct CasosDoPasso {
    // Printed with the input when a case fails, to show which step gave the wrong text.
    const char* passo;
    // Filled with aplica instances for each step. It takes the T-SQL text and the catalog and
    // returns the SQLite text, so catalog column types can change the result.
    QString (*aplica)(const QString&, const tsql::Catalogo&);
    // Pairs of input and expected output, held in a vector because each step has a different
    // number of cases.
    std::vector<CasoTraducao> casos;
};

// Date arithmetic is found through column types and GETDATE(). data + n and n + data both become
// PDV_SOMADATA(date, n), a subtraction negates the amount as -(n), and a chain nests from the
// left, so GETDATE() + 1 + 1 is wrapped twice. The date part of DATEADD, DATEDIFF and DATEPART
// becomes a quoted lower-case string, so MM gives 'mm'. CAST(x AS type) becomes
// PDV_CONVERT('TYPE', x), with the type in upper case and a space after each comma: numeric(9,2)
// gives 'NUMERIC(9, 2)'. Nested casts convert inside out, and a subquery passes whole.
TEST(PassosDeTraducao, CadaPassoSozinho)
{
    // ESTOQUE: CODIGO NUMERIC(6), NOME VARCHAR(40), VENDA NUMERIC(9,2), DATA DATETIME; CLIENTE: CODIGO INT.
    const auto catalogo = catalogoExemplo();
    // Concatenation turns + into || when either side is text. That means a VARCHAR column such as
    // nome, a string literal, or a call that gives text: RTRIM, UPPER, COALESCE over text, a
    // conversion to VARCHAR, or a CASE of strings. LEN(nome) + 1 and codigo + venda stay
    // arithmetic. When a string meets a number, the string is converted to the number's type
    // instead: '5' + 1 converts to INT and 1.5 + nome to FLOAT. The ignored-clause step drops
    // storage, lock, collation and encryption options, but keeps the same words used as names or
    // inside strings.
    const CasosDoPasso passos[] = {
        {"PassoAritmeticaData",
         aplica<tsql::PassoAritmeticaData>,
         {
             {"SELECT DATEADD(day, 1, data) FROM estoque", "SELECT DATEADD('day', 1, data) FROM estoque"},
             {"SELECT DATEDIFF(MM, data, GETDATE()) FROM estoque",
              "SELECT DATEDIFF('mm', data, GETDATE()) FROM estoque"},
             {"SELECT DATEPART(dw, data) FROM estoque", "SELECT DATEPART('dw', data) FROM estoque"},
             {"SELECT GETDATE() + 1", "SELECT PDV_SOMADATA(GETDATE(), 1)"},
             {"SELECT data - 30 FROM estoque", "SELECT PDV_SOMADATA(data, -(30)) FROM estoque"},
             {"SELECT 2 + e.data FROM estoque e", "SELECT PDV_SOMADATA(e.data, 2) FROM estoque e"},
             {"SELECT GETDATE() + 1 + 1", "SELECT PDV_SOMADATA(PDV_SOMADATA(GETDATE(), 1), 1)"},
             // Not a date: left alone.
             {"SELECT venda + 1 FROM estoque", "SELECT venda + 1 FROM estoque"},
             {"SELECT nome + 'x' FROM estoque", "SELECT nome + 'x' FROM estoque"},
             {"SELECT a FROM estoque WHERE data > GETDATE() - 7",
              "SELECT a FROM estoque WHERE data > PDV_SOMADATA(GETDATE(), -(7))"},
         }},
        {"PassoCast",
         aplica<tsql::PassoCast>,
         {
             {"SELECT CAST(a AS int) FROM t", "SELECT PDV_CONVERT('INT', a) FROM t"},
             {"SELECT CAST(a + b AS numeric(9,2))", "SELECT PDV_CONVERT('NUMERIC(9, 2)', a + b)"},
             {"SELECT CAST(CAST(a AS int) AS varchar(5))",
              "SELECT PDV_CONVERT('VARCHAR(5)', PDV_CONVERT('INT', a))"},
             {"SELECT CAST((SELECT MAX(a) FROM t) AS int)",
              "SELECT PDV_CONVERT('INT', (SELECT MAX(a) FROM t))"},
         }},
        {"PassoClausulasIgnoradas",
         aplica<tsql::PassoClausulasIgnoradas>,
         {
             {"CREATE TABLE t (a int) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]", "CREATE TABLE t(a int)"},
             {"CREATE NONCLUSTERED INDEX i ON t (a) ON [PRIMARY]", "CREATE INDEX i ON t(a)"},
             {"CREATE CLUSTERED INDEX i ON t (a) WITH (PAD_INDEX = OFF, FILLFACTOR = 90)",
              "CREATE INDEX i ON t(a)"},
             {"SELECT a COLLATE Latin1_General_CI_AS FROM t", "SELECT a FROM t"},
             {"SELECT * FROM t WITH (NOLOCK) WHERE a = 1", "SELECT * FROM t WHERE a = 1"},
             {"SELECT * FROM t (NOLOCK) JOIN u (nolock) ON t.a = u.a", "SELECT * FROM t JOIN u ON t.a = u.a"},
             {"SELECT * FROM t JOIN u ON primary.a = u.a", "SELECT * FROM t JOIN u ON primary.a = u.a"},
             {"SELECT 'ON [PRIMARY]', [CLUSTERED] FROM t", "SELECT 'ON [PRIMARY]', \"CLUSTERED\" FROM t"},
             {"CREATE PROCEDURE p WITH ENCRYPTION AS SELECT 1", "CREATE PROCEDURE p AS SELECT 1"},
         }},
        {"PassoConcatenacao",
         aplica<tsql::PassoConcatenacao>,
         {
             {"SELECT nome + 'x' FROM estoque", "SELECT nome || 'x' FROM estoque"},
             {"SELECT codigo + 1 FROM estoque", "SELECT codigo + 1 FROM estoque"},
             {"SELECT codigo + venda FROM estoque", "SELECT codigo + venda FROM estoque"},
             {"SELECT e.nome + c.uf FROM estoque e JOIN cliente c ON c.codigo = e.codigo",
              "SELECT e.nome || c.uf FROM estoque e JOIN cliente c ON c.codigo = e.codigo"},
             {"SELECT 'a' + 'b' + 'c'", "SELECT 'a' || 'b' || 'c'"},
             {"SELECT '(' + RTRIM(nome) + ')' + x FROM estoque",
              "SELECT '(' || RTRIM(nome) || ')' || x FROM estoque"},
             {"SELECT LEN(nome) + 1, UPPER(x) + y FROM estoque",
              "SELECT LEN(nome) + 1, UPPER(x) || y FROM estoque"},
             {"SELECT PDV_CONVERT('VARCHAR(5)', codigo) + '-' FROM estoque",
              "SELECT PDV_CONVERT('VARCHAR(5)', codigo) || '-' FROM estoque"},
             {"SELECT COALESCE(nome, '') + x FROM estoque", "SELECT COALESCE(nome, '') || x FROM estoque"},
             {"SELECT (nome + 'a') + x FROM estoque", "SELECT (nome || 'a') || x FROM estoque"},
             // A text added to a number becomes that number first.
             {"SELECT '5' + 1", "SELECT PDV_CONVERT('INT', '5') + 1"},
             {"SELECT 1.5 + nome FROM estoque", "SELECT 1.5 + PDV_CONVERT('FLOAT', nome) FROM estoque"},
             {"SELECT a + b FROM desconhecida", "SELECT a + b FROM desconhecida"},
             {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END + nome FROM estoque",
              "SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END || nome FROM estoque"},
             {"SELECT a FROM t WHERE b = +1", "SELECT a FROM t WHERE b = +1"},
         }},
        {"PassoConvert",
         aplica<tsql::PassoConvert>,
         {
             {"SELECT CONVERT(varchar(10), a) FROM t", "SELECT PDV_CONVERT('VARCHAR(10)', a) FROM t"},
             {"SELECT CONVERT(VARCHAR, data, 103)", "SELECT PDV_CONVERT('VARCHAR', data, 103)"},
             {"SELECT CONVERT( NUMERIC( 9 , 2 ), CONVERT(int, a))",
              "SELECT PDV_CONVERT('NUMERIC(9, 2)', PDV_CONVERT('INT', a))"},
             {"SELECT CONVERT(datetime, '05/03/2019', 103)",
              "SELECT PDV_CONVERT('DATETIME', '05/03/2019', 103)"},
         }},
        {"PassoDataLiteral",
         aplica<tsql::PassoDataLiteral>,
         {
             {"SELECT * FROM t WHERE d >= '03/05/2019'", "SELECT * FROM t WHERE d >= '2019-03-05T00:00:00'"},
             {"SELECT '03/05/2019 23:59:59'", "SELECT '2019-03-05T23:59:59'"},
             {"SELECT '3/5/2019 8:05'", "SELECT '2019-03-05T08:05:00'"},
             {"SELECT '2019-03-05 08:05:01.5'", "SELECT '2019-03-05T08:05:01.500'"},
             {"SELECT '13/05/2019', '02/30/2019'", "SELECT '13/05/2019', '02/30/2019'"},
             {"SELECT 'x 03/05/2019', '2019-03-05'", "SELECT 'x 03/05/2019', '2019-03-05'"},
         }},
        {"PassoDivisao",
         aplica<tsql::PassoDivisao>,
         {
             // Integers on both sides: SQL Server divides integers.
             {"SELECT c.codigo / 2 FROM cliente c", "SELECT c.codigo / 2 FROM cliente c"},
             {"SELECT COUNT(*) / 2 FROM cliente", "SELECT COUNT(*) / 2 FROM cliente"},
             {"SELECT 7 / 2", "SELECT 7 / 2"},
             // A decimal (NUMERIC, even with scale 0), a decimal literal or an unknown side: real division.
             {"SELECT venda / 100 FROM estoque", "SELECT venda / CAST(100 AS REAL) FROM estoque"},
             {"SELECT codigo / 2 FROM estoque", "SELECT codigo / CAST(2 AS REAL) FROM estoque"},
             {"SELECT 7 / 2.0", "SELECT 7 / CAST(2.0 AS REAL)"},
             {"SELECT (venda - 1) / (venda + 1) FROM estoque",
              "SELECT (venda - 1) / CAST(PDV_DIVISOR((venda + 1)) AS REAL) FROM estoque"},
             {"SELECT venda * 2 / 4 FROM estoque", "SELECT venda * 2 / CAST(4 AS REAL) FROM estoque"},
             {"SELECT x / y FROM desconhecida", "SELECT x / CAST(PDV_DIVISOR(y) AS REAL) FROM desconhecida"},
             {"SELECT ROUND(venda / 3, 2) FROM estoque",
              "SELECT ROUND(venda / CAST(3 AS REAL), 2) FROM estoque"},
         }},
        {"PassoFuncaoEscalar",
         aplica<tsql::PassoFuncaoEscalar>,
         {
             {"SELECT fn_dobro(codigo) + 1 FROM estoque",
              "SELECT PDV_CONVERT('NUMERIC(9, 2)', PDV_FUNCAO('fn_dobro', codigo)) + 1 FROM estoque"},
             {"SELECT FN_DOBRO(fn_dobro(1))",
              "SELECT PDV_CONVERT('NUMERIC(9, 2)', PDV_FUNCAO('fn_dobro', PDV_CONVERT('NUMERIC(9, 2)', "
              "PDV_FUNCAO('fn_dobro', 1))))"},
             // Procedures, built-in functions and unknown names stay as written.
             {"SELECT usp_existe(1), LEN(nome), nada(2) FROM estoque",
              "SELECT usp_existe(1), LEN(nome), nada(2) FROM estoque"},
         }},
        {"PassoGetDate",
         aplica<tsql::PassoGetDate>,
         {
             {"SELECT getdate()", "SELECT GETDATE()"},
             {"SELECT CURRENT_TIMESTAMP, SYSDATETIME()", "SELECT GETDATE(), GETDATE()"},
             {"SELECT getdate FROM t", "SELECT getdate FROM t"},
             {"SELECT 'getdate()'", "SELECT 'getdate()'"},
         }},
        {"PassoIsNull",
         aplica<tsql::PassoIsNull>,
         {
             {"SELECT ISNULL(a, 0) FROM t", "SELECT COALESCE(a, 0) FROM t"},
             {"SELECT isnull(isnull(a, b), '')", "SELECT COALESCE(COALESCE(a, b), '')"},
             {"SELECT a FROM t WHERE a IS NULL", "SELECT a FROM t WHERE a IS NULL"},
             {"SELECT [ISNULL] FROM t", "SELECT \"ISNULL\" FROM t"},
         }},
        {"PassoLikePrefixo",
         aplica<tsql::PassoLikePrefixo>,
         {
             // The bounds are the prefix's keys under the collation: folded, without accents.
             {"SELECT * FROM estoque WHERE nome LIKE 'ARR%' ORDER BY nome",
              "SELECT * FROM estoque WHERE (nome LIKE 'ARR%' AND nome >= 'arr' AND nome < 'ars') ORDER BY "
              "nome"},
             {"SELECT * FROM estoque e WHERE e.nome LIKE 'a b%c'",
              "SELECT * FROM estoque e WHERE (e.nome LIKE 'a b%c' AND e.nome >= 'a b' AND e.nome < 'a c')"},
             // A last "z" or "9" has a successor too.
             {"SELECT * FROM estoque WHERE nome LIKE 'AZ%'",
              "SELECT * FROM estoque WHERE (nome LIKE 'AZ%' AND nome >= 'az' AND nome < 'a{')"},
             {"SELECT * FROM estoque WHERE nome LIKE 'AB PRODUTO 19%'",
              "SELECT * FROM estoque WHERE (nome LIKE 'AB PRODUTO 19%' AND nome >= 'ab produto 19' AND nome "
              "< 'ab produto 1:')"},
             {"SELECT * FROM estoque WHERE nome LIKE 'pão%'",
              "SELECT * FROM estoque WHERE (nome LIKE 'pão%' AND nome >= 'pao' AND nome < 'pap')"},
             {"SELECT * FROM estoque WHERE nome LIKE 'AÇÚ%'",
              "SELECT * FROM estoque WHERE (nome LIKE 'AÇÚ%' AND nome >= 'acu' AND nome < 'acv')"},
             // The fixed start before any wildcard; trailing blanks do not count.
             {"SELECT * FROM estoque WHERE nome LIKE 'A_R%'",
              "SELECT * FROM estoque WHERE (nome LIKE 'A_R%' AND nome >= 'a' AND nome < 'b')"},
             {"SELECT * FROM estoque WHERE nome LIKE 'AB [0-9]%'",
              "SELECT * FROM estoque WHERE (nome LIKE 'AB [0-9]%' AND nome >= 'ab' AND nome < 'ac')"},
             {"SELECT * FROM estoque WHERE nome LIKE 'ARROZ'",
              "SELECT * FROM estoque WHERE (nome LIKE 'ARROZ' AND nome >= 'arroz' AND nome < 'arro{')"},
             // Left alone: a number column, no fixed start, NOT LIKE, ESCAPE, unknown tables.
             {"SELECT * FROM estoque WHERE codigo LIKE '12%'",
              "SELECT * FROM estoque WHERE codigo LIKE '12%'"},
             {"SELECT * FROM estoque WHERE nome LIKE '%ARR%'",
              "SELECT * FROM estoque WHERE nome LIKE '%ARR%'"},
             {"SELECT * FROM estoque WHERE nome LIKE '[A]%'", "SELECT * FROM estoque WHERE nome LIKE '[A]%'"},
             {"SELECT * FROM estoque WHERE nome LIKE ' %'", "SELECT * FROM estoque WHERE nome LIKE ' %'"},
             {"SELECT * FROM estoque WHERE nome NOT LIKE 'A%'",
              "SELECT * FROM estoque WHERE nome NOT LIKE 'A%'"},
             {"SELECT * FROM estoque WHERE nome LIKE 'A!%%' ESCAPE '!'",
              "SELECT * FROM estoque WHERE nome LIKE 'A!%%' ESCAPE '!'"},
             {"SELECT * FROM desconhecida WHERE nome LIKE 'A%'",
              "SELECT * FROM desconhecida WHERE nome LIKE 'A%'"},
         }},
        {"PassoNomesDeFuncao",
         aplica<tsql::PassoNomesDeFuncao>,
         {
             {"SELECT LEFT(nome, 2), right(nome, 1) FROM t",
              "SELECT \"LEFT\"(nome, 2), \"RIGHT\"(nome, 1) FROM t"},
             {"SELECT * FROM t LEFT JOIN u ON 1 = 1 RIGHT OUTER JOIN v ON 1 = 1",
              "SELECT * FROM t LEFT JOIN u ON 1 = 1 RIGHT OUTER JOIN v ON 1 = 1"},
         }},
        {"PassoPrefixoDbo",
         aplica<tsql::PassoPrefixoDbo>,
         {
             {"SELECT * FROM dbo.estoque", "SELECT * FROM estoque"},
             {"SELECT * FROM [dbo].[ESTOQUE] e JOIN DBO.cliente c ON 1 = 1",
              "SELECT * FROM \"ESTOQUE\" e JOIN cliente c ON 1 = 1"},
             {"CREATE INDEX i ON [dbo] . [T] (a)", "CREATE INDEX i ON \"T\"(a)"},
             {"SELECT x.dbo FROM x", "SELECT x.dbo FROM x"},
             {"SELECT 'dbo.t' FROM t", "SELECT 'dbo.t' FROM t"},
         }},
        {"PassoSetOpcoes",
         aplica<tsql::PassoSetOpcoes>,
         {
             {"SET NOCOUNT ON", ""},
             {"SET ANSI_NULLS ON", ""},
             {"SET DATEFORMAT dmy", ""},
             {"SET @a = 1", "SET @a = 1"},
         }},
        {"PassoTop",
         aplica<tsql::PassoTop>,
         {
             {"SELECT TOP 10 a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a LIMIT 10"},
             {"SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT a FROM t LIMIT (5)"},
             {"SELECT a FROM t WHERE b = (SELECT TOP 1 c FROM u ORDER BY c DESC) AND d = 1",
              "SELECT a FROM t WHERE b = (SELECT c FROM u ORDER BY c DESC LIMIT 1) AND d = 1"},
             {"SELECT TOP 1 a FROM (SELECT TOP 3 a FROM t) x",
              "SELECT a FROM (SELECT a FROM t LIMIT 3) x LIMIT 1"},
             {"SELECT top 2 * FROM t", "SELECT * FROM t LIMIT 2"},
             {"SELECT a AS [TOP] FROM t", "SELECT a AS \"TOP\" FROM t"},
         }},
        {"PassoTruncate",
         aplica<tsql::PassoTruncate>,
         {
             {"TRUNCATE TABLE dbo.estoque",
              "DELETE FROM \"ESTOQUE\"\nUPDATE pdvcat_identidade SET atual = NULL WHERE tabela = 'ESTOQUE'"},
             {"SELECT 1", "SELECT 1"},
         }},
        {"PassoUpdateFrom",
         aplica<tsql::PassoUpdateFrom>,
         {
             {"UPDATE t SET a = 1 WHERE b = 2", "UPDATE \"t\" SET a = 1 WHERE b = 2"},
             {"UPDATE t SET t.a = 1, t.b = c", "UPDATE \"t\" SET a = 1, b = c"},
             {"UPDATE e SET e.venda = p.valor FROM estoque e INNER JOIN preco p ON p.cod = e.codigo WHERE "
              "p.valor "
              "> 0",
              "UPDATE \"estoque\" AS \"e\" SET venda = p.valor FROM preco p WHERE (p.cod = e.codigo) AND "
              "(p.valor "
              "> 0)"},
             {"UPDATE estoque SET venda = p.valor FROM estoque JOIN preco p ON p.cod = estoque.codigo",
              "UPDATE \"estoque\" SET venda = p.valor FROM preco p WHERE p.cod = estoque.codigo"},
             {"UPDATE e SET venda = 0 FROM preco p JOIN estoque e ON p.cod = e.codigo JOIN grupo g ON g.c = "
              "p.g",
              "UPDATE \"estoque\" AS \"e\" SET venda = 0 FROM preco p JOIN grupo g ON g.c = p.g WHERE p.cod "
              "= "
              "e.codigo"},
             {"UPDATE estoque SET venda = p.valor FROM preco p WHERE p.cod = estoque.codigo",
              "UPDATE \"estoque\" SET venda = p.valor FROM preco p WHERE p.cod = estoque.codigo"},
             {"UPDATE t SET a = (SELECT b FROM u WHERE u.c = t.c)",
              "UPDATE \"t\" SET a = (SELECT b FROM u WHERE u.c = t.c)"},
         }},
    };
    // Division stays integer only when both sides are known integers, such as cliente.codigo INT,
    // COUNT(*) or integer literals. Otherwise the divisor is cast to REAL, and a divisor that is
    // not a plain literal is also wrapped in PDV_DIVISOR, as in x / y on an unknown table. A
    // scalar function from the catalog becomes PDV_FUNCAO with its stored lower-case name, wrapped
    // in a conversion to its return type, with inner calls rewritten first. Each case is checked
    // and tagged with the step's name, so one failure does not hide the others.
    for (const auto& p : passos)
        for (const auto& c : p.casos)
            EXPECT_EQ(p.aplica(QString::fromUtf8(c.tsql), catalogo), QString::fromUtf8(c.sqlite))
                << p.passo << ": " << c.tsql;
}

// CAST without AS between the value and the type must throw ErroBanco.
TEST(PassoCast, SemAsEhErro)
{
    const auto catalogo = catalogoExemplo();
    EXPECT_THROW(aplica<tsql::PassoCast>(QStringLiteral("SELECT CAST(a int)"), catalogo), ErroBanco);
}

// CONVERT(type, value) and CONVERT(type, value, style) become PDV_CONVERT with the type quoted in
// upper case and the style kept last. A call therefore needs two or three arguments and a closing
// parenthesis.
TEST(PassoConvert, SemTipoOuComArgumentosDemaisEhErro)
{
    const auto catalogo = catalogoExemplo();
    // One argument, four arguments and a missing closing parenthesis must each throw ErroBanco.
    for (const char* sql : {"SELECT CONVERT(a)", "SELECT CONVERT(int, a, 1, 2)", "SELECT CONVERT(int, a"})
        EXPECT_THROW(aplica<tsql::PassoConvert>(QString::fromUtf8(sql), catalogo), ErroBanco) << sql;
}

// Date literals are read with the month first and written in ISO form with a T before the time. An
// hour without seconds gains zero seconds, and a one-digit fraction is padded to three digits. An
// impossible month or day, text around the date, and an ISO date without a time are all kept as
// written.
TEST(PassoDataLiteral, LiteralComEstiloNaoEhRelido)
{
    // CONVERT(datetime, x, 103) reads x as dd/mm/yyyy: the date step must leave it alone.
    const auto catalogo = catalogoExemplo();
    // Runs the full translator, so the date step sees the literal in its place inside the CONVERT
    // call.
    tsql::Tradutor tradutor(catalogo);
    const auto sql =
        tradutor.traduzLote(QStringLiteral("SELECT CONVERT(datetime, '05/03/2019', 103), '05/03/2019'"));
    // The batch holds one statement, so one SQLite text is expected.
    ASSERT_EQ(sql.size(), 1);
    // The styled literal stays as written, while the bare one, read month first, is rewritten to
    // ISO form. The full pipeline also gives each column an empty alias and adds a COLLATE clause
    // to the bare text value.
    EXPECT_EQ(sql[0], QStringLiteral(
                          "SELECT PDV_CONVERT('DATETIME', '05/03/2019', 103) AS \"\", '2019-05-03T00:00:00' "
                          "COLLATE PDV_CI AS \"\""));
}

// The expected text shows the step still completes its rewrite on broken input. The spaces before
// each closing parenthesis are gone, and 2 is cast to REAL.
TEST(PassoDivisao, TextoDesequilibradoTermina)
{
    const auto catalogo = catalogoExemplo();
    // Unbalanced text found by fuzzing once made the walk over the dividend endless.
    EXPECT_EQ(aplica<tsql::PassoDivisao>(u"SELECT a ) * ) / 2"_qs, catalogo),
              u"SELECT a) *) / CAST(2 AS REAL)"_qs);
}

// Fixture for the LIKE checks that run statements and read query plans from a database through
// BaseEmbutida.
class LikePrefixoNoBanco : public BaseEmbutida {};

// This test checks results, not text. A LIKE with a prefix must count the same rows as a plain
// case-insensitive prefix compare, and its plan must use an index, for accented prefixes too.
TEST_F(LikePrefixoNoBanco, MesmoResultadoQueOLikeEUsaOIndice)
{
    exec(QStringLiteral("CREATE TABLE P (CODIGO int NOT NULL, NOME varchar(40))"));
    // IX_P_NOME is the index the plan checks at the end expect to see.
    exec(QStringLiteral("CREATE INDEX IX_P_NOME ON P (NOME)"));
    // Next to the names near the ARR, AZ and LEITE 9 bounds are accented and unaccented pairs: PÃO
    // and PAO, açúcar and ACUCAR, Éclair and eclair. These check that folded bounds still leave
    // the accent check to LIKE. The bounds for pão are pao and pap, as in the table above, and PAO
    // falls between them yet must not be counted.
    const char* nomes[] = {"arroz",
                           "ARROZ INTEGRAL",
                           "Arrozal",
                           "arr",
                           "ars",
                           "ARQ",
                           "feijão",
                           "arroz  ",
                           "ÁRROZ",
                           "AZEITE",
                           "azul",
                           "AZ",
                           "az{",
                           "AZZ",
                           "B",
                           "LEITE 1L",
                           "LEITE 9",
                           "LEITE 90",
                           "LEITE 9Z",
                           "LEITE :",
                           "PÃO DE AÇÚCAR",
                           "pão francês",
                           "PAO",
                           "Pão 99",
                           "paz",
                           "açúcar",
                           "ACUCAR",
                           "Éclair",
                           "eclair",
                           "ÉCLAIR 2"};
    int i = 0;
    // Rows get codes 1 to 30 in list order. None of the names holds a quote, so pasting them into
    // the INSERT text stays valid SQL.
    for (const char* n : nomes)
        exec(QStringLiteral("INSERT INTO P VALUES (%1, '%2')").arg(++i).arg(QString::fromUtf8(n)));
    // The same counts as a character-by-character comparison that folds case and keeps accents,
    // for prefixes in any case, accented, and ending in "z" and "9".
    for (const char* prefixo : {"ARRO", "arr", "az", "AZ", "Az", "azz", "LEITE 9", "leite 9z", "pão", "PÃO",
                                "pao", "PÃO 9", "pão d", "açú", "AÇÚCAR", "É", "é", "e"}) {
        // Read as UTF-8 because several prefixes carry accents.
        const QString p = QString::fromUtf8(prefixo);
        int esperado = 0;
        // For example, pão counts PÃO DE AÇÚCAR, pão francês and Pão 99, giving 3, while pao
        // counts only PAO. É counts Éclair and ÉCLAIR 2 but not eclair.
        for (const char* n : nomes)
            if (QString::fromUtf8(n).startsWith(p, Qt::CaseInsensitive)) ++esperado;
        // Each prefix is pasted into the pattern followed by %. None holds a quote or a wildcard,
        // so the pattern's fixed start is exactly the prefix.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM P WHERE nome LIKE '%1%'").arg(p)),
                  QVariant(qlonglong(esperado)))
            << prefixo;
    }
    // One plain prefix, one accented in lower case and one accented capital. Each must reach the
    // index even though its bounds are folded.
    for (const char* prefixo : {"ARR", "pão", "É"}) {
        const auto plano =
            linhas(QStringLiteral("EXPLAIN QUERY PLAN SELECT codigo FROM P WHERE nome LIKE '%1%'")
                       .arg(QString::fromUtf8(prefixo)));
        // back() on an empty plan is undefined, so this must stop the test rather than only record
        // a failure.
        ASSERT_FALSE(plano.empty());
        // SQLite's EXPLAIN QUERY PLAN puts USING INDEX in the detail column of a step that
        // searches through an index. The detail is read from the last column of the last row.
        EXPECT_TRUE(plano.back().last().toString().contains(QStringLiteral("USING INDEX")))
            << prefixo << ": " << plano.back().last().toString().toStdString();
    }
}

// TOP needs a plain count. PERCENT and a column name both throw ErroBanco.
TEST(PassoTop, PercentNaoEhSuportado)
{
    const auto catalogo = catalogoExemplo();
    EXPECT_THROW(aplica<tsql::PassoTop>(QStringLiteral("SELECT TOP 10 PERCENT a FROM t"), catalogo),
                 ErroBanco);
    EXPECT_THROW(aplica<tsql::PassoTop>(QStringLiteral("SELECT TOP a FROM t"), catalogo), ErroBanco);
}

// TRUNCATE resolves its table through the catalog, so a name the catalog lacks must throw
// ErroBanco.
TEST(PassoTruncate, TabelaInexistente)
{
    const auto catalogo = catalogoExemplo();
    EXPECT_THROW(aplica<tsql::PassoTruncate>(QStringLiteral("TRUNCATE TABLE nada"), catalogo), ErroBanco);
}

} // namespace
} // namespace pdv::teste
