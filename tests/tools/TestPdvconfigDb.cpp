// pdvconfig-db as a server station runs it: exit status, progress on standard error, the closing
// message on standard output, the connection from config.ini or from the command line.

#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/embutido/BackendEmbutido.h"
#include "startup/transferencia/AssinaturaArquivo.h"
#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"
#include "support/ServidorOnLine.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>

namespace pdv {
namespace {

// Same shape as in the command-line test: status -1 when the process did not exit normally.
struct Resultado {
    int status = -1;
    QString saida, erros;
};

class ComandoDb : public teste::AmbienteTeste {
protected:
    // Each test starts with a config.ini whose DATABASE is an embedded base.db in the test folder,
    // which does not exist until create-base runs.
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        banco = caminho(QStringLiteral("base.db"));
        // The Internet test only knocks on a closed loopback port: the station is "off-line".
        escreveArquivo(QStringLiteral("config.ini"),
                       teste::ConfigIni({{QStringLiteral("DATABASE"),
                                          QStringLiteral("Provider=SQLite;Data Source=") + banco}}) +
                           "[OUTROS]\nHostsInternet=127.0.0.1:9\n");
    }

    Resultado executa(const QStringList& argumentos)
    {
        QProcess p;
        inicia(p, argumentos);
        // Ten minutes, for a full structure update on a slow machine; a timeout is recorded as a
        // failure, and the run is still returned and checked.
        EXPECT_TRUE(p.waitForFinished(600000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    void inicia(QProcess& p, const QStringList& argumentos)
    {
        // PATHSISTEMA and TEMP point at the test folder so the program reads the config.ini this
        // fixture writes; PDVCONFIG_DATABASE is removed so no value from the environment running
        // the tests reaches the program.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PATHSISTEMA"), pasta.path());
        ambiente.insert(QStringLiteral("TEMP"), pasta.path());
        ambiente.remove(QStringLiteral("PDVCONFIG_DATABASE"));
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(PDVCONFIG_DB), argumentos);
        // An ASSERT in a void helper returns only from inicia; the caller goes on with a process
        // that did not start.
        ASSERT_TRUE(p.waitForStarted());
    }

    // The database as another station sees it, through a connection of its own.
    std::unique_ptr<BaseDados> conecta()
    {
        // A fresh BaseDados per call; the SQL helpers below run while it is alive and it closes
        // when they return.
        auto b = std::make_unique<BaseDados>();
        b->dbConnect.usaBackend(std::make_unique<BackendEmbutido>(banco));
        return b;
    }
    QString valor(const QString& sql)
    {
        const auto b = conecta();
        AbreSql(sql);
        // First column of the query's result, trimmed, so tests compare plain text.
        return b->tQry1.campos().front()->texto().trimmed();
    }
    void executaSql(const QStringList& instrucoes)
    {
        const auto b = conecta();
        for (const auto& sql : instrucoes) ExecSql(sql, true);
    }
    // Reads "0.00.00" while no update has written a version and "9.6" after a complete update.
    QString versao() { return valor(QStringLiteral("SELECT VALOR FROM FLAGS_IN WHERE CODIGO = 'VERSAO'")); }

    QString banco;
};

// Last line on standard output of a run whose Internet test fails, as against loopback port 9 in
// SetUp.
const QString SemInternet =
    QStringLiteral("Sem conexão com Internet: alguns recursos não puderam ser atualizados.");

TEST_F(ComandoDb, CriaAtualizaEAtualizaDeNovo)
{
    // create-base reports progress on standard error only; standard output stays empty.
    const Resultado criacao = executa({QStringLiteral("create-base")});
    EXPECT_EQ(criacao.status, 0) << qPrintable(criacao.erros);
    EXPECT_TRUE(criacao.saida.isEmpty());
    EXPECT_TRUE(criacao.erros.contains(u"Criando ESTOQUE...\n"_qs));
    // A client with no branch, so the update must fill CLIENTE.CODFIL from the branch it is given.
    executaSql({u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (7, 'Loja Sul')"_qs,
                u"INSERT INTO CLIENTE (CODIGO, NOME) VALUES (1, 'Ana')"_qs});

    // The branch, the regime and the connection all come from the command line here, which takes
    // precedence over a config.ini that names none of them.
    const Resultado primeira =
        executa({QStringLiteral("update"), QStringLiteral("--filial"), QStringLiteral("7"),
                 QStringLiteral("--regime"), QStringLiteral("1"), QStringLiteral("--database"),
                 QStringLiteral("Provider=SQLite;Data Source=") + banco});
    EXPECT_EQ(primeira.status, 0) << qPrintable(primeira.erros);
    EXPECT_TRUE(primeira.saida.startsWith(u"Alguns módulos sofreram modificaçães em suas versões."_qs));
    EXPECT_TRUE(primeira.saida.endsWith(SemInternet + u'\n')) << qPrintable(primeira.saida);
    EXPECT_TRUE(primeira.erros.contains(u"Implementação de Campo - ESTOQUE.PESOL.NUMERIC\n"_qs));
    EXPECT_TRUE(primeira.erros.contains(u"Atualizando versão...\n"_qs));
    // 7 came from --filial, 1 from --regime.
    EXPECT_EQ(valor(u"SELECT CODFIL FROM CLIENTE"_qs), u"7"_qs);
    EXPECT_EQ(valor(u"SELECT ENQUADFISCO FROM FILIAIS WHERE CODIGO = 7"_qs), u"1"_qs);

    // The station's own settings name the branch; the regime is now the branch's own.
    escreveArquivo(u"config.ini"_qs,
                   teste::ConfigIni({{u"DATABASE"_qs, u"Provider=SQLite;Data Source="_qs + banco},
                                     {u"IDESTABELECIMENTO"_qs, u"7"_qs}}) +
                       "[OUTROS]\nHostsInternet=127.0.0.1:9\n");
    // With nothing left to change, standard output holds just the closing message and the Internet
    // notice.
    const Resultado segunda = executa({QStringLiteral("update")});
    EXPECT_EQ(segunda.status, 0) << qPrintable(segunda.erros);
    EXPECT_EQ(segunda.saida, u"Concluído.\n"_qs + SemInternet + u'\n');

    // The base is never created again over a database in use.
    const Resultado recriacao = executa({QStringLiteral("create-base")});
    // Status 1, a refusal, not 2: the command line is valid, and the version stays 9.6.
    EXPECT_EQ(recriacao.status, 1);
    EXPECT_TRUE(recriacao.erros.contains(u"A base de dados já está em uso (versão 9.6)"_qs))
        << qPrintable(recriacao.erros);
    EXPECT_EQ(versao(), u"9.6"_qs);
}

// With the on-line server: down, the run ends after telling so, and the next one, with the server
// up, loads its tables.
TEST_F(ComandoDb, AtualizaAsTabelasOnLine)
{
    ASSERT_EQ(executa({QStringLiteral("create-base")}).status, 0);
    executaSql({u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (7, 'Loja Sul')"_qs});
    const teste::Parametros estacao = {{u"DATABASE"_qs, u"Provider=SQLite;Data Source="_qs + banco},
                                       {u"IDESTABELECIMENTO"_qs, u"7"_qs},
                                       {u"fiscoEnquadrado"_qs, u"1"_qs}};
    // The Internet answers; the FTP server does not.
    QTcpServer internet, livre;
    // Both servers get free ports; livre is closed after config.ini is written, so the FTP port
    // refuses connections while the Internet test port still accepts them.
    internet.listen(QHostAddress::LocalHost);
    livre.listen(QHostAddress::LocalHost);
    escreveArquivo(u"config.ini"_qs,
                   teste::ServidorOnLine::Config(livre.serverPort(), estacao, internet.serverPort()));
    livre.close();
    const Resultado foraDoAr = executa({QStringLiteral("update")});
    // The run stops before writing any version, so the structure is left at "0.00.00".
    EXPECT_EQ(foraDoAr.status, 1);
    EXPECT_TRUE(foraDoAr.erros.contains(u"Não foi possível acessar conteúdo on-line.\n"_qs))
        << qPrintable(foraDoAr.erros);
    EXPECT_TRUE(foraDoAr.saida.isEmpty());
    EXPECT_EQ(versao(), u"0.00.00"_qs);

    // Default ArquivosOnLine: three IBPT lines and a regra1 with two non-blank lines; the counts
    // below expect two rows in each table.
    const teste::ServidorOnLine servidor(caminho(u"online"_qs));
    // Port 0 means the server did not start; erro() says why.
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    escreveArquivo(u"config.ini"_qs, teste::ServidorOnLine::Config(servidor.porta(), estacao));
    const Resultado noAr = executa({QStringLiteral("update")});
    EXPECT_EQ(noAr.status, 0) << qPrintable(noAr.erros);
    EXPECT_TRUE(noAr.erros.contains(
        u"Atualizando regras de tabelas on-line 2/2...\nTabelas Internas atualizada!\n"_qs))
        << qPrintable(noAr.erros);
    EXPECT_FALSE(noAr.saida.contains(SemInternet));
    EXPECT_EQ(versao(), u"9.6"_qs);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM IBPT_NCM"_qs), u"2"_qs);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM FC_REGRAW1"_qs), u"2"_qs);
}

TEST_F(ComandoDb, FilialDesconhecidaRecusadaAntesDeMudarAlgo)
{
    ASSERT_EQ(executa({QStringLiteral("create-base")}).status, 0);
    // None of these reaches the structure: no branch at all (SetUp's config.ini has no
    // IDESTABELECIMENTO), a branch missing from FILIAIS, and a non-numeric branch.
    const struct {
        QStringList argumentos;
        const char* motivo;
    } casos[] = {
        {{}, "ID. do Estabelecimento não informado"},
        {{QStringLiteral("--filial"), QStringLiteral("9")}, "A filial 9 não está cadastrada em FILIAIS."},
        {{QStringLiteral("--filial"), QStringLiteral("abc")}, "--filial espera um número positivo"},
    };
    // Branch 7 exists, so the case with branch 9 fails on the lookup, not on an empty table.
    executaSql({u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (7, 'Loja Sul')"_qs});
    for (const auto& c : casos) {
        const Resultado r = executa(QStringList{QStringLiteral("update")} + c.argumentos);
        EXPECT_EQ(r.status, 1) << c.motivo;
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(c.motivo))) << qPrintable(r.erros);
        EXPECT_TRUE(r.saida.isEmpty());
    }
    // Known branch, but no regime anywhere: the old FILIAIS has no ENQUADFISCO yet.
    const Resultado semRegime =
        executa({QStringLiteral("update"), QStringLiteral("--filial"), QStringLiteral("7")});
    EXPECT_EQ(semRegime.status, 1);
    EXPECT_TRUE(semRegime.erros.contains(u"--regime 1, 2 ou 3"_qs)) << qPrintable(semRegime.erros);
    // The version still at "0.00.00" and no FC_MDFE table, counted through sysobjects, show the
    // refusal came before any change.
    EXPECT_EQ(versao(), u"0.00.00"_qs);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM sysobjects WHERE name = 'FC_MDFE'"_qs), u"0"_qs);
}

TEST_F(ComandoDb, UmaEstacaoDeCadaVez)
{
    ASSERT_EQ(executa({QStringLiteral("create-base")}).status, 0);
    executaSql({u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (7, 'Loja Sul')"_qs});
    const QStringList atualiza = {QStringLiteral("update"), QStringLiteral("--filial"), QStringLiteral("7"),
                                  QStringLiteral("--regime"), QStringLiteral("3")};
    {
        // Another station is updating.
        BackendEmbutido outra(banco);
        // A second connection holds the named update lock while trava lives, that is, to the end
        // of this block.
        outra.abre();
        const auto trava = outra.trava(u"pdv_atualizacao_estrutura"_qs);
        ASSERT_NE(trava, nullptr);
        const Resultado recusada = executa(atualiza);
        EXPECT_EQ(recusada.status, 1);
        EXPECT_TRUE(
            recusada.erros.contains(u"Atualização do banco de dados em andamento em outra estação."_qs))
            << qPrintable(recusada.erros);
        EXPECT_EQ(versao(), u"0.00.00"_qs);
    }

    // A station killed in the middle of its run holds the lock no longer, and the run can start again.
    QProcess morta;
    // Progress is read until a field is being added, so the kill lands in the middle of the
    // structure change; waitForReadyRead(-1) returns false once the process ends, which ends the
    // loop.
    inicia(morta, atualiza);
    QString progresso;
    // No time limit of its own: a slow machine (sanitizers, a busy CI) only makes the wait longer.
    while (!progresso.contains(u"Implementação de Campo"_qs) && morta.waitForReadyRead(-1))
        progresso += QString::fromUtf8(morta.readAllStandardError());
    ASSERT_TRUE(progresso.contains(u"Implementação de Campo"_qs)) << qPrintable(progresso);
    // waitForFinished reaps the killed process before its lock is checked.
    morta.kill();
    morta.waitForFinished();
    {
        BackendEmbutido outra(banco);
        outra.abre();
        // Taking the lock succeeds: the killed run left none behind. The handle is dropped at the
        // end of the statement.
        EXPECT_NE(outra.trava(u"pdv_atualizacao_estrutura"_qs), nullptr);
    }
    // The rerun starts over from the partly changed base and reaches 9.6.
    const Resultado retomada = executa(atualiza);
    EXPECT_EQ(retomada.status, 0) << qPrintable(retomada.erros);
    EXPECT_EQ(versao(), u"9.6"_qs);
}

TEST_F(ComandoDb, AtualizaEnquantoOutrasEstacoesTrabalham)
{
    // Two stations take sequence numbers during the whole run: the update waits its turn at each
    // write instead of failing, and no station loses a number.
    ASSERT_EQ(executa({QStringLiteral("create-base")}).status, 0);
    executaSql({u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (7, 'Loja Sul')"_qs});
    const QString parar = caminho(u"parar"_qs);
    QProcess estacoes[2];
    // Each helper prints "pronto" before the update starts, so both are taking numbers for the
    // whole run.
    for (QProcess& e : estacoes) {
        e.start(QStringLiteral(PDV_AUXILIAR_PEGA_NUMERO), {banco, u"CONCORR"_qs, u"0"_qs, parar});
        ASSERT_TRUE(e.waitForReadyRead(30000));
        ASSERT_EQ(e.readLine().trimmed(), "pronto");
    }
    const Resultado r = executa({QStringLiteral("update"), QStringLiteral("--filial"), QStringLiteral("7"),
                                 QStringLiteral("--regime"), QStringLiteral("3")});
    // The stop file appears only after the update has returned, so the helpers overlap all of it.
    escreveArquivo(u"parar"_qs, {});
    int tomados = 0;
    for (QProcess& e : estacoes) {
        ASSERT_TRUE(e.waitForFinished(60000));
        EXPECT_EQ(e.exitCode(), 0) << e.readAllStandardError().constData();
        // Each non-blank line still left on a helper's standard output is counted as one number
        // taken.
        for (const QByteArray& linha : e.readAllStandardOutput().split('\n'))
            if (!linha.trimmed().isEmpty()) ++tomados;
    }
    EXPECT_EQ(r.status, 0) << qPrintable(r.erros);
    EXPECT_EQ(versao(), u"9.6"_qs);
    EXPECT_GT(tomados, 0);
    // The counter must end one past the total taken by both helpers, so no take was lost or rolled
    // back while the update ran.
    EXPECT_EQ(valor(u"SELECT CODIGO FROM ULTREG WHERE TABELA = 'CONCORR'"_qs), QString::number(tomados + 1));
}

TEST_F(ComandoDb, LoteTSqlDoTecnico)
{
    ASSERT_EQ(executa({QStringLiteral("create-base")}).status, 0);
    const auto sql = [&](const QString& lote, const QStringList& mais = {}) {
        return executa(QStringList{QStringLiteral("sql"), lote} + mais);
    };
    // Two statements in one batch with no separator; the rows affected are added up, 1 + 1.
    const Resultado insercao = sql(u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (7, 'Loja Sul') "
                                   u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (12, 'Loja do Centro')"_qs);
    EXPECT_EQ(insercao.status, 0) << qPrintable(insercao.erros);
    EXPECT_EQ(insercao.saida, u"2 linhas afetadas\n"_qs);

    // T-SQL as the program writes it (TOP, the collation ignoring case), its first result set only.
    const Resultado tabela =
        sql(u"SELECT TOP 5 CODIGO, NOME FROM FILIAIS WHERE NOME LIKE 'loja%' ORDER BY CODIGO "
            u"SELECT 1 AS OUTRO"_qs);
    EXPECT_EQ(tabela.status, 0) << qPrintable(tabela.erros);
    // Columns are as wide as the widest header or value: CODIGO is 6, NOME is 14 for "Loja do
    // Centro". Numbers are right-aligned, text left-aligned, and two spaces separate columns.
    EXPECT_EQ(tabela.saida, u"CODIGO  NOME\n"
                            u"------  --------------\n"
                            u"     7  Loja Sul\n"
                            u"    12  Loja do Centro\n"
                            u"\n(2 linhas)\n"_qs);
    const Resultado tsv =
        sql(u"SELECT CODIGO, NOME, NULL AS NADA FROM FILIAIS ORDER BY CODIGO"_qs, {u"--tsv"_qs});
    // With --tsv there are no widths or footer: tab-separated fields, and NULL written as NULL.
    EXPECT_EQ(tsv.saida, u"CODIGO\tNOME\tNADA\n7\tLoja Sul\tNULL\n12\tLoja do Centro\tNULL\n"_qs);

    QProcess entrada;
    // "-" reads the batch from standard input; closing the write channel gives the end of input
    // the program waits for. A single row gives the singular "linha".
    inicia(entrada, {u"sql"_qs, u"-"_qs});
    entrada.write("DELETE FROM FILIAIS WHERE CODIGO = 12");
    entrada.closeWriteChannel();
    ASSERT_TRUE(entrada.waitForFinished());
    EXPECT_EQ(entrada.readAllStandardOutput(), "1 linha afetada\n");

    const Resultado erro = sql(u"SELECT * FROM TABELA_QUE_NAO_EXISTE"_qs);
    EXPECT_EQ(erro.status, 1);
    EXPECT_TRUE(erro.saida.isEmpty());
    // Errors from the database go to standard error with the program's prefix, status 1, and name
    // the table.
    EXPECT_TRUE(erro.erros.startsWith(u"pdvconfig-db: "_qs) &&
                erro.erros.contains(u"TABELA_QUE_NAO_EXISTE"_qs))
        << qPrintable(erro.erros);
    // sql with no batch is a usage error, 2, not a database error.
    EXPECT_EQ(executa({u"sql"_qs}).status, 2);
}

TEST_F(ComandoDb, LoteNoSqlServerRecusado)
{
    // Nothing listens on the port: the connection is refused and said so, without the password.
    QTcpServer porta;
    // Listening and then closing gives a free loopback port on which the connection is refused.
    porta.listen(QHostAddress::LocalHost);
    const quint16 fechada = porta.serverPort();
    porta.close();
    const Resultado r =
        executa({u"sql"_qs, u"SELECT 1"_qs, u"--database"_qs,
                 u"Provider=SQLOLEDB;Data Source=127.0.0.1,%1;Initial Catalog=LOJA;User ID=pdv;"
                 u"Password=Segredo123"_qs.arg(fechada)});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erros.startsWith(u"pdvconfig-db: "_qs)) << qPrintable(r.erros);
    // The message must not echo the password from the connection string.
    EXPECT_FALSE(r.erros.contains(u"Segredo123"_qs)) << qPrintable(r.erros);
    EXPECT_TRUE(r.saida.isEmpty());
}

TEST_F(ComandoDb, ErrosEUso)
{
    // A mistyped path is not a new database: only create-base makes one.
    const Resultado semArquivo = executa({QStringLiteral("update")});
    EXPECT_EQ(semArquivo.status, 1);
    EXPECT_TRUE(semArquivo.erros.contains(banco)) << qPrintable(semArquivo.erros);
    EXPECT_FALSE(QFile::exists(banco));

    escreveArquivo(u"base.db"_qs, {});
    // An existing but empty file opens as a database and is refused for having no flag table.
    const Resultado semBase = executa({QStringLiteral("update")}); // an empty file: no flag table
    EXPECT_EQ(semBase.status, 1);
    EXPECT_TRUE(semBase.saida.isEmpty());
    EXPECT_TRUE(semBase.erros.startsWith(u"pdvconfig-db: A base de dados não tem a estrutura do sistema"_qs))
        << qPrintable(semBase.erros);

    // Each command takes its own argument and options, and nothing else.
    const struct {
        QStringList argumentos;
        const char* erro;
    } usos[] = {
        {{}, "informe um comando: update, create-base, sql LOTE, demo PASTA, sign-update ARQUIVO."},
        {{u"drop-all"_qs}, "informe um comando"},
        {{u"update"_qs, u"x"_qs}, "update não leva argumentos."},
        {{u"sql"_qs}, "sql espera LOTE."},
        {{u"update"_qs, u"--tsv"_qs}, "a opção --tsv não vale para update."},
        {{u"demo"_qs, caminho(u"estacao"_qs), u"--database"_qs, u"x"_qs},
         "a opção --database não vale para demo."},
        {{u"sign-update"_qs, caminho(u"Atualiza"_qs)}, "sign-update precisa de --key."},
    };
    // Each usage error exits with 2 and names its own problem.
    for (const auto& u : usos) {
        const Resultado r = executa(u.argumentos);
        EXPECT_EQ(r.status, 2) << qPrintable(u.argumentos.join(u' '));
        EXPECT_TRUE(r.erros.contains(QString::fromUtf8(u.erro))) << qPrintable(r.erros);
    }
    const Resultado ajuda = executa({QStringLiteral("--help")});
    EXPECT_EQ(ajuda.status, 0);
    EXPECT_TRUE(ajuda.saida.contains(u"create-base"_qs));
    EXPECT_TRUE(ajuda.saida.contains(u"--database"_qs));
}

// A command for server stations: it must start where no windowing library is installed.
TEST(ComandoDbSemJanelas, NaoCarregaBibliotecasDeJanelas)
{
    QProcess ldd;
    // ldd lists the shared libraries the binary loads; libQt6Core must appear, which shows the
    // output was read, and no window or graphics library may appear.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(PDVCONFIG_DB)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    const QString bibliotecas = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    ASSERT_TRUE(bibliotecas.contains(u"libQt6Core"_qs)) << qPrintable(bibliotecas);
    for (const char* janelas :
         {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libX11", "libxcb", "libGL"})
        EXPECT_FALSE(bibliotecas.contains(QLatin1String(janelas))) << janelas;
}

// The demo command: what it made and the passwords on standard output, a refusal with exit status 1.
TEST_F(ComandoDb, DemoCriaEstacaoERecusaOutraPorCima)
{
    const QString destino = caminho(QStringLiteral("demo"));
    const Resultado r = executa({QStringLiteral("demo"), destino});
    ASSERT_EQ(r.status, 0) << qPrintable(r.erros);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("ADMIN"))) << qPrintable(r.saida);
    // The user table is written as code, name and a six-digit password, separated by two spaces.
    EXPECT_TRUE(r.saida.contains(QRegularExpression(QStringLiteral("1  ADMIN  \\d{6}\n"))))
        << qPrintable(r.saida);
    EXPECT_TRUE(r.saida.contains(QStringLiteral("3.05")));
    EXPECT_TRUE(QFile::exists(destino + QStringLiteral("/config.ini")));

    // A second demo into the same folder is refused with 1 unless --substituir is given; demo
    // without a folder is a usage error, 2.
    const Resultado recusa = executa({QStringLiteral("demo"), destino});
    EXPECT_EQ(recusa.status, 1);
    EXPECT_TRUE(recusa.erros.contains(QStringLiteral("já tem uma estação"))) << qPrintable(recusa.erros);
    EXPECT_EQ(executa({QStringLiteral("demo"), destino, QStringLiteral("--substituir")}).status, 0);
    EXPECT_EQ(executa({QStringLiteral("demo")}).status, 2);
}

TEST_F(ComandoDb, AssinaOAtualizadorParaAsEstacoes)
{
    const QString chave = caminho(u"chave.pem"_qs);
    QProcess openssl;
    // A fresh Ed25519 private key in PEM form for signing.
    openssl.start(u"openssl"_qs, {u"genpkey"_qs, u"-algorithm"_qs, u"ed25519"_qs, u"-out"_qs, chave});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    const QString atualizador = escreveArquivo(u"Atualiza"_qs, "atualizador");

    const Resultado r = executa({u"sign-update"_qs, u"--key"_qs, chave, atualizador});
    ASSERT_EQ(r.status, 0) << qPrintable(r.erros);
    // The public key is printed as "ChaveAtualizacao=..."; the text after '=' must verify the
    // signature written next to the file as ".sig", and MotivoRecusa returns an empty string when
    // it does.
    const QString linha = r.saida.split(u'\n').filter(u"ChaveAtualizacao="_qs).value(0);
    const QString publica = linha.mid(linha.indexOf(u'=') + 1).trimmed();
    EXPECT_EQ(AssinaturaArquivo::MotivoRecusa(atualizador, atualizador + u".sig"_qs, publica), QString());

    EXPECT_EQ(executa({u"sign-update"_qs, atualizador}).status, 2); // no key
    // A key file that does not exist is a run failure, 1, naming the file.
    const Resultado semChave =
        executa({u"sign-update"_qs, u"--key"_qs, caminho(u"nenhuma.pem"_qs), atualizador});
    EXPECT_EQ(semChave.status, 1);
    EXPECT_TRUE(semChave.erros.contains(u"nenhuma.pem"_qs)) << qPrintable(semChave.erros);
}

} // namespace
} // namespace pdv
