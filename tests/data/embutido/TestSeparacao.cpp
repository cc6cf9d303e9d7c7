// Splitting batches into statements: T-SQL needs no ";" between them.

#include "BaseTeste.h"

namespace pdv::teste {
namespace {

QString lote(const char* sql)
{
    const tsql::CatalogoMemoria vazio;
    tsql::Tradutor t(vazio);
    QStringList partes;
    std::function<void(const std::vector<tsql::Instrucao>&)> lista =
        [&](const std::vector<tsql::Instrucao>& is) {
            for (const auto& i : is) {
                switch (i.forma) {
                case tsql::FormaInstrucao::Simples:
                    partes << tsql::Tokenizador::escreve(i.tokens);
                    break;
                case tsql::FormaInstrucao::Se:
                case tsql::FormaInstrucao::Enquanto:
                    partes << QString::fromLatin1(i.forma == tsql::FormaInstrucao::Se ? "IF " : "WHILE ") +
                                  tsql::Tokenizador::escreve(i.condicao) + QStringLiteral(" {");
                    lista(i.entao);
                    if (!i.senao.empty()) {
                        partes << QStringLiteral("} ELSE {");
                        lista(i.senao);
                    }
                    partes << QStringLiteral("}");
                    break;
                case tsql::FormaInstrucao::Tente:
                    partes << QStringLiteral("TRY {");
                    lista(i.entao);
                    partes << QStringLiteral("} CATCH {");
                    lista(i.senao);
                    partes << QStringLiteral("}");
                    break;
                }
            }
        };
    lista(t.separa(QString::fromUtf8(sql)));
    return partes.join(QStringLiteral(" | "));
}

TEST(Separacao, InstrucoesDeUmLote)
{
    const CasoTraducao casos[] = {
        {"SELECT 1; SELECT 2", "SELECT 1 | SELECT 2"},
        {"SELECT 1 SELECT 2", "SELECT 1 | SELECT 2"},
        {"INSERT INTO t (a) SELECT b FROM u UNION ALL SELECT c FROM v",
         "INSERT INTO t(a) SELECT b FROM u UNION ALL SELECT c FROM v"},
        {"INSERT INTO t VALUES (1) SELECT * FROM t", "INSERT INTO t VALUES (1) | SELECT * FROM t"},
        {"UPDATE t SET a = 1 DELETE FROM t WHERE a = 2", "UPDATE t SET a = 1 | DELETE FROM t WHERE a = 2"},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u)", "SELECT a FROM t WHERE b IN (SELECT c FROM u)"},
        {"SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM t",
         "SELECT CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM t"},
        {"ALTER TABLE t ALTER COLUMN a int ALTER TABLE u DROP COLUMN b",
         "ALTER TABLE t ALTER COLUMN a int | ALTER TABLE u DROP COLUMN b"},
        {"ALTER TABLE t ADD CONSTRAINT f FOREIGN KEY (a) REFERENCES u (b) ON UPDATE CASCADE ON DELETE "
         "CASCADE",
         "ALTER TABLE t ADD CONSTRAINT f FOREIGN KEY (a) REFERENCES u(b) ON UPDATE CASCADE ON DELETE "
         "CASCADE"},
        {"CREATE TABLE t (a int) CREATE INDEX i ON t (a)", "CREATE TABLE t(a int) | CREATE INDEX i ON t(a)"},
        {"CREATE PROCEDURE p AS begin SELECT 1 DELETE FROM t end",
         "CREATE PROCEDURE p AS begin SELECT 1 DELETE FROM t end"},
        {"SET NOCOUNT ON UPDATE t SET a = 1", "SET NOCOUNT ON | UPDATE t SET a = 1"},
        {"IF EXISTS (SELECT name FROM sysobjects WHERE name = 'p') DROP PROCEDURE p SELECT 1",
         "IF EXISTS(SELECT name FROM sysobjects WHERE name = 'p') { | DROP PROCEDURE p | } | SELECT 1"},
        {"IF 1 = 1 BEGIN DELETE FROM t UPDATE u SET a = 1 END ELSE SELECT 2",
         "IF 1 = 1 { | DELETE FROM t | UPDATE u SET a = 1 | } ELSE { | SELECT 2 | }"},
        {";;SELECT 'a;b' ;", "SELECT 'a;b'"},
        {"WHILE @i < 3 BEGIN SET @i = @i + 1 IF @i = 2 BREAK END SELECT @i",
         "WHILE @i < 3 { | SET @i = @i + 1 | IF @i = 2 { | BREAK | } | } | SELECT @i"},
        {"BEGIN TRY SELECT 1 / 0 END TRY BEGIN CATCH RAISERROR('x', 16, 1) THROW END CATCH SELECT 2",
         "TRY { | SELECT 1 / 0 | } CATCH { | RAISERROR ('x', 16, 1) | THROW | } | SELECT 2"},
        // In a trigger, UPDATE(col) is a test, not the start of a statement.
        {"IF UPDATE(preco) UPDATE t SET a = 1", "IF UPDATE(preco) { | UPDATE t SET a = 1 | }"},
    };
    for (const auto& c : casos) EXPECT_EQ(lote(c.tsql), QString::fromUtf8(c.sqlite)) << c.tsql;
}

TEST(Separacao, EndSoltoEhErro)
{
    const tsql::CatalogoMemoria vazio;
    tsql::Tradutor t(vazio);
    for (const char* lote : {"SELECT 1 END", "BEGIN SELECT 1", "BEGIN TRY SELECT 1 END TRY",
                             "BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2", "IF 1 = 1", "WHILE"})
        EXPECT_THROW(t.separa(QString::fromLatin1(lote)), ErroBanco) << lote;
}

} // namespace
} // namespace pdv::teste
