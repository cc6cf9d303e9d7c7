// pdvconfig-db: brings the suite's database to the current structure, or creates the base database
// of a new installation, without windows.

#include "ResultadoTexto.h"
#include "SaidaConsole.h"

#include "config/Config.h"
#include "config/Globais.h"
#include "config/tConfig.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "core/LinhaDeComando.h"
#include "data/BaseDados.h"
#include "data/conexao/Conexao.h"
#include "demo/EstacaoDemo.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/CriadorBase.h"
#include "schema/atualizacao/FilialAtualizacao.h"
#include "schema/atualizacao/Versoes.h"
#include "startup/transferencia/AssinaturaArquivo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <optional>
#include <vector>

namespace {

// What a command takes and does: the help is made from this table, and a command accepts only
// the options it names.
struct Comando {
    // Matched exactly against the first positional argument, and also used as the usage text and
    // in error messages.
    const char* nome;
    const char* argumento; // the one positional argument it takes, as the help names it; null: none
    QStringList opcoes;    // the options it accepts
    QStringList exigidas;  // those of them it cannot run without
    const char* ajuda;     // one paragraph, already broken into lines
    // Runs with the parsed options and the positional argument after the command name (empty when
    // there is none). The int it returns becomes the process exit code.
    int (*executa)(const QCommandLineParser& opcoes, const QString& argumento, pdv::SaidaConsole& saida);
};

// Appended to the program's help after the command list. It describes where the connection and
// branch come from and what the exit codes mean.
const char* const AjudaConexao = R"(
A conexão é o parâmetro DATABASE do config.ini da estação (em PATHSISTEMA, ou ao lado deste
programa), a menos que --database ou a variável de ambiente PDVCONFIG_DATABASE informe outra,
escrita como esse parâmetro: "Provider=SQLite;Data Source=/caminho/base.db" para a base
embutida, ou uma string do SQL Server ("Provider=SQLOLEDB;Data Source=servidor\instancia;
Initial Catalog=banco;User ID=u;Password=s"). Prefira a variável de ambiente para strings com
senha: a linha de comando é visível a todos os usuários da máquina.

A filial é o parâmetro IDESTABELECIMENTO do config.ini, a menos que --filial a informe; ela
precisa ser uma linha de FILIAIS. O seu enquadramento fiscal é o ENQUADFISCO dessa linha quando
a coluna existe, senão o parâmetro fiscoEnquadrado, ou --regime.

Saída: 0 em caso de sucesso, 1 quando a execução falhou ou foi recusada (o motivo vai para a
saída de erros), 2 para um erro de uso.)";

// The summary goes to standard output and includes each demo user's password and the certificate
// PIN.
void MostraEstacao(const pdv::demo::EstacaoCriada& e)
{
    QTextStream saida(stdout);
    saida << "Estação de demonstração criada em " << e.pasta << Qt::endl
          << "  pasta on-line: " << e.pastaOnLine << Qt::endl;
    for (const QString& arquivo : e.arquivos) saida << "  " << arquivo << Qt::endl;
    saida << "Base de dados na versão de estrutura " << pdv::demo::VersaoEstruturaDemo
          << " (o primeiro início do programa a atualiza): " << e.filiais << " filiais, " << e.produtos
          << " produtos com " << e.codigosBarras << " códigos de barras, " << e.clientes << " clientes."
          << Qt::endl
          << "Usuários de demonstração (código, nome, senha):" << Qt::endl;
    for (const auto& u : e.usuarios)
        saida << "  " << u.codigo << "  " << u.nome << "  " << u.senha << Qt::endl;
    saida << "NFC-e em homologação; PIN do certificado da matriz (NFC-e/Certificados/matriz.pfx): "
          << e.pinCertificado << Qt::endl
          << "(As senhas e o PIN ficam também em " << e.pasta << "senhas-demo.txt, que só o dono lê.)"
          << Qt::endl
          << "ECF: o simulador da impressora (Bematech na COM1), configurado em " << e.pasta
          << "ecf_simulador.ini." << Qt::endl;
    saida << "Para usá-la: PATHSISTEMA=" << e.pasta << " pdvconfig" << Qt::endl;
}

// An unset option returns `padrao` without any check. A set value is trimmed and must be a
// positive int, so " 7 " gives 7, while "0", "-3" or "abc" throw ErroPdv quoting the raw value.
int NumeroOpcao(const QCommandLineParser& opcoes, const QString& opcao, int padrao)
{
    if (!opcoes.isSet(opcao)) return padrao;
    bool ok = false;
    const int valor = opcoes.value(opcao).trimmed().toInt(&ok);
    if (!ok || valor <= 0)
        throw pdv::ErroPdv(
            QStringLiteral("--%1 espera um número positivo, não \"%2\".").arg(opcao, opcoes.value(opcao)));
    return valor;
}

// The station's database, open: from --database, PDVCONFIG_DATABASE or the station's DATABASE.
void Conecta(pdv::BaseDados& base, const QCommandLineParser& opcoes, pdv::ArquivoBase arquivo)
{
    // Precedence: --database, then PDVCONFIG_DATABASE, then DATABASE from the station's
    // config.ini. An empty value at one step falls through to the next.
    QString conexao = opcoes.value(QStringLiteral("database"));
    if (conexao.isEmpty()) conexao = qEnvironmentVariable("PDVCONFIG_DATABASE");
    if (conexao.isEmpty()) conexao = pdv::LeConfig(QStringLiteral("DATABASE"));
    // A value made only of blanks passes the isEmpty checks above, so it is refused here along
    // with an empty one.
    if (conexao.trimmed().isEmpty())
        throw pdv::ErroPdv(
            QStringLiteral("Nenhuma base de dados informada: configure DATABASE em %1 ou use --database.")
                .arg(pdv::CaminhoConfigIni()));
    base.dbConnect.defineStringConexao(conexao);
    // `arquivo` tells the connection whether a missing embedded database file may be created or is
    // an error.
    base.dbConnect.abre(arquivo);
}

// Opens an existing database, checks that it carries the suite's structure, sets the branch and
// its tax regime for rows that need them, and runs the structure update.
int Atualiza(const QCommandLineParser& opcoes, const QString&, pdv::SaidaConsole& saida)
{
    pdv::BaseDados base;
    Conecta(base, opcoes, pdv::ArquivoBase::Existente);
    pdv::AtualizacaoBanco atualizacao(saida);
    // Without the flag table the database was never set up by the suite.
    atualizacao.ProcessaTable(QStringLiteral("FLAGS_IN"));
    // An empty column list for FLAGS_IN is taken to mean the table is absent. Such a database is
    // refused and the user is pointed to create-base.
    if (atualizacao.camposTabela().isEmpty())
        throw pdv::ErroPdv(QStringLiteral("A base de dados não tem a estrutura do sistema (tabela FLAGS_IN "
                                          "ausente). Para uma instalação nova, execute antes "
                                          "\"pdvconfig-db create-base\"."));
    // --filial and --regime override the station's configured values. The two messages are passed
    // on for use when the branch or regime remains unknown.
    pdv::DefineFilialAtualizacao(
        NumeroOpcao(opcoes, QStringLiteral("filial"), pdv::tConfig::IdEstabelecimento()),
        NumeroOpcao(opcoes, QStringLiteral("regime"), pdv::RegimeFiscalDaEstacao()),
        {QStringLiteral("Informe a filial com --filial N, ou configure IDESTABELECIMENTO em %1.")
             .arg(pdv::CaminhoConfigIni()),
         QStringLiteral("Informe o enquadramento fiscal com --regime 1, 2 ou 3, ou configure fiscoEnquadrado "
                        "em %1.")
             .arg(pdv::CaminhoConfigIni())});
    atualizacao.Atualiza();
    return 0;
}

int CriaBase(const QCommandLineParser& opcoes, const QString&, pdv::SaidaConsole& saida)
{
    pdv::BaseDados base;
    // Only a new installation's base may be a new file: elsewhere a missing one is a wrong path.
    Conecta(base, opcoes, pdv::ArquivoBase::CriaSeFaltar);
    // Because --base-version has a default, value() returns "0.00.00" when the option is not
    // given.
    pdv::CriaBaseDados(opcoes.value(QStringLiteral("base-version")), saida);
    return 0;
}

int ExecutaSql(const QCommandLineParser& opcoes, const QString& argumento, pdv::SaidaConsole&)
{
    pdv::BaseDados base;
    Conecta(base, opcoes, pdv::ArquivoBase::Existente);
    // "-" reads the whole of standard input as the batch. Any other argument is the batch text
    // itself.
    const QString lote = argumento == u"-" ? QTextStream(stdin).readAll() : argumento;
    // The batch runs on the program's own backend, with its standard command time limit.
    pdv::ResultadoLote resultado = base.dbConnect.backend().lote(lote, pdv::TempoLimiteComandoS);
    QTextStream saida(stdout);
    pdv::EscreveResultado(resultado,
                          opcoes.isSet(QStringLiteral("tsv")) ? pdv::FormatoResultado::Tsv
                                                              : pdv::FormatoResultado::Tabela,
                          saida);
    return 0;
}

// Only --substituir is taken from the command line. The product and customer counts keep their
// defaults of 3000 and 2000.
int CriaDemo(const QCommandLineParser& opcoes, const QString& pasta, pdv::SaidaConsole& saida)
{
    pdv::demo::OpcoesEstacaoDemo opcoesDemo;
    opcoesDemo.substituir = opcoes.isSet(QStringLiteral("substituir"));
    MostraEstacao(pdv::demo::CriaEstacaoDemo(pasta, opcoesDemo, saida));
    return 0;
}

int AssinaAtualizador(const QCommandLineParser& opcoes, const QString& arquivo, pdv::SaidaConsole&)
{
    // The signature goes beside the file, as the file name plus ".sig". The returned public key is
    // printed ready to paste into config.ini.
    const QString publica = pdv::AssinaturaArquivo::Assina(arquivo, opcoes.value(QStringLiteral("key")),
                                                           arquivo + QStringLiteral(".sig"));
    QTextStream(stdout) << "Assinatura gravada em " << arquivo << ".sig" << Qt::endl
                        << "Chave pública para o config.ini das estações (seção OUTROS):" << Qt::endl
                        << "ChaveAtualizacao=" << publica << Qt::endl;
    return 0;
}

const std::vector<Comando>& Comandos()
{
    // The table is built once, on the first call, so the pointers ComandoChamado returns stay
    // valid until the program exits. Its order is the order of the help and of the command list in
    // usage errors.
    static const std::vector<Comando> comandos = {
        {"update",
         nullptr,
         {u"database"_qs, u"filial"_qs, u"regime"_qs},
         {},
         R"(Leva a base de dados à estrutura atual: cria as tabelas que faltam, acrescenta as
colunas que faltam, muda tipos de colunas, apaga colunas e tabelas obsoletas e
grava as novas versões da estrutura e dos módulos. O andamento vai para a saída
de erros, a mensagem final para a saída padrão. As linhas que já existem recebem
o código da filial da instalação e o seu enquadramento fiscal, por isso a filial
precisa ser conhecida (veja --filial). Só uma estação atualiza por vez; uma base
mais nova que este programa não é tocada. Pode ser executado de novo depois de
uma falha ou interrupção.)",
         Atualiza},
        {"create-base",
         nullptr,
         {u"database"_qs, u"base-version"_qs},
         {},
         R"(Cria as tabelas básicas do sistema numa base vazia (uma instalação nova) e grava a
versão de estrutura dada em --base-version (padrão 0.00.00), para que "update"
a leve depois à estrutura atual. Recusa uma base já em uso (que grava uma versão
ou tem alguma das tabelas básicas).)",
         CriaBase},
        {"sql",
         "LOTE",
         {u"database"_qs, u"tsv"_qs},
         {},
         R"(Executa um lote T-SQL (ou, para "-", o texto da entrada padrão) pela conexão do
próprio programa, como o programa o faria, e mostra o primeiro conjunto de
resultados como uma tabela alinhada (--tsv: valores separados por tabulação, com
uma linha de cabeçalho) ou o número de linhas alteradas. Num erro, a mensagem da
base vai para a saída de erros.)",
         ExecutaSql},
        {"demo",
         "PASTA",
         {u"substituir"_qs},
         {},
         R"(Cria na pasta uma estação de demonstração completa: config.ini (e a sua cópia
mestra na pasta on-line PASTA/online/), prn_conf.ini, off/offlib.ini,
off/FILIAIS.DBF e uma base embutida com filiais, usuários, produtos e clientes,
na versão de estrutura 3.05, para que o primeiro início do programa a atualize.
Mostra as senhas de demonstração. Recusa uma pasta que já tem uma estação
(config.ini), a menos que --substituir seja informado.)",
         CriaDemo},
        {"sign-update",
         "ARQUIVO",
         {u"key"_qs},
         {u"key"_qs},
         R"(Assina o atualizador ARQUIVO com a chave privada PEM de --key (Ed25519, ou RSA
de 2048 bits ou mais, com PSS e SHA-256) e grava a assinatura em ARQUIVO.sig, ao
lado dele. Mostra a linha da chave pública que as estações usam para conferi-la
(ChaveAtualizacao, na seção OUTROS do config.ini). Uma chave nova:
"openssl genpkey -algorithm ed25519 -out chave.pem". Guarde a chave privada fora
das estações.)",
         AssinaAtualizador},
    };
    return comandos;
}

// For example, {"sql", "LOTE"} gives "sql LOTE", and "update", which takes no argument, gives
// "update".
QString UsoDe(const Comando& c)
{
    return QString::fromLatin1(c.nome) + (c.argumento ? u' ' + QString::fromLatin1(c.argumento) : QString());
}

// "Comandos:" and each command's paragraph beside its usage (below it when the usage is long).
QString AjudaDosComandos()
{
    // Help paragraphs start at column 16. A usage of up to 14 characters shares its line with the
    // first help line.
    constexpr int Recuo = 16;
    QString ajuda = QStringLiteral("\nComandos:\n");
    for (const Comando& c : Comandos()) {
        const QString uso = QStringLiteral("  ") + UsoDe(c);
        const QStringList linhas = QString::fromUtf8(c.ajuda).split(u'\n');
        // For example, "  sql LOTE" has 10 characters and fits, padded to 16. "  sign-update
        // ARQUIVO" has 21 and goes on a line of its own, and all its help lines are then indented.
        const bool cabe = uso.size() < Recuo - 1;
        ajuda += cabe ? uso.leftJustified(Recuo) + linhas.first() + u'\n' : uso + u'\n';
        // Starts at 1 when the first help line already sits beside the usage, and at 0 otherwise.
        for (qsizetype i = cabe ? 1 : 0; i < linhas.size(); ++i)
            ajuda += QString(Recuo, u' ') + linhas.at(i) + u'\n';
    }
    return ajuda;
}

// Returns null for an unknown or empty name. argumentos.value(0) yields an empty string when no
// positional argument was given.
const Comando* ComandoChamado(const QString& nome)
{
    for (const Comando& c : Comandos())
        if (nome == QLatin1String(c.nome)) return &c;
    return nullptr;
}

// The usage error of a command line that names a command, or nothing when it is right.
std::optional<QString> ErroDeUso(const Comando& c, const QCommandLineParser& opcoes,
                                 const QStringList& argumentos)
{
    // The count includes the command name itself. For example, "demo" with no folder has 1
    // argument where 2 are expected, giving "demo espera PASTA.".
    if (argumentos.size() != (c.argumento ? 2 : 1))
        return c.argumento
                   ? QStringLiteral("%1 espera %2.").arg(QLatin1String(c.nome), QLatin1String(c.argumento))
                   : QStringLiteral("%1 não leva argumentos.").arg(QLatin1String(c.nome));
    // One-letter names are the help's and the version's, handled before a command is read.
    for (const QString& opcao : opcoes.optionNames())
        if (opcao.size() > 1 && !c.opcoes.contains(opcao))
            return QStringLiteral("a opção --%1 não vale para %2.").arg(opcao, QLatin1String(c.nome));
    // Checked only after the options have been vetted, so sign-update without --key gets
    // "sign-update precisa de --key.".
    for (const QString& exigida : c.exigidas)
        if (!opcoes.isSet(exigida))
            return QStringLiteral("%1 precisa de --%2.").arg(QLatin1String(c.nome), exigida);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pdvconfig-db"));
    // Loads Qt's translations before the parser is built, so its own messages use them too.
    pdv::CarregaTraducaoQt(aplicacao);

    pdv::LinhaDeComando linha(
        QStringLiteral("Manutenção da estrutura da base de dados do sistema de pontos de venda.") +
            AjudaDosComandos() + QString::fromUtf8(AjudaConexao),
        QStringLiteral("%1 (estrutura da base de dados %2)")
            .arg(pdv::VersaoAplicativo, pdv::VersaoEstruturaAtual));
    QCommandLineParser& opcoes = linha.opcoes;
    QStringList nomes;
    for (const Comando& c : Comandos()) nomes << QString::fromLatin1(c.nome);
    // Lists the command names joined by commas, with "ou" before the last, for example "update,
    // create-base, sql, demo ou sign-update".
    opcoes.addPositionalArgument(QStringLiteral("comando"),
                                 nomes.mid(0, nomes.size() - 1).join(QStringLiteral(", ")) +
                                     QStringLiteral(" ou ") + nomes.last());
    opcoes.addOptions({
        {u"database"_qs, u"A string de conexão."_qs, u"string"_qs},
        {u"base-version"_qs, u"create-base: a versão de estrutura a gravar."_qs, u"versão"_qs, u"0.00.00"_qs},
        {u"key"_qs, u"sign-update: a chave privada PEM que assina."_qs, u"arquivo"_qs},
        {u"filial"_qs, u"update: o código da filial da instalação (FILIAIS.CODIGO)."_qs, u"código"_qs},
        {u"regime"_qs,
         u"update: o enquadramento fiscal da filial (1, 2 ou 3), quando FILIAIS não o grava."_qs,
         u"regime"_qs},
        {u"tsv"_qs,
         u"sql: valores separados por tabulação, com uma linha de cabeçalho, em vez de uma tabela."_qs},
        {u"substituir"_qs,
         u"demo: recria a estação numa pasta que já tem uma (apaga só os arquivos da estação)."_qs},
    });
    // When interpreta returns a value (help, version or a parse error), main exits with it and
    // runs no command.
    if (const auto fim = linha.interpreta(QCoreApplication::arguments(), 2)) return *fim;

    const QStringList argumentos = opcoes.positionalArguments();
    const Comando* comando = ComandoChamado(argumentos.value(0));
    // With no command, or an unknown one, the usage error lists each command's usage and returns
    // through erroDeUso.
    if (!comando) {
        QStringList usos;
        for (const Comando& c : Comandos()) usos << UsoDe(c);
        return pdv::LinhaDeComando::erroDeUso(
            QStringLiteral("informe um comando: %1.").arg(usos.join(u", "_qs)));
    }
    if (const auto erro = ErroDeUso(*comando, opcoes, argumentos))
        return pdv::LinhaDeComando::erroDeUso(*erro);

    // Console output, formats and the system and temp paths are set only after the command line
    // has been accepted, and before any command runs.
    pdv::SaidaConsole saida;
    pdv::instalaDesktop(&saida);
    pdv::DefineFormatosPadrao();
    pdv::PathSistema = pdv::PastaSistemaPadrao();
    pdv::PathTemp = pdv::PastaTempPadrao();
    try {
        // Failures inside a command surface as exceptions and become exit code 1.
        return comando->executa(opcoes, argumentos.value(1), saida);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "pdvconfig-db: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    } catch (const pdv::AbortoSilencioso&) {
        return 1;
    }
}
