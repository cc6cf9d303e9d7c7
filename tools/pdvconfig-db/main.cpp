// pdvconfig-db: brings the suite's database to the current structure, or creates the base database
// of a new installation, without windows.

#include "ResultadoTexto.h"
#include "SaidaConsole.h"

#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "data/BaseDados.h"
#include "data/conexao/Conexao.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"
#include "schema/atualizacao/FilialAtualizacao.h"
#include "startup/Config.h"
#include "startup/Globais.h"
#include "startup/tConfig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const Ajuda = R"(
Commands:
  update        Brings the database to the current structure: creates missing tables, adds
                missing columns, changes column types, drops obsolete columns and tables and
                records the new structure and module versions. Progress goes to standard error,
                the closing message to standard output. Rows that exist before the run receive
                the installation's branch code and tax regime, so the branch must be known (see
                --filial). Only one station updates at a time; a database newer than this
                program is left alone. Safe to run again after a failure or an interruption.
  create-base   Creates the suite's base tables in an empty database (a new installation) and
                records the structure version given with --base-version (default 0.00.00), so
                that "update" then brings it to the current structure. Refuses a database that
                is already in use (it records a version or holds any of the base tables).
  sql BATCH     Runs one T-SQL batch (or, for "-", the text on standard input) through the
                program's own connection, as the program would, and prints its first result set
                as an aligned table (--tsv: tab-separated values with a header line) or the number
                of rows it changed. On an error, the database's message goes to standard error.

The connection is the DATABASE setting of the station's config.ini (in PATHSISTEMA, or beside this
program), unless --database or the PDVCONFIG_DATABASE environment variable gives one, written as
that setting is: "Provider=SQLite;Data Source=/path/base.db" for the embedded database, or an SQL
Server string ("Provider=SQLOLEDB;Data Source=host\instance;Initial Catalog=db;User ID=u;
Password=p"). Prefer the environment variable for strings with a password: the command line is
visible to every user of the machine.

The branch is the IDESTABELECIMENTO setting of config.ini unless --filial gives it; it must be a
row of FILIAIS. Its tax regime is that row's ENQUADFISCO when the column exists, otherwise the
fiscoEnquadrado setting, or --regime.

Exit status: 0 on success, 1 when the run failed or was refused (the reason is on standard error),
2 for a usage error.)";

int NumeroOpcao(const QCommandLineParser& opcoes, const QCommandLineOption& opcao, int padrao)
{
    if (!opcoes.isSet(opcao)) return padrao;
    bool ok = false;
    const int valor = opcoes.value(opcao).trimmed().toInt(&ok);
    if (!ok || valor <= 0)
        throw pdv::ErroPdv(QStringLiteral("--%1 espera um número positivo, não \"%2\".")
                               .arg(opcao.names().constFirst(), opcoes.value(opcao)));
    return valor;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pdvconfig-db"));
    QTextStream erros(stderr);

    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Database structure maintenance of the point-of-sale suite.") +
        QString::fromUtf8(Ajuda));
    opcoes.addHelpOption();
    opcoes.addPositionalArgument(QStringLiteral("command"), QStringLiteral("update, create-base or sql"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("The connection string."),
                                      QStringLiteral("string"));
    const QCommandLineOption versaoBase(QStringLiteral("base-version"),
                                        QStringLiteral("create-base: the structure version to record."),
                                        QStringLiteral("version"), QStringLiteral("0.00.00"));
    const QCommandLineOption filial(
        QStringLiteral("filial"), QStringLiteral("update: the installation's branch code (FILIAIS.CODIGO)."),
        QStringLiteral("code"));
    const QCommandLineOption regime(
        QStringLiteral("regime"),
        QStringLiteral("update: the branch's tax regime (1, 2 or 3), when FILIAIS does not record it."),
        QStringLiteral("regime"));
    opcoes.addOption(database);
    opcoes.addOption(versaoBase);
    const QCommandLineOption tsv(
        QStringLiteral("tsv"),
        QStringLiteral("sql: tab-separated values with a header line instead of a table."));
    opcoes.addOption(filial);
    opcoes.addOption(regime);
    opcoes.addOption(tsv);
    opcoes.process(aplicacao);

    const QStringList argumentos = opcoes.positionalArguments();
    const QString comando = argumentos.value(0);
    const bool sql = comando == u"sql";
    if (!(comando == u"update" || comando == u"create-base" || sql) || argumentos.size() != (sql ? 2 : 1)) {
        erros << "pdvconfig-db: say update, create-base or sql \"BATCH\" (see --help)." << Qt::endl;
        return 2;
    }

    pdv::SaidaConsole saida;
    pdv::instalaDesktop(&saida);
    pdv::DefineFormatosPadrao();
    pdv::PathSistema = pdv::PastaSistemaPadrao();
    pdv::PathTemp = pdv::PastaTempPadrao();
    try {
        QString conexao = opcoes.value(database);
        if (conexao.isEmpty()) conexao = qEnvironmentVariable("PDVCONFIG_DATABASE");
        if (conexao.isEmpty()) conexao = pdv::LeConfig(QStringLiteral("DATABASE"));
        if (conexao.trimmed().isEmpty())
            throw pdv::ErroPdv(
                QStringLiteral("Nenhuma base de dados informada: configure DATABASE em %1 ou use --database.")
                    .arg(pdv::CaminhoConfigIni()));
        pdv::BaseDados base;
        base.dbConnect.defineStringConexao(conexao);
        base.dbConnect.abre();
        if (sql) {
            QString lote = argumentos.at(1);
            if (lote == u"-") lote = QTextStream(stdin).readAll();
            pdv::ResultadoLote resultado =
                base.dbConnect.backend().lote(lote, pdv::Conexao::TempoLimiteComandoS);
            QTextStream saida(stdout);
            pdv::EscreveResultado(
                resultado, opcoes.isSet(tsv) ? pdv::FormatoResultado::Tsv : pdv::FormatoResultado::Tabela,
                saida);
        } else if (comando == u"update") {
            pdv::AtualizacaoBanco atualizacao(saida);
            // Without the flag table the database was never set up by the suite.
            atualizacao.ProcessaTable(QStringLiteral("FLAGS_IN"));
            if (atualizacao.camposTabela().isEmpty())
                throw pdv::ErroPdv(
                    QStringLiteral("A base de dados não tem a estrutura do sistema (tabela FLAGS_IN "
                                   "ausente). Para uma instalação nova, execute antes "
                                   "\"pdvconfig-db create-base\"."));
            pdv::DefineFilialAtualizacao(
                NumeroOpcao(opcoes, filial, pdv::tConfig::IdEstabelecimento()),
                NumeroOpcao(opcoes, regime, pdv::RegimeFiscalDaEstacao()),
                {QStringLiteral("Informe a filial com --filial N, ou configure IDESTABELECIMENTO em %1.")
                     .arg(pdv::CaminhoConfigIni()),
                 QStringLiteral(
                     "Informe o enquadramento fiscal com --regime 1, 2 ou 3, ou configure fiscoEnquadrado "
                     "em %1.")
                     .arg(pdv::CaminhoConfigIni())});
            atualizacao.ProcessarRelat();
        } else {
            pdv::CriaBaseDados(opcoes.value(versaoBase), saida);
        }
    } catch (const std::exception& e) {
        erros << "pdvconfig-db: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    } catch (const pdv::AbortoSilencioso&) {
        return 1;
    }
    return 0;
}
