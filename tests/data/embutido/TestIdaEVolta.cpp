// A round trip of the program's T-SQL through the embedded backend on a real database file.

#include "BaseTeste.h"
#include "data/embutido/FuncoesTsql.h"

#include <QFile>

#include <sqlite3.h>

namespace pdv::teste {
namespace {

// Fixture for these tests. SetUp builds a fresh ESTOQUE table through the embedded backend before
// each test. executadas records which SQLite statements a run of T-SQL batches produced, so a test
// can check how a command was carried out and not only its result.
class IdaEVolta : public BaseEmbutida {
protected:
    void SetUp() override
    {
        // The base's SetUp runs first, because the T-SQL below goes through exec, which the base
        // class provides.
        BaseEmbutida::SetUp();
        // The DDL is written in SQL Server's scripting style: brackets, the dbo schema, COLLATE,
        // ON [PRIMARY] and a clustered key. Its key PK_ESTOQUE and the index IX_ESTOQUE_NOME are
        // the two indexes that later tests count.
        exec(QStringLiteral(
            "CREATE TABLE [dbo].[ESTOQUE] ( [CODIGO] [numeric](6, 0) NOT NULL, [NOME] [varchar](40) COLLATE "
            "Latin1_General_CI_AS NULL, [VENDA] numeric(9,2) NULL, [DATA] datetime NULL, [QTD] INT NULL, "
            "CONSTRAINT [PK_ESTOQUE] PRIMARY KEY CLUSTERED ([CODIGO]) ON [PRIMARY]) ON [PRIMARY]"));
        exec(QStringLiteral("CREATE INDEX [IX_ESTOQUE_NOME] ON [dbo].[ESTOQUE]([NOME]) ON [PRIMARY]"));
        // One batch of three INSERTs separated only by newlines. Dates are month/day/year, so
        // '03/01/2019' reads back as 1 March 2019. Row 3 gives no QTD and a NULL NOME, so both
        // stay NULL; row 2 has no price.
        exec(QStringLiteral(
            "INSERT INTO estoque (codigo, nome, venda, data, qtd) VALUES (1, 'Arroz', 10.5, "
            "'03/01/2019', 3)\n"
            "INSERT INTO estoque (codigo, nome, venda, data, qtd) VALUES (2, 'Feijão', NULL, "
            "'03/05/2019 14:00:00', 5)\n"
            "INSERT INTO estoque (codigo, nome, venda, data) VALUES (3, NULL, 7, '03/06/2019')"));
    }

    // The SQLite statements that running `lotes` in order took.
    QStringList executadas(std::initializer_list<const char*> lotes)
    {
        QStringList sql;
        // The trace callback receives each SQLite statement's text, ignores its bound values, and
        // appends the text to the local list it captures by reference.
        BackendEmbutido::DefineRastreio([&](const QString& s, const QVariantList&) { sql << s; });
        for (const char* l : lotes) exec(QString::fromUtf8(l));
        // The callback is cleared before returning because it still refers to the local list that
        // ends with this call; left set, later statements would be appended to a destroyed object.
        BackendEmbutido::DefineRastreio(nullptr);
        return sql;
    }
};

// Each case runs one query and compares its single value, type included, with the expected
// QVariant: integers must come back as long long and decimals as double. For example, LEN('abc  ')
// is 3 since trailing spaces don't count, and CHARINDEX('J', 'Feijão') is 4, giving 7.
// DAY*100+MONTH on 6 March is 6*100+3 = 603.
TEST_F(IdaEVolta, ConsultasComAsConstrucoesDoTSql)
{
    // Worked values: CAST(10.5 AS int) + 3 truncates to 13, while 10.5 + 3 stays 13.5. venda / 2
    // on row 3 is 7/2 = 3.5, but qtd / 2 on row 1 is 3/2 = 1. The profit (7 - 5) / 7 * 100 rounded
    // to three places is 28.571. 'ARROZ  ' matches 'Arroz' because the comparison ignores case and
    // trailing spaces.
    const struct {
        const char* sql;
        QVariant esperado;
    } casos[] = {
        {"SELECT TOP 1 nome FROM dbo.estoque ORDER BY codigo DESC", QVariant()},
        {"SELECT TOP 1 nome FROM estoque WHERE nome IS NOT NULL ORDER BY codigo DESC",
         QStringLiteral("Feijão")},
        {"SELECT COUNT(*) FROM estoque WHERE data >= '03/05/2019' AND data <= '03/05/2019 23:59:59'", 1LL},
        {"SELECT ISNULL(venda, 0) FROM estoque WHERE codigo = 2", 0LL},
        {"SELECT nome + ' (' + CONVERT(varchar(10), codigo) + ')' FROM estoque WHERE codigo = 1",
         QStringLiteral("Arroz (1)")},
        {"SELECT CONVERT(varchar(10), data, 103) FROM estoque WHERE codigo = 1",
         QStringLiteral("01/03/2019")},
        {"SELECT CAST(venda AS int) + qtd FROM estoque WHERE codigo = 1", 13LL},
        {"SELECT venda + qtd FROM estoque WHERE codigo = 1", 13.5},
        {"SELECT UPPER(nome) FROM estoque WHERE codigo = 2", QStringLiteral("FEIJÃO")},
        {"SELECT LEN('abc  ') + CHARINDEX('J', nome) FROM estoque WHERE codigo = 2", 7LL},
        {"SELECT DAY(data) * 100 + MONTH(data) FROM estoque WHERE codigo = 3", 603LL},
        {"SELECT GETDATE()", QDateTime(QDate(2019, 3, 5), QTime(10, 20, 30))},
        {"SELECT nome FROM estoque WHERE nome = 'ARROZ  '", QStringLiteral("Arroz")},
        // Division as SQL Server types it: 7.00 is stored as 7, yet a decimal divides as a decimal.
        {"SELECT venda / 2 FROM estoque WHERE codigo = 3", 3.5},
        {"SELECT (venda * 2) / 4 FROM estoque WHERE codigo = 3", 3.5},
        {"SELECT qtd / 2 FROM estoque WHERE codigo = 1", 1LL},
        // The profit column of the product lookup, on a price stored as a whole number.
        {"SELECT round( ( ( venda - 5 ) / venda ) * 100 , 3 ) FROM estoque WHERE codigo = 3", 28.571},
        // Date arithmetic.
        {"SELECT DATEDIFF(day, data, '03/06/2019') FROM estoque WHERE codigo = 2", 1LL},
        {"SELECT DATEADD(month, 1, data) FROM estoque WHERE codigo = 1",
         QDateTime(QDate(2019, 4, 1), QTime(0, 0))},
        {"SELECT data + 1 FROM estoque WHERE codigo = 3", QDateTime(QDate(2019, 3, 7), QTime(0, 0))},
        {"SELECT GETDATE() - 0.5", QDateTime(QDate(2019, 3, 4), QTime(22, 20, 30))},
        {"SELECT COUNT(*) FROM estoque WHERE data >= GETDATE() - 1", 2LL},
    };
    // Date cases expect GETDATE() to be 2019-03-05 10:20:30. DATEDIFF(day) from 5 March 14:00 to 6
    // March is 1, as one midnight lies between. GETDATE() - 0.5 goes back 12 hours, to 4 March
    // 22:20:30. data >= GETDATE() - 1 (4 March 10:20:30) keeps rows 2 and 3, giving 2. Each
    // failure message names its query.
    for (const auto& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(valor(sql), c.esperado) << c.sql;
    }
}

// Covers DATEDIFF, DATEADD and DATEPART on fixed instants. DATEDIFF counts the boundaries of the
// given part that are crossed, not the whole units that have elapsed.
TEST_F(IdaEVolta, DateDiffContaAsFronteirasComoOSqlServer)
{
    // SQL Server's own example: one boundary of every part lies between these two instants.
    for (const char* parte :
         {"year", "quarter", "month", "dayofyear", "day", "week", "hour", "minute", "second"})
        EXPECT_EQ(
            valor(QStringLiteral("SELECT DATEDIFF(%1, '2005-12-31 23:59:59.997', '2006-01-01 00:00:00.000')")
                      .arg(QString::fromLatin1(parte))),
            QVariant(1LL))
            << parte;
    // In milliseconds the span runs from .997 to the next second, so 3; a date given without a
    // time means midnight.
    EXPECT_EQ(valor(QStringLiteral("SELECT DATEDIFF(ms, '2005-12-31 23:59:59.997', '2006-01-01')")),
              QVariant(3LL));
    // Adding a month to 31 January lands on the last day of February, which is 29 in the leap year
    // 2024, instead of overflowing into March.
    EXPECT_EQ(valor(QStringLiteral("SELECT DATEADD(month, 1, '2024-01-31')")),
              QVariant(QDateTime(QDate(2024, 2, 29), QTime(0, 0))));
    EXPECT_EQ(valor(QStringLiteral("SELECT DATEPART(dw, '2024-01-07')")), QVariant(1LL)); // a Sunday
    // An unrecognised date part name raises ErroBanco instead of giving a null or zero result.
    EXPECT_THROW(valor(QStringLiteral("SELECT DATEADD(fortnight, 1, GETDATE())")), ErroBanco);
}

// An inline table-valued function created in T-SQL is used in FROM like a table: with or without
// dbo, with an alias, in a join and as a column qualifier. sp_columns describes its result
// columns.
TEST_F(IdaEVolta, FuncaoDeTabelaNoFrom)
{
    exec(QStringLiteral(
        "CREATE TABLE ESTOQUE_AUX (CODIGO numeric(6,0) NOT NULL, CODFIL numeric(4,0) NOT NULL, "
        "VENDA numeric(9,2) NULL)"));
    // Only product 1 has an auxiliary row, and only for branch 2.
    exec(QStringLiteral("INSERT INTO ESTOQUE_AUX VALUES (1, 2, 12.5)"));
    exec(QStringLiteral(
        "CREATE FUNCTION [dbo].[function_estoque_auxiliar] ( @codfil int ) RETURNS TABLE AS RETURN ( SELECT "
        "e.CODIGO, e.NOME, ISNULL(aux.VENDA, e.VENDA) AS VENDA, aux.CODFIL AS CODFIL_AUX FROM ESTOQUE e "
        "LEFT JOIN ESTOQUE_AUX aux ON aux.CODIGO = e.CODIGO AND aux.CODFIL = @codfil )"));
    // The branch's price where it has one, the product's elsewhere.
    EXPECT_EQ(valor(QStringLiteral("SELECT VENDA FROM function_estoque_auxiliar(2) WHERE CODIGO = 1")),
              QVariant(12.5));
    // Branch 3 has no auxiliary row, so the LEFT JOIN yields NULL and ISNULL falls back to the
    // product's own price, 10.5.
    EXPECT_EQ(valor(QStringLiteral("SELECT VENDA FROM dbo.function_estoque_auxiliar( 3 ) WHERE CODIGO = 1")),
              QVariant(10.5));
    EXPECT_EQ(valor(QStringLiteral("SELECT f.NOME FROM function_estoque_auxiliar(2) f WHERE f.CODIGO = 2")),
              QVariant(QStringLiteral("Feijão")));
    // The LEFT JOIN keeps one function row per product, so joining the three products to it counts
    // 3.
    EXPECT_EQ(
        valor(QStringLiteral(
            "SELECT COUNT(*) FROM estoque e JOIN function_estoque_auxiliar(2) x ON x.codigo = e.codigo")),
        QVariant(3LL));
    // Product 3 has no auxiliary price; its own 7 comes back as the double 7.0.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT function_estoque_auxiliar.VENDA FROM function_estoque_auxiliar(2) WHERE "
                             "function_estoque_auxiliar.CODIGO = 3")),
        QVariant(7.0));
    // Calling the function without its parameter is refused.
    EXPECT_THROW(exec(QStringLiteral("SELECT * FROM function_estoque_auxiliar()")), ErroBanco);

    // sp_columns lists what the function returns, as for a table.
    auto c =
        banco->procedimento(QStringLiteral("sp_columns"), {QStringLiteral("function_estoque_auxiliar")}, 600);
    ASSERT_TRUE(c.linhas);
    QStringList lidas;
    QList<QVariant> l;
    // Fields read from each sp_columns row: 2 is the table, 3 the column, 5 the type name, 6 the
    // precision and 17 whether the column accepts NULL.
    while (c.linhas->proxima(l))
        lidas << l[2].toString() + u'|' + l[3].toString() + u'|' + l[5].toString() + u'|' + l[6].toString() +
                     u'|' + l[17].toString();
    // Types and sizes come from the underlying declarations. CODFIL_AUX is reported nullable
    // although ESTOQUE_AUX declares it NOT NULL, because it comes from the outer side of the LEFT
    // JOIN. VENDA is nullable too, since it is ISNULL over two nullable columns.
    EXPECT_EQ(lidas, QStringList({u"function_estoque_auxiliar|CODIGO|numeric|6|NO"_qs,
                                  u"function_estoque_auxiliar|NOME|varchar|40|YES"_qs,
                                  u"function_estoque_auxiliar|VENDA|numeric|9|YES"_qs,
                                  u"function_estoque_auxiliar|CODFIL_AUX|numeric|4|YES"_qs}));
}

// sp_columns takes a LIKE pattern for the table's name, compared under the database's collation
// (Latin1_General_CI_AS: case ignored, accents count): "_" is any one character, "%" any run.
TEST_F(IdaEVolta, SpColumnsComPadraoDeNome)
{
    // Four tables in one batch, named so that '_' and '%' can match several of them and AÇÃO tests
    // accents.
    exec(QStringLiteral("CREATE TABLE AB_C (X int) CREATE TABLE ABXC (Y int) CREATE TABLE ABC (Z int) "
                        "CREATE TABLE AÇÃO (W int)"));
    // Returns 'table.column' pairs joined by spaces. A missing row source and a source with no
    // rows both give the empty string, which the cases with no match expect.
    const auto colunas = [&](const QString& padrao) {
        auto c = banco->procedimento(QStringLiteral("sp_columns"), {padrao}, 600);
        QStringList lidas;
        QList<QVariant> l;
        while (c.linhas && c.linhas->proxima(l)) lidas << l[2].toString() + u'.' + l[3].toString();
        return lidas.join(u' ');
    };
    // Worked matches: 'AB_C' takes AB_C and ABXC but not the three-letter ABC. 'AB[_]C' brackets
    // the underscore, so it matches only a literal '_'. '%C' takes every name ending in C. 'ação'
    // finds AÇÃO with case ignored, while 'acao' finds nothing.
    const struct {
        const char* padrao;
        const char* colunas;
    } casos[] = {
        {"AB_C", "AB_C.X ABXC.Y"},
        {"ab_c", "AB_C.X ABXC.Y"},
        {"abc", "ABC.Z"},
        {"ab%", "AB_C.X ABC.Z ABXC.Y"},
        {"AB[_]C", "AB_C.X"},
        {"%C", "AB_C.X ABC.Z ABXC.Y"},
        {"ação", "AÇÃO.W"},
        {"acao", ""},
        {"ABD", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(colunas(QString::fromUtf8(c.padrao)), QString::fromUtf8(c.colunas)) << c.padrao;
}

// A query's column metadata follows the declared types of the table's columns, with numeric read
// as double even at scale 0. Each row's values come back in those same types.
TEST_F(IdaEVolta, ColunasTipadasPelosTiposDeclarados)
{
    auto c = banco->consulta(
        QStringLiteral("SELECT codigo, nome, venda, data, qtd, 'x' AS t FROM estoque WHERE codigo = 1"), 600);
    ASSERT_TRUE(c);
    // The literal 'x' has no declared column behind it and is typed as a string.
    const QList<QMetaType::Type> tipos = {QMetaType::Double,    QMetaType::QString,  QMetaType::Double,
                                          QMetaType::QDateTime, QMetaType::LongLong, QMetaType::QString};
    ASSERT_EQ(c->colunas().size(), tipos.size());
    for (int i = 0; i < tipos.size(); ++i) EXPECT_EQ(c->colunas()[i].tipo, tipos[i]) << i;
    // tamanho of NOME is the 40 from its varchar(40).
    EXPECT_EQ(c->colunas()[1].tamanho, 40);
    QList<QVariant> l;
    ASSERT_TRUE(c->proxima(l));
    // The stored '03/01/2019' reads back as a QDateTime of 1 March 2019 at midnight.
    EXPECT_EQ(l[3], QVariant(QDateTime(QDate(2019, 3, 1), QTime(0, 0))));
    EXPECT_EQ(l[0].typeId(), QMetaType::Double);
    EXPECT_EQ(l[4].typeId(), QMetaType::LongLong);
    // Only one row matches codigo = 1, so a second read reports the end.
    EXPECT_FALSE(c->proxima(l));
}

// exec returns the rows a batch affected, summed over its statements, or -1 when no statement
// counts rows. A query batch yields the rows of its first result set.
TEST_F(IdaEVolta, LoteDevolveOPrimeiroSelectELinhasAfetadas)
{
    // The UPDATE touches rows 2 and 3 and the DELETE removes row 3, so 2 + 1 = 3.
    EXPECT_EQ(exec(QStringLiteral(
                  "UPDATE estoque SET qtd = 0 WHERE codigo > 1; DELETE FROM estoque WHERE codigo = 3")),
              3);
    EXPECT_EQ(exec(QStringLiteral("UPDATE estoque SET qtd = 0 WHERE codigo = 99")), 0);
    // DDL gives -1, unlike an UPDATE matching nothing, which gives 0.
    EXPECT_EQ(exec(QStringLiteral("CREATE INDEX IX_Q ON estoque (qtd)")), -1);
    // As on SQL Server, a batch's result is its first result set.
    EXPECT_EQ(linhas(QStringLiteral("SELECT 1 SELECT codigo FROM estoque ORDER BY codigo")).size(), 1u);
    // Row 3 was deleted above, so the first result set holds codes 1 and 2; the trailing SELECT 1
    // is not returned.
    const auto r = linhas(QStringLiteral("SELECT codigo FROM estoque ORDER BY codigo SELECT 1"));
    ASSERT_EQ(r.size(), 2u);
    // codigo is numeric(6,0), so it reads as the double 2.0.
    EXPECT_EQ(r[1][0], QVariant(2.0));
    // A query followed by other statements still gives its rows.
    const auto r2 =
        linhas(QStringLiteral("SELECT codigo FROM estoque WHERE codigo = 1 UPDATE estoque SET qtd = 9"));
    ASSERT_EQ(r2.size(), 1u);
    // The UPDATE after the query ran as well: every remaining row now has qtd 9.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(qtd) FROM estoque")), QVariant(9LL));
    // A statement with no result set gives no cursor from consulta.
    EXPECT_EQ(banco->consulta(QStringLiteral("UPDATE estoque SET qtd = 1"), 600), nullptr);
}

// BEGIN, COMMIT and ROLLBACK inside batches are counted as SQL Server counts @@TRANCOUNT. These
// are kept apart from the transaction the program opens through iniciaTransacao.
TEST_F(IdaEVolta, TransacoesDoLoteComoNoSqlServer)
{
    const auto contagem = [&] { return valor(QStringLiteral("SELECT @@TRANCOUNT")); };
    // A batch that fails after opening a transaction leaves none open, and what it did is undone.
    EXPECT_THROW(exec(QStringLiteral("BEGIN TRAN UPDATE estoque SET qtd = 100 INSERT INTO nada VALUES (1)")),
                 ErroBanco);
    // The error on the missing table nada rolls back the transaction the batch opened, so neither
    // the backend nor @@TRANCOUNT shows one.
    EXPECT_FALSE(banco->emTransacao());
    EXPECT_EQ(contagem(), QVariant(0LL));
    // Max qtd is still row 2's 5, so the UPDATE to 100 was undone.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(qtd) FROM estoque")), QVariant(5LL));
    // Later commands really happen, and a transaction of the program's can start.
    exec(QStringLiteral("UPDATE estoque SET qtd = 7 WHERE codigo = 1"));
    // A program transaction starts and rolls back normally after the failure. It does not touch
    // the UPDATE done just before it, so qtd stays 7.
    banco->iniciaTransacao();
    banco->desfazTransacao();
    EXPECT_EQ(valor(QStringLiteral("SELECT qtd FROM estoque WHERE codigo = 1")), QVariant(7LL));

    // Nested BEGIN TRAN counts; only the outermost COMMIT commits.
    exec(QStringLiteral(
        "BEGIN TRAN BEGIN TRANSACTION UPDATE estoque SET qtd = 8 WHERE codigo = 1 COMMIT TRAN"));
    // Two BEGINs and one COMMIT leave the count at 1, with the transaction still open after the
    // batch ends.
    EXPECT_EQ(contagem(), QVariant(1LL));
    exec(QStringLiteral("COMMIT"));
    // The second COMMIT, in a batch of its own, closes the outer transaction and makes qtd = 8
    // permanent.
    EXPECT_EQ(contagem(), QVariant(0LL));
    EXPECT_EQ(valor(QStringLiteral("SELECT qtd FROM estoque WHERE codigo = 1")), QVariant(8LL));
    // ROLLBACK undoes the whole transaction, so qtd stays 8.
    exec(QStringLiteral("BEGIN TRAN UPDATE estoque SET qtd = 9 WHERE codigo = 1 ROLLBACK"));
    EXPECT_EQ(valor(QStringLiteral("SELECT qtd FROM estoque WHERE codigo = 1")), QVariant(8LL));
    try {
        // With no transaction open, COMMIT fails with SQL Server's own message text.
        exec(QStringLiteral("COMMIT TRAN"));
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(), u"The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."_qs);
    }

    // The program's own transaction outlives a failed batch: the program decides.
    banco->iniciaTransacao();
    // Inside the program's transaction a failed batch does not roll it back. Only desfazTransacao
    // undoes this update, which restores qtd to 8.
    exec(QStringLiteral("UPDATE estoque SET qtd = 1 WHERE codigo = 1"));
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO nada VALUES (1)")), ErroBanco);
    EXPECT_TRUE(banco->emTransacao());
    banco->desfazTransacao();
    EXPECT_EQ(valor(QStringLiteral("SELECT qtd FROM estoque WHERE codigo = 1")), QVariant(8LL));
}

// Each check counts the columns SELECT * returns for the very same text, so a column list kept
// from an earlier run of it would show.
TEST_F(IdaEVolta, ConsultaRepetidaVeAsMudancasDeEstrutura)
{
    // The same text after a change of structure, here and from another connection, is translated again.
    const QString todas = QStringLiteral("SELECT * FROM estoque WHERE codigo = 1");
    // ESTOQUE starts with five columns.
    ASSERT_EQ(linhas(todas).at(0).size(), 5);
    exec(QStringLiteral("ALTER TABLE estoque ADD obs varchar(10) NULL"));
    EXPECT_EQ(linhas(todas).at(0).size(), 6);
    {
        // A second backend on the same file, destroyed at the end of this block, adds a column
        // this connection never saw being made.
        BackendEmbutido outra(arquivo);
        outra.abre();
        outra.executa(QStringLiteral("ALTER TABLE estoque ADD cor int NULL"), 600);
    }
    // The count of 7 shows this connection picked up the other connection's change.
    EXPECT_EQ(linhas(todas).at(0).size(), 7);
    // Rows written meanwhile are seen too, and a query without rows reads none.
    exec(QStringLiteral("UPDATE estoque SET obs = 'x' WHERE codigo = 1"));
    EXPECT_EQ(linhas(todas).at(0).at(5), QVariant(QStringLiteral("x")));
    // The same empty query runs twice, so repeating a text already run is also checked to yield no
    // rows.
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM estoque WHERE codigo = 99")).empty());
    EXPECT_TRUE(linhas(QStringLiteral("SELECT * FROM estoque WHERE codigo = 99")).empty());
}

// Widening a varchar or raising a numeric's precision only edits the table's declaration: no
// statement copies rows into pdv_reconstrucao. Data, key, indexes and file integrity stay intact.
TEST_F(IdaEVolta, TipoMaisLargoSoMudaOTextoDaTabela)
{
    BackendEmbutido outra(arquivo); // another station, its schema read before the change
    outra.abre();
    // Preparing a query makes this second connection read the schema before the ALTERs, so the
    // later tamanho check tests that it notices the edit.
    ASSERT_TRUE(outra.consulta(QStringLiteral("SELECT nome FROM estoque"), 600));
    // Every traced SQLite statement of the two ALTERs is checked; none may insert into the rebuild
    // table.
    for (const QString& sql : executadas({"ALTER TABLE estoque ALTER COLUMN nome VARCHAR( 60 )",
                                          "ALTER TABLE estoque ALTER COLUMN venda NUMERIC( 12, 4 )"}))
        EXPECT_FALSE(sql.contains(u"INSERT INTO \"pdv_reconstrucao\""_qs)) << qPrintable(sql);

    EXPECT_EQ(valor(QStringLiteral("SELECT nome FROM estoque WHERE codigo = 2")),
              QVariant(QStringLiteral("Feijão")));
    EXPECT_EQ(valor(QStringLiteral("SELECT venda FROM estoque WHERE codigo = 1")), QVariant(10.5));
    // Both connections read the new declaration; the key and the index are still there.
    for (Backend* b : {static_cast<Backend*>(banco.get()), static_cast<Backend*>(&outra)}) {
        auto c = b->consulta(QStringLiteral("SELECT nome FROM estoque WHERE codigo = 1"), 600);
        ASSERT_TRUE(c);
        // Both connections report NOME as 60 wide.
        EXPECT_EQ(c->colunas().at(0).tamanho, 60);
    }
    // The primary key still rejects a second code 1.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO estoque (codigo) VALUES (1)")), ErroBanco);
    // Both indexes of ESTOQUE, the key and IX_ESTOQUE_NOME, are still in the schema.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ESTOQUE'"))
            .size(),
        2u);
    // The file itself is sound after its schema text was edited.
    sqlite3* direta = nullptr;
    // A raw SQLite handle, outside the backend, opens the same file.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(arquivo).constData(), &direta), SQLITE_OK);
    embutido::RegistraFuncoes(direta);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(direta, "PRAGMA integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // integrity_check answers with the single row 'ok' when it finds no problem.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(direta);
}

// An added column changes the table's text only: no row moves, and no row is read to check
// the table's other constraints. The rows already there read NULL, or the NOT NULL default.
TEST_F(IdaEVolta, ColunaAcrescentadaSoMudaOTextoDaTabela)
{
    // None of the three additions may reach SQLite as an ALTER TABLE statement or go through
    // pdv_reconstrucao.
    for (const QString& sql : executadas({"ALTER TABLE ESTOQUE ADD PESOL NUMERIC ( 9,3 )",
                                          "ALTER TABLE ESTOQUE ADD TIPO CHAR(2) NOT NULL DEFAULT ('0')",
                                          "ALTER TABLE ESTOQUE ADD ATIVO BIT NOT NULL DEFAULT 1"})) {
        EXPECT_FALSE(sql.startsWith(u"ALTER TABLE"_qs)) << qPrintable(sql);
        EXPECT_FALSE(sql.contains(u"pdv_reconstrucao"_qs)) << qPrintable(sql);
    }
    // Old rows read PESOL as NULL and ATIVO as the bool true. TIPO reads as '0' padded by CHAR(2)
    // to '0 ', which the brackets make visible.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT codigo, pesol, '[' + tipo + ']', ativo FROM estoque ORDER BY codigo")),
        (std::vector<QVariantList>{{1.0, QVariant(), u"[0 ]"_qs, true},
                                   {2.0, QVariant(), u"[0 ]"_qs, true},
                                   {3.0, QVariant(), u"[0 ]"_qs, true}}));
    // A default the column cannot hold is refused when rows would read it, as SQL Server does.
    EXPECT_EQ(erro(u"ALTER TABLE ESTOQUE ADD SIGLA CHAR(2) NOT NULL DEFAULT 'abc'"_qs),
              u"String or binary data would be truncated."_qs);
    // The refused column was not added: SIGLA is not among the table's columns.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM pragma_table_info('ESTOQUE') WHERE name = 'SIGLA'"_qs),
              QVariant(0LL));
    // The catalogue and the file disagree on the columns: the rows would be read in the wrong
    // places, so the table is left as it is.
    exec(QStringLiteral("DELETE FROM pdvcat_colunas WHERE tabela = 'ESTOQUE' AND coluna = 'VENDA'"));
    // With VENDA removed from the pdvcat_colunas catalogue, the catalogue no longer matches the
    // table. The addition then fails with a text starting 'A estrutura gravada'.
    EXPECT_TRUE(
        erro(u"ALTER TABLE ESTOQUE ADD OBS VARCHAR(10) NULL"_qs).startsWith(u"A estrutura gravada"_qs));
    // VENDA's values are still read correctly after the refusal.
    EXPECT_EQ(valor(u"SELECT venda FROM estoque WHERE codigo = 1"_qs), QVariant(10.5));
}

// A type change that stores the values otherwise converts them where they are, as SQL Server
// converts them; a value the new type refuses leaves the table as it was.
TEST_F(IdaEVolta, TipoNovoConverteOsValoresNoLugar)
{
    // Neither type change rebuilds the table through pdv_reconstrucao.
    for (const QString& sql : executadas({"ALTER TABLE estoque ALTER COLUMN venda NUMERIC(8,0)",
                                          "ALTER TABLE estoque ALTER COLUMN qtd varchar(3)"}))
        EXPECT_FALSE(sql.contains(u"pdv_reconstrucao"_qs)) << qPrintable(sql);
    // NUMERIC(8,0) rounds 10.5 to 11 and keeps the NULL and the 7. varchar(3) turns the ints 3 and
    // 5 into the strings '3' and '5' and keeps the NULL.
    EXPECT_EQ(linhas(QStringLiteral("SELECT venda, qtd FROM estoque ORDER BY codigo")),
              (std::vector<QVariantList>{{11.0, u"3"_qs}, {QVariant(), u"5"_qs}, {7.0, QVariant()}}));
    // qtd now compares as text.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM estoque WHERE qtd = '5'"_qs), QVariant(1LL));
    exec(QStringLiteral("UPDATE estoque SET qtd = 'x' WHERE codigo = 3"));
    // 'x' cannot become an int, so the whole change is refused with SQL Server's conversion
    // message.
    EXPECT_EQ(erro(u"ALTER TABLE estoque ALTER COLUMN qtd int"_qs),
              u"Conversion failed when converting the varchar value '****' to data type int."_qs);
    // After the refusal, the value, the catalogue's type for QTD and the declaration text in
    // sqlite_master all keep what the successful changes set.
    EXPECT_EQ(valor(u"SELECT qtd FROM estoque WHERE codigo = 3"_qs), QVariant(u"x"_qs));
    EXPECT_EQ(valor(u"SELECT tipo FROM pdvcat_colunas WHERE tabela = 'ESTOQUE' AND coluna = 'QTD'"_qs),
              QVariant(u"varchar(3)"_qs));
    EXPECT_EQ(valor(u"SELECT sql LIKE '%NUMERIC(8,0)%' FROM sqlite_master WHERE name = 'ESTOQUE'"_qs),
              QVariant(1LL));
}

// A series of ALTERs keeps the rows, the key, the index and the defaults for new rows.
TEST_F(IdaEVolta, AlterTableMantemDadosEIndices)
{
    // The steps are: a nullable addition without default, a NOT NULL addition with default '00'
    // written before NOT NULL, a nullable addition with a getdate() default, then widening NOME
    // and dropping QTD.
    exec(QStringLiteral("ALTER TABLE ESTOQUE ADD PESOL NUMERIC ( 9,3 )"));
    exec(QStringLiteral("ALTER TABLE ESTOQUE ADD TIPO CHAR(2) default('00') NOT NULL"));
    exec(QStringLiteral("ALTER TABLE ESTOQUE ADD CRIADO DATETIME DEFAULT (getdate())"));
    exec(QStringLiteral("ALTER TABLE estoque ALTER COLUMN nome VARCHAR( 60 )"));
    exec(QStringLiteral("ALTER TABLE estoque DROP COLUMN qtd"));
    // All three old rows got TIPO '00' and PESOL NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM estoque WHERE tipo = '00' AND pesol IS NULL")),
              QVariant(3LL));
    // A nullable column's default is for new rows only, as on SQL Server; NOT NULL fills the old ones.
    EXPECT_EQ(valor(QStringLiteral("SELECT criado FROM estoque WHERE codigo = 2")), QVariant());
    EXPECT_EQ(valor(QStringLiteral("SELECT nome FROM estoque WHERE codigo = 2")),
              QVariant(QStringLiteral("Feijão")));
    // The key and the index survived the rebuild, and new rows still take the defaults.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO estoque (codigo) VALUES (1)")), ErroBanco);
    // The new row takes TIPO '00' and CRIADO from GETDATE(), which style 120 prints as 2019-03-05
    // 10:20:30.
    exec(QStringLiteral("INSERT INTO estoque (codigo, nome) VALUES (4, 'Sal')"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT tipo + '|' + CONVERT(varchar(20), criado, 120) FROM estoque WHERE codigo = 4")),
              QVariant(QStringLiteral("00|2019-03-05 10:20:30")));
    const auto indices = linhas(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'ESTOQUE' ORDER BY name"));
    ASSERT_EQ(indices.size(), 2u);
    // SQLite index names put the table's name and a dot before the T-SQL constraint or index name.
    EXPECT_EQ(indices[0][0], QVariant(QStringLiteral("ESTOQUE.IX_ESTOQUE_NOME")));
    EXPECT_EQ(indices[1][0], QVariant(QStringLiteral("ESTOQUE.PK_ESTOQUE")));
    // Dropping an indexed column fails as on SQL Server.
    try {
        // NOME is used by IX_ESTOQUE_NOME, so dropping it fails with a message that starts in SQL
        // Server's wording.
        exec(QStringLiteral("ALTER TABLE estoque DROP COLUMN nome"));
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().startsWith(
            QStringLiteral("The object 'IX_ESTOQUE_NOME' is dependent on column 'nome'.")))
            << e.what();
    }
}

// IDENTITY numbers new rows from its seed by its step and numbers existing rows when added to a
// filled table. It restarts from the seed after TRUNCATE TABLE.
TEST_F(IdaEVolta, IdentidadeNumeraInclusoesEColunasAcrescentadas)
{
    exec(QStringLiteral("CREATE TABLE T (ID int IDENTITY(10, 5) NOT NULL, NOME varchar(10))"));
    exec(QStringLiteral("INSERT INTO T (NOME) VALUES ('a') INSERT INTO T (NOME) VALUES ('b')"));
    // With seed 10 and step 5, 'a' gets 10 and 'b' gets 15.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(ID) FROM T")), QVariant(15LL));
    exec(QStringLiteral("ALTER TABLE ESTOQUE ADD [ID] [int] IDENTITY (1, 1) NOT NULL"));
    // The added identity numbers the three existing rows 1, 2 and 3, which sum to 6.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(ID) FROM ESTOQUE")), QVariant(6LL));
    exec(QStringLiteral("INSERT INTO ESTOQUE (CODIGO) VALUES (9)"));
    // The next insert continues at 4.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID FROM ESTOQUE WHERE CODIGO = 9")), QVariant(4LL));
    exec(QStringLiteral("TRUNCATE TABLE T"));
    exec(QStringLiteral("INSERT INTO T (NOME) VALUES ('c')"));
    // TRUNCATE resets the identity, so 'c' gets the seed 10 again.
    EXPECT_EQ(valor(QStringLiteral("SELECT ID FROM T")), QVariant(10LL));
}

// An UPDATE naming an alias, with a FROM clause and a join, changes the aliased table.
TEST_F(IdaEVolta, UpdateComFromEJoin)
{
    exec(QStringLiteral("CREATE TABLE PRECO (CODPROD numeric(6) NOT NULL, VALOR numeric(9,2))"));
    exec(QStringLiteral("INSERT INTO PRECO VALUES (1, 99) INSERT INTO PRECO VALUES (3, 77)"));
    // Only product 1's price of 99 exceeds 80, so one row changes; product 3's 77 is filtered out.
    EXPECT_EQ(
        exec(QStringLiteral("UPDATE e SET e.venda = p.valor FROM estoque e INNER JOIN preco p ON p.codprod = "
                            "e.codigo WHERE p.valor > 80")),
        1);
    // 99 + 7 = 106, with row 2's NULL skipped by SUM.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(venda) FROM estoque")), QVariant(106.0));
}

// Procedures, triggers and inline functions are listed in dbo.sysobjects with SQL Server's xtype
// codes. They are called, and dropped by name with case ignored.
TEST_F(IdaEVolta, ProcedimentosGravadosNoCatalogo)
{
    // WITH ENCRYPTION and a BEGIN/END body spread over several lines are accepted.
    exec(QStringLiteral("CREATE PROCEDURE usp_Teste @a int WITH ENCRYPTION AS\nbegin\n  SELECT @a\nend"));
    exec(QStringLiteral("CREATE TRIGGER trigger_T ON ESTOQUE FOR DELETE AS BEGIN SELECT 1 END"));
    exec(QStringLiteral(
        "CREATE FUNCTION function_x (@codfil int) RETURNS TABLE AS RETURN (SELECT * FROM estoque)"));
    // Four rows come back in name order, case ignored: the function (IF), the table's key (PK),
    // the trigger (TR) and the procedure (P).
    const auto r = linhas(QStringLiteral(
        "SELECT name, xtype FROM dbo.sysobjects WHERE xtype IN ('P', 'TR', 'IF', 'PK') ORDER BY name"));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], (QList<QVariant>{QStringLiteral("function_x"), QStringLiteral("IF")}));
    EXPECT_EQ(r[1], (QList<QVariant>{QStringLiteral("PK_ESTOQUE"), QStringLiteral("PK")}));
    EXPECT_EQ(r[2], (QList<QVariant>{QStringLiteral("trigger_T"), QStringLiteral("TR")}));
    EXPECT_EQ(r[3], (QList<QVariant>{QStringLiteral("usp_Teste"), QStringLiteral("P")}));
    // Names keep the case they were created with.
    EXPECT_EQ(valor(QStringLiteral(
                  " SELECT name FROM dbo.sysobjects  WHERE xtype = 'P' AND UPPER( name ) = 'USP_TESTE'")),
              QVariant(QStringLiteral("usp_Teste")));
    // Calling usp_Teste with 1 returns a row holding the long long 1 from its SELECT @a.
    auto chamada = banco->procedimento(QStringLiteral("usp_Teste"), {1}, 600);
    ASSERT_TRUE(chamada.linhas);
    QList<QVariant> linha;
    ASSERT_TRUE(chamada.linhas->proxima(linha));
    EXPECT_EQ(linha.value(0), QVariant(1LL));
    // The drop matches usp_Teste although written in lower case; dropping it a second time fails
    // with SQL Server's message.
    exec(QStringLiteral(" DROP PROCEDURE usp_teste"));
    try {
        exec(QStringLiteral(" DROP PROCEDURE usp_Teste"));
        FAIL();
    } catch (const ErroBanco& e) {
        EXPECT_EQ(e.texto(),
                  QStringLiteral("Cannot drop the procedure 'usp_Teste', because it does not exist or you "
                                 "do not have permission."));
    }
    // The update's guarded drop runs only when the object is there.
    exec(QStringLiteral(
        "IF EXISTS (SELECT name FROM sysobjects WHERE name = 'usp_Teste') DROP PROCEDURE usp_Teste"));
    // The procedure is already gone, so its guarded drop does nothing. The trigger exists and is
    // dropped, leaving no TR object.
    exec(QStringLiteral(
        "IF EXISTS (SELECT name FROM sysobjects WHERE name = 'trigger_T') DROP TRIGGER trigger_T"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE xtype = 'TR'")), QVariant(0LL));
}

// Constraints added by ALTER TABLE become unique indexes, foreign keys and defaults. Each is
// listed in sysobjects and can be dropped by name.
TEST_F(IdaEVolta, RestricoesComoIndicesUnicosERegistros)
{
    exec(QStringLiteral("CREATE TABLE CIDADES (CODIGO numeric(6,0) NOT NULL, NOME varchar(30) NOT NULL)"));
    exec(QStringLiteral(
        "ALTER TABLE [dbo].[CIDADES] ADD CONSTRAINT [PK_CIDADES] PRIMARY KEY CLUSTERED ([CODIGO])"));
    // The unique constraint on NOME compares the way the column does, ignoring case and trailing
    // spaces.
    exec(QStringLiteral("ALTER TABLE CIDADES ADD CONSTRAINT UQ_NOME UNIQUE NONCLUSTERED (NOME)"));
    // The rows already there name no city: only WITH NOCHECK takes the key, as on SQL Server.
    exec(QStringLiteral("ALTER TABLE ESTOQUE WITH NOCHECK ADD CONSTRAINT FK_E_C FOREIGN KEY (QTD) REFERENCES "
                        "CIDADES (CODIGO)"));
    // DF_QTD gives QTD the default 7 for new rows.
    exec(QStringLiteral("ALTER TABLE ESTOQUE ADD CONSTRAINT DF_QTD DEFAULT 7 FOR QTD"));
    exec(QStringLiteral("INSERT INTO CIDADES VALUES (1, 'Natal')"));
    exec(QStringLiteral("INSERT INTO CIDADES VALUES (7, 'Recife')"));
    // 'NATAL ' equals 'Natal' under that comparison, so the unique constraint refuses it.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO CIDADES VALUES (2, 'NATAL ')")), ErroBanco);
    // The new product takes QTD 7, which matches city 7, Recife, so the foreign key holds.
    exec(QStringLiteral("INSERT INTO ESTOQUE (CODIGO) VALUES (10)"));
    EXPECT_EQ(valor(QStringLiteral("SELECT QTD FROM ESTOQUE WHERE CODIGO = 10")), QVariant(7LL));
    // There are five constraints: PK_ESTOQUE, PK_CIDADES, UQ_NOME, FK_E_C and DF_QTD.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM sysobjects WHERE xtype IN ('PK', 'UQ', 'F', 'D')")),
              QVariant(5LL));
    exec(QStringLiteral("ALTER TABLE CIDADES DROP CONSTRAINT UQ_NOME"));
    // With UQ_NOME dropped the duplicate name goes in, and dropping UQ_NOME again fails.
    exec(QStringLiteral("INSERT INTO CIDADES VALUES (2, 'NATAL')"));
    EXPECT_THROW(exec(QStringLiteral("ALTER TABLE CIDADES DROP CONSTRAINT UQ_NOME")), ErroBanco);
    // CIDADES already has a primary key, so a second one is refused.
    EXPECT_THROW(exec(QStringLiteral("ALTER TABLE CIDADES ADD CONSTRAINT PK_OUTRA PRIMARY KEY (NOME)")),
                 ErroBanco);
}

// A program transaction spans plain statements, a stored procedure call and a column addition.
TEST_F(IdaEVolta, TransacaoAtravessaConsultasEProcedimentos)
{
    exec(QStringLiteral("CREATE TABLE ULTREG (TABELA varchar(8) NOT NULL, CODIGO int NOT NULL)"));
    instalaProcedimento(QStringLiteral("usp_PegaNumero"));
    banco->iniciaTransacao();
    EXPECT_TRUE(banco->emTransacao());
    exec(QStringLiteral("DELETE FROM estoque"));
    EXPECT_EQ(
        banco->procedimento(QStringLiteral("usp_PegaNumero"), {QStringLiteral("X"), QVariant()}, 600).retorno,
        1);
    exec(QStringLiteral("ALTER TABLE estoque ADD OUTRA int"));
    // The rollback brings back the three deleted rows and leaves ULTREG empty. It also removes the
    // column OUTRA, so querying it fails.
    banco->desfazTransacao();
    EXPECT_FALSE(banco->emTransacao());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM estoque")), QVariant(3LL));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ultreg")), QVariant(0LL));
    EXPECT_THROW(exec(QStringLiteral("SELECT outra FROM estoque")), ErroBanco);
}

// A failed statement leaves nothing half done, and SQLite's error text reaches the program.
TEST_F(IdaEVolta, ErroDeUmaInstrucaoNaoDeixaMetade)
{
    // The rebuild fails on the NOT NULL column without a default: the table stays as it was.
    EXPECT_THROW(exec(QStringLiteral("ALTER TABLE estoque ADD OBRIGA int NOT NULL")), ErroBanco);
    // An int NOT NULL column with no default cannot be filled for the three existing rows, so the
    // addition fails and the rows stay.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM estoque")), QVariant(3LL));
    // The same column, now nullable, is accepted.
    exec(QStringLiteral("ALTER TABLE estoque ADD OBRIGA int NULL"));
    try {
        exec(QStringLiteral("SELECT nada FROM estoque"));
        FAIL();
    } catch (const ErroBanco& e) {
        // The message is SQLite's own text, passed through as it is.
        EXPECT_EQ(e.texto(), QStringLiteral("no such column: nada"));
    }
}

// What sp_columns reports and the program's type of each column, for the types the suite declares,
// as SQL Server reports them: TYPE_NAME, DATA_TYPE, PRECISION, LENGTH, SCALE, RADIX, SQL_DATA_TYPE,
// SQL_DATETIME_SUB, CHAR_OCTET_LENGTH and SS_DATA_TYPE ("-" for NULL).
TEST_F(IdaEVolta, TiposComoOSqlServerOsDescreve)
{
    // Each case pairs a column declaration with the sp_columns fields expected for it, joined by
    // '|', and the QMetaType the program reads it as.
    const struct {
        const char* declaracao;
        const char* spColumns;
        QMetaType::Type tipo;
    } casos[] = {
        {"[int] NOT NULL", "int|4|10|4|0|10|4|-|-|56", QMetaType::LongLong},
        {"int IDENTITY(1,1) NOT NULL", "int identity|4|10|4|0|10|4|-|-|56", QMetaType::LongLong},
        {"int NULL", "int|4|10|4|0|10|4|-|-|38", QMetaType::LongLong},
        {"numeric(9,2) NOT NULL", "numeric|2|9|11|2|10|2|-|-|63", QMetaType::Double},
        {"decimal NULL", "decimal|3|18|20|0|10|3|-|-|106", QMetaType::Double},
        {"money NULL", "money|3|19|21|4|10|3|-|-|110", QMetaType::Double},
        {"float NOT NULL", "float|6|15|8|-|10|6|-|-|62", QMetaType::Double},
        {"char(10) NOT NULL", "char|1|10|10|-|-|1|-|10|47", QMetaType::QString},
        {"varchar(40) NULL", "varchar|12|40|40|-|-|12|-|40|39", QMetaType::QString},
        {"nchar(5) NULL", "nchar|-8|5|10|-|-|-8|-|10|39", QMetaType::QString},
        {"nvarchar(20) NULL", "nvarchar|-9|20|40|-|-|-9|-|40|39", QMetaType::QString},
        {"datetime NULL", "datetime|11|23|16|3|-|9|3|-|111", QMetaType::QDateTime},
        {"smalldatetime NOT NULL", "smalldatetime|11|16|16|0|-|9|3|-|58", QMetaType::QDateTime},
        {"bit NOT NULL", "bit|-7|1|1|-|-|-7|-|-|50", QMetaType::Bool},
        {"bit NULL", "bit|-7|1|1|-|-|-7|-|-|104", QMetaType::Bool},
        {"image NULL", "image|-4|2147483647|2147483647|-|-|-4|-|2147483647|34", QMetaType::QByteArray},
    };
    // Builds 'C0 [int] NOT NULL, C1 int IDENTITY(1,1) NOT NULL, ...' with one column per case in
    // order. Row i of sp_columns and query column i therefore belong to case i.
    QString colunas;
    for (size_t i = 0; i < std::size(casos); ++i)
        colunas += QStringLiteral("%1C%2 %3")
                       .arg(i ? QStringLiteral(", ") : QString())
                       .arg(i)
                       .arg(QString::fromLatin1(casos[i].declaracao));
    exec(QStringLiteral("CREATE TABLE TIPOS (%1)").arg(colunas));

    auto c = banco->procedimento(QStringLiteral("sp_columns"), {QStringLiteral("TIPOS")}, 600);
    ASSERT_TRUE(c.linhas);
    // NULL fields print as '-', to match the expected strings.
    const auto texto = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
    QList<QVariant> l;
    for (const auto& caso : casos) {
        ASSERT_TRUE(c.linhas->proxima(l)) << caso.declaracao;
        QStringList campos;
        // These are the indexes of the sp_columns fields in the order the cases list them, from
        // TYPE_NAME at 5 through SS_DATA_TYPE at 18.
        for (int coluna : {5, 4, 6, 7, 8, 9, 13, 14, 15, 18}) campos << texto(l[coluna]);
        // For instance numeric(9,2) has LENGTH 11, and nchar(5) has LENGTH 10 at two bytes per
        // character. SS_DATA_TYPE tells a NOT NULL int (56) from a nullable one (38).
        EXPECT_EQ(campos.join(u'|'), QString::fromLatin1(caso.spColumns)) << caso.declaracao;
    }

    auto consulta = banco->consulta(QStringLiteral("SELECT * FROM TIPOS"), 600);
    ASSERT_TRUE(consulta);
    ASSERT_EQ(consulta->colunas().size(), qsizetype(std::size(casos)));
    // int maps to long long, and numeric, decimal, money and float map to double. Character types
    // map to string, datetime types to QDateTime, bit to bool and image to QByteArray.
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(consulta->colunas()[qsizetype(i)].tipo, casos[i].tipo) << casos[i].declaracao;
}

} // namespace
} // namespace pdv::teste
