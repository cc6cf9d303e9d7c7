// Batches with variables and control flow, and procedures run from their own text, each compared
// with the answer SQL Server documents for it.

#include "BaseTeste.h"

namespace pdv::teste {
namespace {

// Each test starts with ITEM holding three rows priced 10.50, 7 and 1.25. Many expected values
// below, such as the sum 18.75 or the two rows priced 5 or more, are worked from these prices.
class Procedural : public BaseEmbutida {
protected:
    void SetUp() override
    {
        BaseEmbutida::SetUp();
        exec(QStringLiteral(
            "CREATE TABLE ITEM (CODIGO int NOT NULL, NOME varchar(20) NULL, PRECO numeric(9,2) "
            "NULL, CONSTRAINT PK_ITEM PRIMARY KEY (CODIGO))"));
        // Three INSERTs in one batch, with no separator between them.
        exec(QStringLiteral(
            "INSERT INTO ITEM VALUES (1, 'arroz', 10.50) INSERT INTO ITEM VALUES (2, 'feijao', 7) "
            "INSERT INTO ITEM VALUES (3, 'sal', 1.25)"));
    }
    // The values of the batch's first row joined by "|", or the error it fails with.
    QString resultado(const QString& sql)
    {
        // Only the first row counts; later rows and later result sets are ignored. NULL prints as
        // NULL, so it differs from an empty text. A failing batch returns its error text after
        // "erro: " instead of failing the test, so expected errors are compared as strings.
        try {
            const auto r = linhas(sql);
            if (r.empty()) return QStringLiteral("(nenhuma linha)");
            QStringList valores;
            for (const QVariant& v : r[0]) valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            return valores.join(u'|');
        } catch (const ErroBanco& e) {
            return QStringLiteral("erro: ") + e.texto();
        }
    }
};

// One batch and the string that resultado or erro should give for it.
struct Caso {
    const char* lote;
    const char* esperado;
};

// Runs each case through roda and reports a mismatch together with the batch text, so one failing
// case does not hide the rest.
void confere(std::initializer_list<Caso> casos, const std::function<QString(const QString&)>& roda)
{
    for (const Caso& c : casos)
        EXPECT_EQ(roda(QString::fromUtf8(c.lote)), QString::fromUtf8(c.esperado)) << c.lote;
}

// In the WHILE case, the odd values of @i below 8 are added: 1, 3, 5 and 7 give 16. At @i = 8 the
// even test continues, and @i = 9 breaks before being added, so @i ends at 9.
TEST_F(Procedural, LotesComVariaveisEControleDeFluxo)
{
    // numeric(5,2) rounds 2.345 to 2.35, int truncates 2.9 to 2, varchar with no length keeps one
    // character, and char(5) pads 'ab' with three spaces. numeric(3,1) holds at most 99.9, so
    // 123.4 overflows. '12' + 1 converts to a number, but '12' + '1' joins the texts. TOP (@k - 1)
    // with @k = 2 takes one row in descending order, 'sal'. EXISTS finds 'SAL' against 'sal', so
    // text comparison ignores case.
    confere(
        {
            // WHILE with CONTINUE and BREAK: 1 + 3 + 5 + 7.
            {"DECLARE @i int = 0, @s int = 0 WHILE @i < 20 BEGIN SET @i = @i + 1 IF @i % 2 = 0 CONTINUE "
             "IF @i > 7 BREAK SET @s += @i END SELECT @s, @i",
             "16|9"},
            // ELSE belongs to the nearest IF.
            {"DECLARE @x int SET @x = 5 IF @x > 3 IF @x > 10 SELECT 'a' ELSE SELECT 'b' ELSE SELECT 'c'",
             "b"},
            {"DECLARE @x int IF @x IS NULL SELECT 'nulo' ELSE SELECT 'valor'", "nulo"},
            // A variable takes its declared type on every assignment.
            {"DECLARE @n numeric(5,2) = 2.345 SELECT @n", "2.35"},
            {"DECLARE @i int = 2.9 SELECT @i", "2"},
            {"DECLARE @c varchar(3) = 'abcdef' SELECT @c", "abc"},
            {"DECLARE @c varchar SET @c = 'xyz' SELECT @c", "x"},
            {"DECLARE @c char(5) = 'ab' SELECT @c + '|'", "ab   |"},
            {"DECLARE @t text SET @t = 'abcdef' SELECT @t, DATALENGTH(@t)", "abcdef|6"},
            {"DECLARE @n numeric(3,1) = 123.4",
             "erro: Arithmetic overflow error converting numeric to data type numeric."},
            {"DECLARE @t varchar(10) = '12' SELECT @t + 1", "13"},
            {"DECLARE @t varchar(10) = '12' SELECT @t + '1'", "121"},
            {"DECLARE @a int = 7, @b int = 2 SELECT @a / @b, @a % @b", "3|1"},
            // SELECT @v = ...: the last row wins; no row leaves the variable as it was.
            {"DECLARE @n varchar(20) SELECT @n = NOME FROM ITEM ORDER BY CODIGO SELECT @n", "sal"},
            {"DECLARE @n varchar(20) = 'antes' SELECT @n = NOME FROM ITEM WHERE CODIGO = 99 SELECT @n, "
             "@@ROWCOUNT",
             "antes|0"},
            {"DECLARE @s numeric(9,2), @q int SELECT @s = SUM(PRECO), @q = COUNT(*) FROM ITEM SELECT @s, @q",
             "18.75|3"},
            {"DECLARE @n varchar(20) SELECT TOP 1 @n = NOME FROM ITEM ORDER BY CODIGO SELECT @n", "arroz"},
            {"DECLARE @n varchar(20), @k int = 2 SELECT TOP (@k - 1) @n = NOME FROM ITEM ORDER BY CODIGO "
             "DESC "
             "SELECT @n",
             "sal"},
            {"DECLARE @p numeric(9,2) SET @p = (SELECT PRECO FROM ITEM WHERE CODIGO = 2) SELECT @p * 2",
             "14"},
            {"IF EXISTS (SELECT 1 FROM ITEM WHERE NOME = 'SAL') SELECT 'tem' ELSE SELECT 'não tem'", "tem"},
            {"UPDATE ITEM SET PRECO = PRECO + 1 WHERE CODIGO > 1 SELECT @@ROWCOUNT", "2"},
            {"SELECT @nada", "erro: Must declare the scalar variable \"@nada\"."},
            {"DECLARE @a int DECLARE @a int",
             "erro: The variable name '@a' has already been declared. Variable names must be unique within a "
             "query batch or stored procedure."},
            {"BREAK", "erro: Cannot use a BREAK statement outside the scope of a WHILE statement."},
            // RETURN ends the batch.
            {"DECLARE @x int = 1 IF @x = 1 RETURN SELECT 'depois'", "(nenhuma linha)"},
        },
        [&](const QString& sql) { return resultado(sql); });
}

// Error numbers follow SQL Server: 8134 for division by zero, 2627 for a duplicate key, and 50000
// for a RAISERROR with a text, whose %s and %d take the arguments in order. The duplicate INSERT
// of code 1 jumps to CATCH before 'não chega' is selected. ERROR_MESSAGE outside a CATCH is NULL.
TEST_F(Procedural, ErrosRaiserrorThrowETryCatch)
{
    // THROW accepts only numbers from 50000 up, so THROW 1 fails with its own range error instead
    // of raising 'baixo'.
    confere(
        {
            {"BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH SELECT ERROR_NUMBER(), ERROR_MESSAGE() END CATCH",
             "8134|Divide by zero error encountered."},
            {"BEGIN TRY INSERT INTO ITEM VALUES (1, 'outro', 1) SELECT 'não chega' END TRY BEGIN CATCH "
             "SELECT "
             "ERROR_NUMBER() END CATCH",
             "2627"},
            {"BEGIN TRY RAISERROR('Falta %s: %d', 16, 1, 'item', 7) END TRY BEGIN CATCH SELECT "
             "ERROR_MESSAGE(), ERROR_NUMBER() END CATCH",
             "Falta item: 7|50000"},
            {"BEGIN TRY THROW 50001, 'recusado', 1 END TRY BEGIN CATCH SELECT ERROR_NUMBER(), "
             "ERROR_MESSAGE() END CATCH",
             "50001|recusado"},
            {"SELECT ERROR_MESSAGE()", "NULL"},
            // Outside TRY: a RAISERROR from severity 11 is the batch's error; below, a message.
            {"RAISERROR('Código %d inválido', 16, 1, 42)", "erro: Código 42 inválido"},
            {"RAISERROR('só aviso', 10, 1) SELECT 'segue'", "segue"},
            {"THROW 50000, 'parou', 1", "erro: parou"},
            {"THROW 1, 'baixo', 1", "erro: Error number 1 in the THROW statement is outside the valid range. "
                                    "Specify an error number "
                                    "in the valid range of 50000 to 2147483647."},
            // THROW in a CATCH raises the caught error again.
            {"BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH THROW END CATCH",
             "erro: Divide by zero error encountered."},
        },
        [&](const QString& sql) { return resultado(sql); });
    // A refused statement ends itself only: the batch goes on, then reports it.
    EXPECT_EQ(
        erro(QStringLiteral("INSERT INTO ITEM VALUES (1, 'x', 1) INSERT INTO ITEM VALUES (9, 'nove', 9)")),
        QStringLiteral("Violation of PRIMARY KEY constraint 'PK_ITEM'. Cannot insert duplicate key in "
                       "object 'dbo.ITEM'."));
    // Row 9 exists, so the refused INSERT did not undo the statement after it.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = 9")),
              QVariant(QStringLiteral("nove")));
}

// p_soma sets @r to @a + @b and returns @a * 2. With 3 and the default @b = 10, @r is 13 and the
// return is 6. With @a = 2 and @b = 1 passed by name, they are 3 and 4. DEFAULT also takes 10,
// giving 11.
TEST_F(Procedural, ProcedimentosComParametrosSaidaERetorno)
{
    exec(QStringLiteral("CREATE PROCEDURE p_soma @a int, @b int = 10, @r int OUTPUT AS\n"
                        "BEGIN\n  SET @r = @a + @b\n  RETURN @a * 2\nEND"));
    // p_dobro passes 2.5 into p_soma's int parameters, which take 2 each, so @r and then @saida
    // are 4.
    exec(QStringLiteral("CREATE PROCEDURE dbo.p_dobro (@x numeric(5,1), @saida numeric(6,1) OUT) AS\n"
                        "BEGIN\n  DECLARE @r int\n  EXEC p_soma @x, @x, @r OUTPUT\n  SET @saida = @r\nEND"));
    // With the fixture's prices, a minimum of 5 keeps codes 1 and 2, 8 keeps only 1, and the
    // default 0 keeps all three. The first row is 1 each time.
    exec(QStringLiteral("CREATE PROCEDURE p_itens @minimo numeric(9,2) = 0 AS SELECT CODIGO FROM ITEM WHERE "
                        "PRECO >= @minimo ORDER BY CODIGO"));
    // Calls itself without end, so it reaches the 32-level nesting limit.
    exec(
        QStringLiteral("CREATE PROCEDURE p_infinito @n int AS BEGIN SET @n = @n + 1 EXEC p_infinito @n END"));
    confere(
        {
            {"DECLARE @r int, @ret int EXEC @ret = p_soma 3, @r = @r OUTPUT SELECT @r, @ret", "13|6"},
            {"DECLARE @r int, @ret int EXEC @ret = p_soma @b = 1, @a = 2, @r = @r OUT SELECT @r, @ret",
             "3|4"},
            {"DECLARE @r int EXEC p_soma 1, DEFAULT, @r OUTPUT SELECT @r", "11"},
            // Without OUTPUT the caller's variable keeps its value.
            {"DECLARE @r int = -1 EXEC p_soma 1, 2, @r SELECT @r", "-1"},
            {"DECLARE @s numeric(6,1) EXEC p_dobro 2.5, @s OUTPUT SELECT @s", "4"},
            {"EXEC p_itens 5", "1"},
            {"EXEC p_itens @minimo = 8", "1"},
            {"EXEC p_itens", "1"},
            {"EXEC p_soma",
             "erro: Procedure or function 'p_soma' expects parameter '@a', which was not supplied."},
            {"DECLARE @r int EXEC p_soma 1, 2, @r OUTPUT, 4",
             "erro: Procedure or function p_soma has too many arguments specified."},
            {"EXEC p_soma @c = 1", "erro: @c is not a parameter for procedure p_soma."},
            {"DECLARE @x int EXEC p_soma @x OUTPUT, 1, @x",
             "erro: The formal parameter \"@a\" was not declared as an OUTPUT parameter, but the actual "
             "parameter passed in requested output."},
            {"EXEC p_nada", "erro: Could not find stored procedure 'p_nada'."},
            {"EXEC p_infinito 1",
             "erro: Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32)."},
        },
        [&](const QString& sql) { return resultado(sql); });
    // The program's own call: values by position, the return value and the first result set.
    auto r = banco->procedimento(QStringLiteral("p_soma"), {4, 1, QVariant()}, 600);
    // The call passed 4, 1 and NULL by position, so the return value is 4 * 2 = 8.
    EXPECT_EQ(r.retorno, 8);
    // The minimum is sent as the text "7.00". The rows priced 10.50 and 7 reach it, 7 itself
    // included by >=, so two rows are counted.
    auto itens = banco->procedimento(QStringLiteral("dbo.p_itens"), {QStringLiteral("7.00")}, 600);
    ASSERT_TRUE(itens.linhas);
    QList<QVariant> linha;
    int n = 0;
    while (itens.linhas->proxima(linha)) ++n;
    EXPECT_EQ(n, 2);
}

// fn_dobro(10.50) is 21. Its numeric(9,2) parameter rounds 1.255 to 1.26 before doubling, hence
// 2.52. The doubled prices 21, 14 and 2.5 leave two above 10. fn_nome is also found without dbo.
// fn_fat(40) would recurse 40 deep, so it hits the 32-level limit.
TEST_F(Procedural, FuncoesEscalaresEmExpressoes)
{
    exec(QStringLiteral("CREATE FUNCTION dbo.fn_dobro (@x numeric(9,2)) RETURNS numeric(10,2) AS\n"
                        "BEGIN\n  RETURN @x * 2\nEND"));
    // ISNULL turns the NULL, left in @n when the SELECT finds no row, into '(nenhum)'.
    exec(QStringLiteral("CREATE FUNCTION fn_nome (@c int) RETURNS varchar(30) AS\nBEGIN\n"
                        "  DECLARE @n varchar(30)\n  SELECT @n = NOME FROM ITEM WHERE CODIGO = @c\n"
                        "  RETURN ISNULL(@n, '(nenhum)')\nEND"));
    // Calls itself: it does not exist yet when its text is checked.
    exec(QStringLiteral("CREATE FUNCTION fn_fat (@n int) RETURNS int AS\nBEGIN\n"
                        "  IF @n <= 1 RETURN 1\n  RETURN @n * dbo.fn_fat(@n - 1)\nEND"));
    confere(
        {
            {"SELECT dbo.fn_dobro(PRECO) FROM ITEM WHERE CODIGO = 1", "21"},
            // The declared type tells + to join texts.
            {"SELECT dbo.fn_nome(2) + '!'", "feijao!"},
            {"SELECT fn_nome(99)", "(nenhum)"},
            {"SELECT dbo.fn_fat(5)", "120"},
            {"DECLARE @v numeric(10,2) = dbo.fn_dobro(1.255) SELECT @v", "2.52"},
            {"SELECT COUNT(*) FROM ITEM WHERE dbo.fn_dobro(PRECO) > 10", "2"},
            {"SELECT dbo.fn_dobro()", "erro: An insufficient number of arguments were supplied for the "
                                      "procedure or function fn_dobro."},
            {"SELECT dbo.fn_fat(40)",
             "erro: Maximum stored procedure, function, trigger, or view nesting level exceeded (limit 32)."},
        },
        [&](const QString& sql) { return resultado(sql); });
}

// p_temp counts the items priced at least @min in a table it creates itself: 2 for 5 and 3 for 1.
TEST_F(Procedural, TabelasTemporarias)
{
    exec(QStringLiteral("CREATE PROCEDURE p_temp @min numeric(9,2) AS\nBEGIN\n"
                        "  CREATE TABLE #caros (CODIGO int NOT NULL PRIMARY KEY, NOME varchar(20))\n"
                        "  INSERT INTO #caros SELECT CODIGO, NOME FROM ITEM WHERE PRECO >= @min\n"
                        "  SELECT COUNT(*) FROM #caros\nEND"));
    // In #c, char(5) pads 'ab' and numeric(5,1) rounds 2.25 to 2.3. So 'ab   ||2.3' is the padded
    // text plus '|', then the join's own '|', then V.
    confere(
        {
            {"EXEC p_temp 5", "2"},
            // The procedure's table went with it: the next call makes it again.
            {"EXEC p_temp 1", "3"},
            {"SELECT COUNT(*) FROM #caros", "erro: no such table: #caros"},
            // Typed by its declaration, as any table.
            {"CREATE TABLE #c (N char(5), V numeric(5,1)) INSERT INTO #c VALUES ('ab', 2.25) "
             "SELECT N + '|', V FROM #c",
             "ab   ||2.3"},
            // A batch's table lasts as long as the connection.
            {"SELECT COUNT(*) FROM #c", "1"},
            {"CREATE TABLE #c (X int)", "erro: There is already an object named '#c' in the database."},
            {"DROP TABLE #c SELECT 1", "1"},
            {"SELECT COUNT(*) FROM #c", "erro: no such table: #c"},
        },
        [&](const QString& sql) { return resultado(sql); });
    // Another connection has tables of its own.
    exec(QStringLiteral("CREATE TABLE #minha (A int)"));
    // A second connection on the same database file creates its own #minha with other columns and
    // inserts a row. This connection's #minha stays empty.
    BackendEmbutido outra(arquivo);
    outra.abre();
    outra.executa(QStringLiteral("CREATE TABLE #minha (B varchar(3)) INSERT INTO #minha VALUES ('x')"), 600);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM #minha")), QVariant(0LL));
    // A rolled back CREATE leaves no table behind.
    banco->iniciaTransacao();
    exec(QStringLiteral("CREATE TABLE #desfeita (A int)"));
    banco->desfazTransacao();
    EXPECT_EQ(erro(QStringLiteral("CREATE TABLE #desfeita (A int)")), QStringLiteral("(aceito)"));
}

// Each invalid body is refused when its CREATE runs, with SQL Server's message. Only a missing
// table is left to be found at run time.
TEST_F(Procedural, CorpoInvalidoRecusadoNaCriacao)
{
    confere(
        {
            {"CREATE PROCEDURE p_ruim AS BEGIN SELECT CODIGO FROM ITEM WHERE END",
             "Incorrect syntax near the end of the statement."},
            {"CREATE PROCEDURE p_ruim AS SELECT CODIGO FROM ITEM WHERE CODIGO = = 1",
             "Incorrect syntax near '='."},
            {"CREATE PROCEDURE p_aberto AS BEGIN SELECT 1",
             "Incorrect syntax near the end of the statement."},
            {"CREATE PROCEDURE p_col @c int AS IF @c > 0 UPDATE ITEM SET NADA = 1 WHERE CODIGO = @c",
             "Invalid column name 'NADA'."},
            {"CREATE PROCEDURE p_alias AS SELECT x.NOME FROM ITEM i",
             "The multi-part identifier \"x.NOME\" could not be bound."},
            {"CREATE PROCEDURE p_var AS BEGIN DECLARE @a int SELECT @a + @b END",
             "Must declare the scalar variable \"@b\"."},
            {"CREATE PROCEDURE p_tipo @a inteirao AS SELECT 1",
             "Column, parameter, or variable: cannot find data type inteirao."},
            {"CREATE TRIGGER tg_ruim ON ITEM FOR INSERT AS SELECT NADA FROM inserted",
             "Invalid column name 'NADA'."},
            {"CREATE TRIGGER tg_sem_tabela ON NENHUMA FOR INSERT AS SELECT 1",
             "Cannot find the object \"NENHUMA\" because it does not exist or you do not have permissions."},
            // A table that does not exist yet is looked for when the procedure runs.
            {"CREATE PROCEDURE p_futura AS SELECT X FROM TABELA_FUTURA", "(aceito)"},
        },
        [&](const QString& sql) { return erro(sql); });
    // Seven procedures and two triggers were refused, so p_futura is the only procedure or trigger
    // in sysobjects.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE xtype IN ('P', 'TR')")),
              QVariant(1LL));
    // Its table is still missing when it runs, so the error comes now.
    EXPECT_EQ(erro(QStringLiteral("EXEC p_futura")), QStringLiteral("no such table: TABELA_FUTURA"));
    // A refused ALTER keeps the procedure as it was.
    EXPECT_EQ(erro(QStringLiteral("ALTER PROCEDURE p_futura AS SELECT NADA FROM ITEM")),
              QStringLiteral("Invalid column name 'NADA'."));
    // Once the table exists, p_futura reads X and returns 5, so the refused ALTER kept its old
    // text.
    exec(QStringLiteral("CREATE TABLE TABELA_FUTURA (X int) INSERT INTO TABELA_FUTURA VALUES (5)"));
    EXPECT_EQ(valor(QStringLiteral("EXEC p_futura")), QVariant(5LL));
}

// sp_helptext returns the stored text in rows, joined here by '|'; the expected text shows the
// first row keeping its newline. An encrypted procedure and a table both fail with a message,
// which the lambda returns as its result.
TEST_F(Procedural, TextoDeProcedimentoCriptografadoFicaOculto)
{
    exec(QStringLiteral("CREATE PROCEDURE p_aberto @a int AS\nSELECT @a"));
    exec(QStringLiteral("CREATE PROCEDURE p_fechado @a int WITH ENCRYPTION AS\nSELECT @a"));
    const auto texto = [&](const char* nome) {
        QStringList linhas;
        try {
            auto r = banco->procedimento(QStringLiteral("sp_helptext"), {QString::fromLatin1(nome)}, 600);
            QList<QVariant> l;
            while (r.linhas->proxima(l)) linhas << l[0].toString();
        } catch (const ErroBanco& e) {
            return e.texto();
        }
        return linhas.join(u'|');
    };
    EXPECT_EQ(texto("p_aberto"), QStringLiteral("CREATE PROCEDURE p_aberto @a int AS\n|SELECT @a"));
    EXPECT_EQ(texto("p_fechado"), QStringLiteral("The text for object 'p_fechado' is encrypted."));
    EXPECT_EQ(texto("ITEM"), QStringLiteral("There is no text for object 'ITEM'."));
    // Hidden, the text still runs.
    EXPECT_EQ(valor(QStringLiteral("EXEC p_fechado 7")), QVariant(7LL));
}

// Each hostile text reaches the procedure only as the value of @nome. The first is 23 characters
// long, and varchar(20) keeps its first 20, hence left(20). '@codigo' is stored as text and not
// read as the parameter. After each call, the other two names are still there.
TEST_F(Procedural, ValoresHostisSoMudamALinhaPretendida)
{
    exec(
        QStringLiteral("CREATE PROCEDURE p_renomeia @codigo int, @nome varchar(20) AS UPDATE ITEM SET NOME = "
                       "@nome WHERE CODIGO = @codigo"));
    for (const QString& hostil : {QStringLiteral("x'; DROP TABLE ITEM; --"), QStringLiteral("' OR 1=1 --"),
                                  QStringLiteral("@codigo")}) {
        banco->procedimento(QStringLiteral("p_renomeia"), {2, hostil}, 600);
        EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM ITEM WHERE CODIGO = 2")), QVariant(hostil.left(20)));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ITEM WHERE NOME IN ('arroz', 'sal')")),
                  QVariant(2LL));
    }
    // From a batch too: the literal is a value of the call, never text of a statement.
    exec(QStringLiteral("EXEC p_renomeia 3, 'a''; DELETE FROM ITEM; --'"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ITEM")), QVariant(3LL));
}

// CONTA counts how often the triggers ran. The two-row INSERT fires tg_item_ins once, and its
// single INSERT of two LOG rows fires tg_log once, adding 100 * 2 = 200.
TEST_F(Procedural, GatilhosPorInstrucaoComInsertedEDeleted)
{
    exec(QStringLiteral("CREATE TABLE LOG (EVENTO char(1) NOT NULL, CODIGO int NULL)"));
    exec(QStringLiteral("CREATE TABLE CONTA (N int NOT NULL) INSERT INTO CONTA VALUES (0)"));
    exec(QStringLiteral("CREATE TRIGGER tg_item_ins ON ITEM FOR INSERT AS\n"
                        "INSERT INTO LOG (EVENTO, CODIGO) SELECT 'I', CODIGO FROM inserted"));
    exec(QStringLiteral("CREATE TRIGGER tg_item_upd ON dbo.ITEM AFTER UPDATE AS\nBEGIN\n"
                        "  UPDATE CONTA SET N = N + 1\n"
                        "  IF UPDATE(PRECO)\n"
                        "    INSERT INTO LOG (EVENTO, CODIGO) SELECT 'P', d.CODIGO FROM deleted d\n"
                        "      INNER JOIN inserted i ON i.CODIGO = d.CODIGO\n"
                        "END"));
    // A trigger on the table another trigger writes: nested triggers fire.
    exec(QStringLiteral("CREATE TRIGGER tg_log ON LOG FOR INSERT AS UPDATE CONTA SET N = N + 100 * (SELECT "
                        "COUNT(*) FROM inserted)"));
    const auto log = [&](const char* evento) {
        return valor(
            QStringLiteral("SELECT COUNT(*) FROM LOG WHERE EVENTO = '%1'").arg(QLatin1StringView(evento)));
    };

    // A multi-row INSERT ... SELECT fires once, with every row in `inserted`.
    exec(QStringLiteral("CREATE TABLE NOVOS (C int, N varchar(20))"));
    exec(QStringLiteral("INSERT INTO NOVOS VALUES (10, 'dez') INSERT INTO NOVOS VALUES (11, 'onze')"));
    // The result is the count of rows the INSERT wrote into ITEM, not counting the LOG rows its
    // trigger wrote, which would make 4.
    EXPECT_EQ(exec(QStringLiteral("INSERT INTO ITEM (CODIGO, NOME) SELECT C, N FROM NOVOS")), 2);
    EXPECT_EQ(log("I"), QVariant(2LL));
    // Codes 10 and 11 reached LOG: 10 + 11 = 21.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(CODIGO) FROM LOG")), QVariant(21LL));
    EXPECT_EQ(valor(QStringLiteral("SELECT N FROM CONTA")), QVariant(200LL));

    // UPDATE(col) tells the columns SET names; a statement on no row fires too.
    exec(QStringLiteral("UPDATE ITEM SET NOME = 'ARROZ' WHERE CODIGO = 1"));
    // Only NOME was set, so UPDATE(PRECO) is false and no 'P' row is logged, though CONTA still
    // grows by 1.
    EXPECT_EQ(log("P"), QVariant(0LL));
    exec(QStringLiteral("UPDATE ITEM SET PRECO = PRECO + 1 WHERE CODIGO <= 2"));
    // Two rows change price, giving two 'P' rows, and tg_log adds 200.
    EXPECT_EQ(log("P"), QVariant(2LL));
    exec(QStringLiteral("UPDATE ITEM SET PRECO = 0 WHERE CODIGO = 99"));
    // Three UPDATE statements each added 1, including the one on code 99 that matched no row. Its
    // UPDATE(PRECO) is true, but the join finds nothing, so LOG gets no row.
    EXPECT_EQ(valor(QStringLiteral("SELECT N FROM CONTA")), QVariant(200LL + 3 + 200));
    // The caller's @@ROWCOUNT is its statement's, not the trigger's.
    EXPECT_EQ(
        valor(QStringLiteral("UPDATE ITEM SET NOME = NOME WHERE CODIGO IN (1, 2, 3) SELECT @@ROWCOUNT")),
        QVariant(3LL));
}

TEST_F(Procedural, GatilhoQueRecusaDesfazInstrucaoETransacao)
{
    // The trigger prints a severity 1 message and then rolls back. The expected error joins that
    // message with the notice that the batch was aborted.
    exec(QStringLiteral("CREATE TRIGGER tg_nao_apaga ON ITEM FOR DELETE AS\nBEGIN\n"
                        "  RAISERROR('NAO PODE DELETAR NESTA TABELA', 1, 1)\n  ROLLBACK TRANSACTION\nEND"));
    const QString recusa =
        QStringLiteral("NAO PODE DELETAR NESTA TABELA\nThe transaction ended in the trigger. The "
                       "batch has been aborted.");
    // The batch ends at the trigger: the INSERT after it does not run.
    EXPECT_EQ(erro(QStringLiteral("DELETE FROM ITEM WHERE CODIGO > 1 INSERT INTO ITEM VALUES (9, 'x', 1)")),
              recusa);
    // The DELETE of codes 2 and 3 was undone, and the INSERT of 9 never ran.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ITEM")), QVariant(3LL));
    // The transaction the program opened goes too, with what it wrote before.
    banco->iniciaTransacao();
    exec(QStringLiteral("INSERT INTO ITEM VALUES (4, 'sabão', 3)"));
    EXPECT_EQ(erro(QStringLiteral("DELETE FROM ITEM")), recusa);
    // The ROLLBACK in the trigger ended the program's transaction and undid its INSERT of code 4,
    // leaving three rows.
    EXPECT_FALSE(banco->emTransacao());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ITEM")), QVariant(3LL));

    // An error inside a trigger undoes the statement that fired it.
    exec(QStringLiteral("DROP TRIGGER tg_nao_apaga"));
    exec(QStringLiteral(
        "CREATE TABLE APAGADOS (CODIGO int NOT NULL, CONSTRAINT PK_APAGADOS PRIMARY KEY (CODIGO))"));
    // APAGADOS already holds 3, so deleting codes 2 and 3 makes tg_guarda insert a duplicate.
    exec(QStringLiteral("INSERT INTO APAGADOS VALUES (3)"));
    exec(QStringLiteral(
        "CREATE TRIGGER tg_guarda ON ITEM FOR DELETE AS INSERT INTO APAGADOS SELECT CODIGO FROM "
        "deleted"));
    EXPECT_EQ(
        erro(QStringLiteral("DELETE FROM ITEM WHERE CODIGO >= 2")),
        QStringLiteral("Violation of PRIMARY KEY constraint 'PK_APAGADOS'. Cannot insert duplicate key in "
                       "object 'dbo.APAGADOS'."));
    // The trigger's failure undid the DELETE, so ITEM still has its three rows.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ITEM")), QVariant(3LL));
    exec(QStringLiteral("DELETE FROM ITEM WHERE CODIGO = 1"));
    // Deleting code 1 alone succeeds, and its trigger adds 1, so APAGADOS holds codes 3 and 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM APAGADOS")), QVariant(2LL));
}

} // namespace
} // namespace pdv::teste
