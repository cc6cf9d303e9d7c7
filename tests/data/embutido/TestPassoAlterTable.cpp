/*
 * Checks the step that turns SQL Server's ALTER TABLE into SQLite statements over the sample
 * catalogue. One test pairs statements with the SQLite they become. One checks how much a column
 * change moves the rows, judged from markers in the joined output and from the new table text. One
 * compares the exact error texts SQL Server would give. Each test takes its own catalogue from
 * catalogoExemplo.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/Tradutor.h"
#include "data/embutido/tsql/passos/PassoAlterTable.h"

namespace pdv::teste {
namespace {

TEST(PassoAlterTable, Tabela)
{
    // As the expected texts show, the sample ESTOQUE has CODIGO NUMERIC(6) NOT NULL, NOME
    // VARCHAR(40), VENDA NUMERIC(9,2) with default 0 and DATA DATETIME, with indexes PK_ESTOQUE on
    // CODIGO and IX_ESTOQUE_NOME on NOME; CLIENTE has CODIGO INT NOT NULL, NOME and UF.
    const auto catalogo = catalogoExemplo();
    // An added column goes into the table's text: the rows already there read its default.
    const std::string estoque =
        "-- ESTOQUE: CREATE TABLE \"ESTOQUE\" (\"CODIGO\" NUMERIC(6) NOT NULL, \"NOME\" VARCHAR(40) COLLATE "
        "PDV_CI, \"VENDA\" NUMERIC(9,2) DEFAULT (0), \"DATA\" DATETIME, ";
    // Each expected text is the shared prefix, which stops after DATA's trailing comma, plus the
    // new column and the closing parenthesis, so how existing columns are written is set once in
    // the prefix.
    const std::string pesol = estoque + "\"PESOL\" NUMERIC(9,3))";
    const std::string recebido = estoque + "\"RECEBERALTERADO\" CHAR(1) DEFAULT ('0') COLLATE PDV_CI)";
    const std::string tipo = estoque + "\"TIPO\" CHAR(2) NOT NULL DEFAULT ('00') COLLATE PDV_CI)";
    // IDENTITY (1, 1) numbers the existing rows in rowid order as seed plus increment times (n -
    // 1): the third row gets 1 + 1 * (3 - 1) = 3.
    const std::string id = estoque + "\"ID\" INT)";
    // Each case pairs one T-SQL statement with SQLite statements expected from it; the cases hold
    // only c_str() pointers into the named strings above, so those strings must stay alive until
    // the loop ends.
    const CasoDdl casos[] = {
        {"ALTER TABLE ESTOQUE ADD PESOL NUMERIC ( 9,3 )",
         {pesol.c_str(), "INSERT INTO pdvcat_colunas VALUES ('ESTOQUE', 'PESOL', 5, 'NUMERIC ( 9,3 )', 1)"}},
        {"ALTER TABLE estoque ADD RECEBERALTERADO CHAR ( 1 ) default('0')",
         {recebido.c_str(),
          // SQLite would show the default in the rows already there; SQL Server leaves them NULL.
          "UPDATE \"ESTOQUE\" SET \"RECEBERALTERADO\" = NULL",
          "INSERT INTO pdvcat_objetos VALUES ('DF__ESTOQUE__RECEBERAL__3694A840', 'D', 'ESTOQUE', "
          "'RECEBERALTERADO', "
          "'''0''', GETDATE())"}},
        // NOT NULL: the rows already there take the default, which must fit the column.
        {"ALTER TABLE estoque ADD TIPO CHAR(2) NOT NULL DEFAULT '00'",
         {tipo.c_str(), "SELECT PDV_VALOR('CHAR(2)', '00') FROM \"ESTOQUE\" LIMIT 1"}},
        // A computed default: the table is made again.
        {"ALTER TABLE ESTOQUE ADD CRIADO_EM DATETIME DEFAULT (getdate())",
         {"PRAGMA legacy_alter_table = ON",
          "CREATE TABLE \"pdv_reconstrucao\" (\"CODIGO\" NUMERIC(6) NOT NULL, \"NOME\" VARCHAR(40) COLLATE "
          "PDV_CI, \"VENDA\" NUMERIC(9,2) DEFAULT (0), \"DATA\" DATETIME, \"CRIADO_EM\" DATETIME DEFAULT "
          "(getdate()))",
          // A nullable column stays NULL in the rows already there, as on SQL Server.
          "INSERT INTO \"pdv_reconstrucao\" (\"CODIGO\", \"NOME\", \"VENDA\", \"DATA\", \"CRIADO_EM\") "
          "SELECT "
          "\"CODIGO\", \"NOME\", \"VENDA\", \"DATA\", NULL FROM \"ESTOQUE\"",
          "DROP TABLE \"ESTOQUE\"", "ALTER TABLE \"pdv_reconstrucao\" RENAME TO \"ESTOQUE\"",
          "CREATE UNIQUE INDEX \"ESTOQUE.PK_ESTOQUE\" ON \"ESTOQUE\" (\"CODIGO\")",
          "CREATE INDEX \"ESTOQUE.IX_ESTOQUE_NOME\" ON \"ESTOQUE\" (\"NOME\")",
          "PRAGMA legacy_alter_table = OFF"}},
        {"ALTER TABLE estoque ALTER COLUMN nome VARCHAR( 60 ) NOT NULL",
         {"CREATE TABLE \"pdv_reconstrucao\" (\"CODIGO\" NUMERIC(6) NOT NULL, \"NOME\" VARCHAR(60) NOT NULL "
          "COLLATE PDV_CI, \"VENDA\" NUMERIC(9,2) DEFAULT (0), \"DATA\" DATETIME)",
          "INSERT INTO pdvcat_colunas VALUES ('ESTOQUE', 'NOME', 2, 'VARCHAR( 60 )', 0)"}},
        // Without NOT NULL the column becomes nullable, as on SQL Server.
        {"ALTER TABLE estoque ALTER COLUMN codigo int",
         {"INSERT INTO pdvcat_colunas VALUES ('ESTOQUE', 'CODIGO', 1, 'int', 1)"}},
        {"ALTER TABLE estoque DROP COLUMN data",
         {"ALTER TABLE \"ESTOQUE\" DROP COLUMN \"DATA\"",
          "DELETE FROM pdvcat_colunas WHERE tabela = 'ESTOQUE'"}},
        {"ALTER TABLE [dbo].[ESTOQUE] DROP CONSTRAINT [PK_ESTOQUE]",
         {"DROP INDEX IF EXISTS \"ESTOQUE.PK_ESTOQUE\"",
          "DELETE FROM pdvcat_objetos WHERE nome = 'PK_ESTOQUE'"}},
        {"ALTER TABLE ESTOQUE ADD CONSTRAINT UQ_NOME UNIQUE (NOME)",
         {"CREATE UNIQUE INDEX \"ESTOQUE.UQ_NOME\" ON \"ESTOQUE\" (\"NOME\")",
          "INSERT INTO pdvcat_objetos VALUES ('UQ_NOME', 'UQ', 'ESTOQUE', NULL, 'NOME', GETDATE())"}},
        {"ALTER TABLE CLIENTE ADD CONSTRAINT FK_C FOREIGN KEY (CODIGO) REFERENCES ESTOQUE (CODIGO) ON DELETE "
         "CASCADE",
         {"INSERT INTO pdvcat_objetos VALUES ('FK_C', 'F', 'CLIENTE', 'CODIGO', 'CONSTRAINT FK_C FOREIGN KEY "
          "(CODIGO) "
          "REFERENCES ESTOQUE (CODIGO) ON DELETE CASCADE', GETDATE())"}},
        {"ALTER TABLE CLIENTE ADD DEFAULT 0 FOR uf",
         {"CREATE TABLE \"pdv_reconstrucao\" (\"CODIGO\" INT NOT NULL, \"NOME\" VARCHAR(40) COLLATE PDV_CI, "
          "\"UF\" CHAR(2) DEFAULT (0) COLLATE PDV_CI)"}},
        {"ALTER TABLE ESTOQUE ADD [ID] [int] IDENTITY (1, 1) NOT NULL",
         {id.c_str(),
          "UPDATE \"ESTOQUE\" SET \"ID\" = 1 + 1 * (o.n - 1) FROM (SELECT rowid AS r, ROW_NUMBER() "
          "OVER (ORDER BY rowid) AS n FROM \"ESTOQUE\") AS o WHERE \"ESTOQUE\".rowid = o.r"}},
        {"ALTER TABLE ESTOQUE NOCHECK CONSTRAINT ALL", {""}},
    };
    // Each case goes through confereDdl for PassoAlterTable with the same catalogue.
    for (const auto& c : casos) confereDdl<tsql::PassoAlterTable>(c, catalogo);
}

TEST(PassoAlterTable, LinhasSoSeMovemQuandoPrecisam)
{
    // A type change that stores every value alike only rewrites the table's text; one that does not
    // converts the values in place, unless an index keeps them in the old type's order; several
    // columns dropped at once move the rows once.
    const auto catalogo = catalogoExemplo();
    // Each effect fixes what the checks below demand: SoTexto one new definition only, Converte a
    // new definition plus IS NOT NULL in the output, Nada neither, Reconstroi a pdv_reconstrucao
    // table, Nativa a native DROP COLUMN.
    enum Efeito { SoTexto, Converte, Nada, Reconstroi, Nativa };
    const struct {
        const char* tsql;
        Efeito efeito;
        const char* definicao; // a piece of the new text
    } casos[] = {
        {"ALTER TABLE estoque ALTER COLUMN nome VARCHAR( 60 )", SoTexto,
         "\"NOME\" VARCHAR(60) COLLATE PDV_CI, "
         "\"VENDA\" NUMERIC(9,2) DEFAULT (0)"},
        {"ALTER TABLE estoque ALTER COLUMN venda NUMERIC(12,4)", SoTexto,
         "\"VENDA\" NUMERIC(12,4) DEFAULT (0)"},
        {"ALTER TABLE estoque ALTER COLUMN data SMALLDATETIME", SoTexto, "\"DATA\" SMALLDATETIME)"},
        {"ALTER TABLE estoque ALTER COLUMN codigo NUMERIC(8) NOT NULL", SoTexto,
         "\"CODIGO\" NUMERIC(8) NOT NULL"},
        {"ALTER TABLE estoque ALTER COLUMN nome varchar(40)", Nada, ""},
        // A narrower type or another affinity: each value is converted and checked where it is.
        {"ALTER TABLE estoque ALTER COLUMN venda NUMERIC(8,2)", Converte,
         "\"VENDA\" NUMERIC(8,2) DEFAULT (0)"},
        {"ALTER TABLE estoque ALTER COLUMN venda NUMERIC(10,1)", Converte,
         "\"VENDA\" NUMERIC(10,1) DEFAULT (0)"},
        {"ALTER TABLE estoque ALTER COLUMN data varchar(30)", Converte,
         "\"DATA\" VARCHAR(30) COLLATE PDV_CI"},
        // Indexed columns move with a rebuild; a stricter nullability must check every row.
        {"ALTER TABLE estoque ALTER COLUMN nome int", Reconstroi, ""},
        {"ALTER TABLE estoque ALTER COLUMN codigo int", Reconstroi, ""},
        {"ALTER TABLE estoque ALTER COLUMN nome VARCHAR(20)", Reconstroi, ""},
        {"ALTER TABLE estoque ALTER COLUMN nome VARCHAR(60) NOT NULL", Reconstroi, ""},
        {"ALTER TABLE estoque ALTER COLUMN venda NUMERIC(9,2) NOT NULL", Reconstroi, ""},
        {"ALTER TABLE cliente DROP COLUMN nome, uf", Reconstroi, ""},
        {"ALTER TABLE estoque DROP COLUMN data", Nativa, ""},
    };
    // Against VENDA NUMERIC(9,2), NUMERIC(12,4) widens both precision and scale, so only the text
    // changes, while NUMERIC(8,2) loses an integer digit and NUMERIC(10,1) a decimal place, so
    // values are converted. NOME VARCHAR(20) is narrower too but sits under IX_ESTOQUE_NOME, so it
    // rebuilds. varchar(40) repeats the current type and does nothing.
    for (const auto& c : casos) {
        // Tags every failure below with the statement, since the checks print only the SQL.
        SCOPED_TRACE(c.tsql);
        const auto instrucoes = tsql::Tradutor::separa(QString::fromUtf8(c.tsql));
        // Each case must be a single statement; a failed ASSERT ends the whole test, skipping the
        // remaining cases.
        ASSERT_EQ(instrucoes.size(), 1u);
        // A Tradutor is built per case over the same catalogue; traduz returns the SQLite
        // statements in sqlite and, in definicoesNovas, pairs of table name and new CREATE TABLE
        // text.
        const tsql::Traducao t = tsql::Tradutor(catalogo).traduz(instrucoes[0]);
        // Joining with newlines lets one contains() search every statement at once.
        const QString sql = t.sqlite.join(u'\n');
        EXPECT_EQ(sql.contains(u"pdv_reconstrucao"_qs), c.efeito == Reconstroi) << qPrintable(sql);
        EXPECT_EQ(sql.contains(u"DROP COLUMN"_qs), c.efeito == Nativa) << qPrintable(sql);
        // Both text-only and converting changes must rewrite the stored table text, and only a
        // converting one may emit IS NOT NULL.
        const bool texto = c.efeito == SoTexto || c.efeito == Converte;
        EXPECT_EQ(sql.contains(u"IS NOT NULL"_qs), c.efeito == Converte) << qPrintable(sql);
        // ASSERT because the lines below read element 0; a wrong count stops the test before that
        // read.
        ASSERT_EQ(t.definicoesNovas.size(), texto ? 1 : 0);
        if (texto) {
            // The table is named as the catalogue holds it, ESTOQUE, even though the statements
            // write estoque.
            EXPECT_EQ(t.definicoesNovas[0].first, u"ESTOQUE"_qs);
            // The new text must be a whole CREATE TABLE for the quoted table holding the case's
            // piece, e.g. "DATA" SMALLDATETIME) as the last column.
            EXPECT_TRUE(t.definicoesNovas[0].second.startsWith(u"CREATE TABLE \"ESTOQUE\" ("_qs));
            EXPECT_TRUE(t.definicoesNovas[0].second.contains(QString::fromUtf8(c.definicao)))
                << qPrintable(t.definicoesNovas[0].second);
        }
    }
}

TEST(PassoAlterTable, ErrosDoSqlServer)
{
    const auto catalogo = catalogoExemplo();
    // Names are quoted as the user wrote them ('nome', 'nada') while the table comes from the
    // catalogue ('ESTOQUE'). Dropping NOME or VENDA names the index or default that depends on it.
    const CasoErro casos[] = {
        {"ALTER TABLE nada ADD a int",
         "Cannot find the object \"nada\" because it does not exist or you do not have permissions."},
        {"ALTER TABLE estoque ADD nome int", "Column names in each table must be unique. Column name 'nome' "
                                             "in table 'ESTOQUE' is specified more than once."},
        // A column added first counts for the next; the repeated name is told before the type.
        {"ALTER TABLE estoque ADD x int, X banana", "Column names in each table must be unique. Column name "
                                                    "'X' in table 'ESTOQUE' is specified more than once."},
        {"ALTER TABLE estoque ADD x banana", "Column, parameter, or variable: cannot find data type banana."},
        {"ALTER TABLE estoque ALTER COLUMN nada int",
         "ALTER TABLE ALTER COLUMN failed because column 'nada' does not exist in table 'ESTOQUE'."},
        {"ALTER TABLE estoque DROP COLUMN nada",
         "ALTER TABLE DROP COLUMN failed because column 'nada' does not exist in table 'ESTOQUE'."},
        {"ALTER TABLE estoque DROP COLUMN nome", "The object 'IX_ESTOQUE_NOME' is dependent on column "
                                                 "'nome'.\nALTER TABLE DROP COLUMN nome failed because one "
                                                 "or more objects access this column."},
        {"ALTER TABLE estoque DROP COLUMN venda", "The object 'DF_ESTOQUE_VENDA' is dependent on column "
                                                  "'venda'.\nALTER TABLE DROP COLUMN venda failed because "
                                                  "one or more objects access this column."},
        {"ALTER TABLE estoque DROP CONSTRAINT IX_NADA",
         "'IX_NADA' is not a constraint.\nCould not drop constraint. See previous errors."},
        {"ALTER TABLE cliente DROP CONSTRAINT PK_ESTOQUE",
         "'PK_ESTOQUE' is not a constraint.\nCould not drop constraint. See previous errors."},
        {"ALTER TABLE estoque ADD CONSTRAINT PK_2 PRIMARY KEY (codigo)",
         "Table 'ESTOQUE' already has a primary key defined on it.\nCould not create constraint or index. "
         "See previous errors."},
        {"ALTER TABLE cliente ADD CONSTRAINT PK_C PRIMARY KEY (nome)",
         "Cannot define PRIMARY KEY constraint on nullable column in table 'CLIENTE'.\nCould not create "
         "constraint or "
         "index. See previous errors."},
        {"ALTER TABLE estoque ADD DEFAULT 1 FOR venda",
         "Column already has a DEFAULT bound to it.\nCould not create constraint or index. See previous "
         "errors."},
    };
    // Each case compares the full text erroDe gives for the statement, so rewording a message
    // means changing it here too.
    for (const auto& c : casos)
        EXPECT_EQ(erroDe<tsql::PassoAlterTable>(c.tsql, catalogo), QString::fromUtf8(c.erro)) << c.tsql;
}

} // namespace
} // namespace pdv::teste
