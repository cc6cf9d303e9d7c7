/*
 * Checks the step that turns CREATE TABLE into a SQLite table plus catalogue rows. These cover the
 * table object, each column with its position, written type and nullability, unique indexes for
 * keys, defaults and foreign keys as objects, and identity seeds. A second test checks the error
 * texts SQL Server would give, in the order it reports them.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoCreateTable.h"
#include "data/embutido/tsql/passos/PassoPrefixoDbo.h"

namespace pdv::teste {
namespace {

TEST(PassoCreateTable, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // In the SQLite text, types are upper-cased and their spacing tidied, NULL is dropped, COLLATE
    // PDV_CI follows text columns and key clauses leave the column line. The pdvcat_colunas row
    // keeps the type exactly as written, e.g. '[numeric](9, 3)', with 0 for NOT NULL and 1 for
    // nullable. An IDENTITY column becomes a bare INT, and its seed and increment go to
    // pdvcat_identidade. A descending key column is recorded as 'B(-)'.
    const CasoDdl casos[] = {
        {"CREATE TABLE FLAGS_IN (CODIGO char(20) NOT NULL, VALOR char(60) NULL, CONSTRAINT PK_FLAGS_IN "
         "PRIMARY KEY "
         "CLUSTERED (CODIGO))",
         {"CREATE TABLE \"FLAGS_IN\" (\"CODIGO\" CHAR(20) NOT NULL COLLATE PDV_CI, \"VALOR\" CHAR(60) "
          "COLLATE PDV_CI)",
          "INSERT INTO pdvcat_objetos VALUES ('FLAGS_IN', 'U', NULL, NULL, NULL, GETDATE())",
          "INSERT INTO pdvcat_colunas VALUES ('FLAGS_IN', 'CODIGO', 1, 'char(20)', 0)",
          "INSERT INTO pdvcat_colunas VALUES ('FLAGS_IN', 'VALOR', 2, 'char(60)', 1)",
          "CREATE UNIQUE INDEX \"FLAGS_IN.PK_FLAGS_IN\" ON \"FLAGS_IN\" (\"CODIGO\")",
          "INSERT INTO pdvcat_indices VALUES ('FLAGS_IN', 'PK_FLAGS_IN', 'CODIGO', 1, 1, 1, 1)",
          "INSERT INTO pdvcat_objetos VALUES ('PK_FLAGS_IN', 'PK', 'FLAGS_IN', NULL, 'CODIGO', GETDATE())"}},
        // Types kept as written; a column key makes its column NOT NULL.
        {"CREATE TABLE [X] ([A] [numeric](9, 3) NOT NULL PRIMARY KEY, [B] NUMERIC ( 9,3 ), C datetime "
         "DEFAULT (getdate()), "
         "D money, E bit, F text, G smalldatetime)",
         {"CREATE TABLE \"X\" (\"A\" NUMERIC(9,3) NOT NULL, \"B\" NUMERIC(9,3), \"C\" "
          "DATETIME DEFAULT (getdate()), \"D\" MONEY, \"E\" BIT, \"F\" TEXT COLLATE PDV_CI, \"G\" "
          "SMALLDATETIME)",
          "INSERT INTO pdvcat_colunas VALUES ('X', 'A', 1, '[numeric](9, 3)', 0)",
          "INSERT INTO pdvcat_colunas VALUES ('X', 'B', 2, 'NUMERIC ( 9,3 )', 1)",
          "INSERT INTO pdvcat_objetos VALUES ('DF__X__C__C7C52ADE', 'D', 'X', 'C', 'getdate()', GETDATE())"}},
        {"CREATE TABLE R (A int IDENTITY(1,1) NOT NULL, B varchar(10) CONSTRAINT DF_B DEFAULT ('x'), "
         "CONSTRAINT UQ_R UNIQUE NONCLUSTERED (B DESC), CONSTRAINT FK_R FOREIGN KEY (A) REFERENCES ESTOQUE "
         "(CODIGO))",
         {"CREATE TABLE \"R\" (\"A\" INT, \"B\" VARCHAR(10) DEFAULT ('x') COLLATE PDV_CI)",
          "INSERT INTO pdvcat_objetos VALUES ('DF_B', 'D', 'R', 'B', '''x''', GETDATE())",
          "CREATE UNIQUE INDEX \"R.UQ_R\" ON \"R\" (\"B\" DESC)",
          "INSERT INTO pdvcat_indices VALUES ('R', 'UQ_R', 'B(-)', 0, 1, 0, 1)",
          "INSERT INTO pdvcat_objetos VALUES ('FK_R', 'F', 'R', 'A', 'CONSTRAINT FK_R FOREIGN KEY (A) "
          "REFERENCES ESTOQUE (CODIGO)', GETDATE())",
          "INSERT INTO pdvcat_identidade VALUES ('R', 'A', 1, 1, NULL)"}},
        // SQL Server also takes IDENTITY after the nullability.
        {"CREATE TABLE S (A int NOT NULL IDENTITY(5,2) PRIMARY KEY, B int)",
         {"INSERT INTO pdvcat_colunas VALUES ('S', 'A', 1, 'int IDENTITY(5,2)', 0)",
          "INSERT INTO pdvcat_identidade VALUES ('S', 'A', 5, 2, NULL)"}},
    };
    // Each case goes through confereDdl for PassoCreateTable with the same catalogue.
    for (const auto& c : casos) confereDdl<tsql::PassoCreateTable>(c, catalogo);
}

TEST(PassoCreateTable, ErrosDoSqlServer)
{
    const auto catalogo = catalogoExemplo();
    // A repeated column name is reported before an unknown type, and names are quoted as the user
    // wrote them. A constraint name already in the catalogue, such as PK_ESTOQUE, clashes even for
    // a new table.
    const CasoErro casos[] = {
        {"CREATE TABLE estoque (a int)", "There is already an object named 'estoque' in the database."},
        {"CREATE TABLE t (a int, A int)", "Column names in each table must be unique. Column name 'A' in "
                                          "table 't' is specified more than once."},
        {"CREATE TABLE t (a banana)", "Column, parameter, or variable: cannot find data type banana."},
        // The repeated name is told before the type.
        {"CREATE TABLE t (a int, a banana)", "Column names in each table must be unique. Column name 'a' in "
                                             "table 't' is specified more than once."},
        // A name holding "%2" is quoted as written.
        {"CREATE TABLE t ([x%2] int, [x%2] int)", "Column names in each table must be unique. Column name "
                                                  "'x%2' in table 't' is specified more than once."},
        {"CREATE TABLE t (a int, CONSTRAINT PK_ESTOQUE PRIMARY KEY (a))",
         "There is already an object named 'PK_ESTOQUE' in the database.\nCould not create constraint or "
         "index. See "
         "previous errors."},
        {"CREATE TABLE t (a int, CONSTRAINT P PRIMARY KEY (b))",
         "Column name 'b' does not exist in the target table or view."},
        {"CREATE TABLE t (a int PRIMARY KEY, b int, CONSTRAINT P2 PRIMARY KEY (b))",
         "Table 't' already has a primary key defined on it.\nCould not create constraint or index. See "
         "previous errors."},
        {"CREATE TABLE t (a int, CONSTRAINT F FOREIGN KEY (a) REFERENCES nada (x))",
         "Foreign key 'F' references invalid table 'nada'.\nCould not create constraint or index. See "
         "previous errors."},
        {"CREATE TABLE t (a int) garbage", "Incorrect syntax near 'garbage'."},
    };
    // Each case compares the full text erroDe gives for the statement, so rewording a message
    // means changing it here too.
    for (const auto& c : casos)
        EXPECT_EQ(erroDe<tsql::PassoCreateTable>(c.tsql, catalogo), QString::fromUtf8(c.erro)) << c.tsql;
}

} // namespace
} // namespace pdv::teste
