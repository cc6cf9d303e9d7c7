/*
 * Checks, without a server, the text builders of the SQL Server layer: the procedure batch and its
 * name rules, the session application-lock statements, the database name handed to QODBC, and the
 * masking of driver messages. Each test compares the built string with an exact expectation or
 * expects a throw.
 */
#include "data/sql/Backend.h"
#include "data/sql/SqlTexto.h"
#include "data/sqlserver/LoteSqlServer.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

namespace pdv {
namespace {

TEST(LoteProcedimento, ComposicaoDoLote)
{
    // Every batch wraps the call in these fixed parts, which return the procedure's status as
    // column RETORNO.
    const QString inicio = QStringLiteral("SET NOCOUNT ON; DECLARE @r INT; EXEC @r = ");
    const QString fim = QStringLiteral("; SET NOCOUNT OFF; SELECT @r AS RETORNO");
    // Each parameter becomes a quoted literal, numbers included ('42'); a null QString gives ''
    // while an invalid QVariant gives NULL, embedded quotes are doubled, and no parameters leaves
    // the bare name.
    const struct {
        QString nome;
        QList<QVariant> parametros;
        QString chamada;
    } casos[] = {
        {"usp_rflagdb", {QStringLiteral("VERSAO")}, "usp_rflagdb 'VERSAO'"},
        {"usp_wflagdb", {QStringLiteral("VERCADECF"), QString()}, "usp_wflagdb 'VERCADECF', ''"},
        {"dbo.usp_PegaNumero", {QStringLiteral("FC_ECF"), QVariant()}, "dbo.usp_PegaNumero 'FC_ECF', NULL"},
        {"sp_columns", {QStringLiteral("ESTOQUE")}, "sp_columns 'ESTOQUE'"},
        {"usp_sem_parametros", {}, "usp_sem_parametros"},
        {"usp_x", {42, QStringLiteral("a'b")}, "usp_x '42', 'a''b'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LoteProcedimento(c.nome, c.parametros), inicio + c.chamada + fim) << c.nome.toStdString();
}

TEST(LoteProcedimento, ValorNaoMudaOLote)
{
    const QString hostil = QStringLiteral("x'; DELETE FROM usuario; SELECT 1 AS RETORNO --");
    // The value closes a quote, appends statements and fakes the RETORNO column, so any leak would
    // change the batch outside its literal.
    const QString lote = LoteProcedimento(QStringLiteral("usp_rflagdb"), {hostil});
    // Removing the one quoted literal leaves the fixed batch: nothing of the value escaped it.
    EXPECT_EQ(QString(lote).replace(QuotedStr(hostil), QStringLiteral("?")),
              QStringLiteral("SET NOCOUNT ON; DECLARE @r INT; EXEC @r = usp_rflagdb ?; SET NOCOUNT OFF; "
                             "SELECT @r AS RETORNO"));
}

TEST(LoteProcedimento, NomesRecusados)
{
    // Refused: empty, spaces, brackets, dashes, quotes, non-ASCII letters, a leading digit, two
    // dots, a trailing dot and the sys prefix. The accepted DBO._Usp9 shows that an upper-case dbo
    // prefix, a leading underscore and digits pass.
    const QString nomes[] = {
        "",          "usp_x; DROP TABLE a",
        "usp x",     "[usp_x]",
        "dbo.usp.x", "sys.sp_columns",
        "1usp",      "usp-x",
        "usp_x--",   "usp_ação",
        "dbo.",      "usp_x'",
    };
    for (const QString& nome : nomes) EXPECT_THROW(LoteProcedimento(nome, {}), ErroPdv) << nome.toStdString();
    EXPECT_NO_THROW(LoteProcedimento(QStringLiteral("DBO._Usp9"), {}));
}

TEST(TravaAplicacao, LoteDaSessaoSemEspera)
{
    // A session lock (the server lets it go when the connection ends) that never waits: -1 tells the
    // caller that another station holds it.
    EXPECT_EQ(
        SqlObtemTrava(u"pdv_atualizacao_estrutura"_qs),
        u"DECLARE @r int; EXEC @r = sp_getapplock @Resource = N'pdv_atualizacao_estrutura', "
        u"@LockMode = 'Exclusive', @LockOwner = 'Session', @LockTimeout = 0; SELECT @r AS RESULTADO"_qs);
    // Release names the same resource and the same session owner as the lock.
    EXPECT_EQ(SqlLiberaTrava(u"pdv_atualizacao_estrutura"_qs),
              u"EXEC sp_releaseapplock @Resource = N'pdv_atualizacao_estrutura', @LockOwner = 'Session'"_qs);
    // Lock names are checked on their own and refused with ErroBanco for quotes, spaces, slashes,
    // dots, semicolons and non-ASCII letters.
    for (const char* nome : {"", "a'b", "a b", "../x", "trava;DROP", "ação"})
        EXPECT_THROW(VerificaNomeTrava(QString::fromUtf8(nome)), ErroBanco) << nome;
    EXPECT_NO_THROW(VerificaNomeTrava(u"Pdv_9"_qs));
}

TEST(NomeBancoQodbc, FormaQuePassaInteiraAoGerenciador)
{
    // Appended to every result, carrying the query time-out given as the second argument.
    const QString tempo = QStringLiteral("DMStmtAttr={SQL_ATTR_QUERY_TIMEOUT=600};");
    // The input is trimmed and ends with a single semicolon before the time-out part.
    const struct {
        QString odbc, esperado;
    } casos[] = {
        {"Driver={FreeTDS};Server=srv;UID=u;PWD=p;", "Driver={FreeTDS};Server=srv;UID=u;PWD=p;" + tempo},
        {" Server=srv;Driver={FreeTDS} ", "Server=srv;Driver={FreeTDS};" + tempo},
        // QODBC writes "DSN=" before the name: the DSN's name must come first.
        {"DSN=loja;UID=u", "{loja};DSN=loja;UID=u;" + tempo},
        {"UID=u;DSN=loja;", "{loja};UID=u;DSN=loja;" + tempo},
    };
    for (const auto& c : casos) EXPECT_EQ(NomeBancoQodbc(c.odbc, 600), c.esperado) << c.odbc.toStdString();
}

TEST(LimpaMensagemDriver, TiraUsuarioSenhaEString)
{
    const QString odbc = QStringLiteral("Driver={FreeTDS};Server=srv;UID=sa;PWD={s3nh@;x};");
    const struct {
        QString texto, esperado;
    } casos[] = {
        {"Login failed for user 'sa'.", "Login failed for user '***'."},
        {"senha s3nh@;x recusada", "senha *** recusada"},
        {"falha com " + odbc, "falha com ***"},
        // Parts of words are not the user name.
        {"A conexão usada pelo sa.", "A conexão usada pelo ***."},
    };
    // Each masked item becomes ***, including the unbraced form of the password, s3nh@;x, and the
    // whole ODBC string.
    for (const auto& c : casos) EXPECT_EQ(LimpaMensagemDriver(c.texto, odbc), c.esperado);
}

} // namespace
} // namespace pdv
