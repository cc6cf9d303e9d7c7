/*
 * Checks the step that keeps procedures, functions and triggers as rows of pdvcat_objetos instead
 * of running them in SQLite. CREATE becomes an INSERT of the name, a kind code, the trigger's
 * table and the full source text. ALTER becomes a DELETE followed by an INSERT, and DROP becomes a
 * DELETE. Failures must carry SQL Server's message text, checked against the sample catalog.
 */
#include "BaseTeste.h"
#include "data/embutido/tsql/passos/PassoObjetos.h"

namespace pdv::teste {
namespace {

TEST(PassoObjetos, Tabela)
{
    const auto catalogo = catalogoExemplo();
    // The stored name loses its schema and brackets. Quotes inside the source are doubled to fit a
    // SQL string, so 'a;b' becomes ''a;b'', and the semicolon and the comment stay inside the
    // text. The kind follows the form: RETURNS TABLE AS RETURN gives IF, RETURNS @t TABLE gives
    // TF, a scalar RETURNS gives FN, a procedure P and a trigger TR. ALTER is stored as CREATE,
    // and DROP finds usp_EXISTE under its stored name usp_existe.
    const CasoDdl casos[] = {
        {"CREATE PROCEDURE [dbo].[usp_x] @a int WITH ENCRYPTION AS begin select 'a;b' -- c\nend",
         {"INSERT INTO pdvcat_objetos VALUES ('usp_x', 'P', NULL, NULL, 'CREATE PROCEDURE [dbo].[usp_x] @a "
          "int WITH "
          "ENCRYPTION AS begin select ''a;b'' -- c\nend', GETDATE())"}},
        {"CREATE FUNCTION dbo.f (@c int) RETURNS TABLE AS RETURN (SELECT 1 AS a)",
         {"INSERT INTO pdvcat_objetos VALUES ('f', 'IF', NULL, NULL, 'CREATE FUNCTION dbo.f (@c int) RETURNS "
          "TABLE AS "
          "RETURN (SELECT 1 AS a)', GETDATE())"}},
        {"CREATE FUNCTION g () RETURNS @t TABLE (a int) AS BEGIN RETURN END",
         {"INSERT INTO pdvcat_objetos VALUES ('g', 'TF', NULL, NULL, 'CREATE FUNCTION g () RETURNS @t TABLE "
          "(a int) AS "
          "BEGIN RETURN END', GETDATE())"}},
        {"CREATE FUNCTION h (@a int) RETURNS int AS BEGIN RETURN @a END",
         {"INSERT INTO pdvcat_objetos VALUES ('h', 'FN', NULL, NULL, 'CREATE FUNCTION h (@a int) RETURNS int "
          "AS BEGIN RETURN @a END', GETDATE())"}},
        {"CREATE TRIGGER trigger_x ON estoque FOR DELETE AS SELECT 1",
         {"INSERT INTO pdvcat_objetos VALUES ('trigger_x', 'TR', 'ESTOQUE', NULL, 'CREATE TRIGGER trigger_x "
          "ON estoque "
          "FOR DELETE AS SELECT 1', GETDATE())"}},
        {"ALTER PROCEDURE usp_existe AS SELECT 2",
         {"DELETE FROM pdvcat_objetos WHERE nome = 'usp_existe'",
          "INSERT INTO pdvcat_objetos VALUES ('usp_existe', 'P', NULL, NULL, 'CREATE PROCEDURE usp_existe AS "
          "SELECT 2', GETDATE())"}},
        {" DROP PROCEDURE usp_EXISTE", {"DELETE FROM pdvcat_objetos WHERE nome = 'usp_existe'"}},
        {"DROP PROC IF EXISTS usp_nada", {""}},
    };
    for (const auto& c : casos) confereDdl<tsql::PassoObjetos>(c, catalogo);
}

TEST(PassoObjetos, ErrosDoSqlServer)
{
    const auto catalogo = catalogoExemplo();
    // A drop must find an object of the named kind, so the table estoque does not count as a
    // procedure. CREATE needs a free name, a trigger needs an existing table, and ALTER needs an
    // existing object.
    const CasoErro casos[] = {
        {"DROP PROCEDURE x",
         "Cannot drop the procedure 'x', because it does not exist or you do not have permission."},
        {"DROP FUNCTION dbo.x",
         "Cannot drop the function 'x', because it does not exist or you do not have permission."},
        {"DROP TRIGGER x",
         "Cannot drop the trigger 'x', because it does not exist or you do not have permission."},
        // A name of another kind is not that object.
        {"DROP PROCEDURE estoque",
         "Cannot drop the procedure 'estoque', because it does not exist or you do not have permission."},
        {"CREATE PROCEDURE usp_existe AS SELECT 1",
         "There is already an object named 'usp_existe' in the database."},
        {"CREATE TRIGGER t ON nada FOR INSERT AS SELECT 1",
         "Cannot find the object \"nada\" because it does not exist or you do not have permissions."},
        {"ALTER PROCEDURE usp_nada AS SELECT 1", "Invalid object name 'usp_nada'."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(erroDe<tsql::PassoObjetos>(c.tsql, catalogo), QString::fromUtf8(c.erro)) << c.tsql;
}

} // namespace
} // namespace pdv::teste
