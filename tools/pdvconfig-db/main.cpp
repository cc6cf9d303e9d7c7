// pdvconfig-db: brings the suite's database to the current structure, or creates the base database
// of a new installation, without windows.

#include "ResultadoTexto.h"
#include "SaidaConsole.h"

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
#include "startup/Config.h"
#include "startup/Globais.h"
#include "startup/tConfig.h"
#include "startup/transferencia/AssinaturaArquivo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

const char* const Ajuda = R"(
Comandos:
  update        Leva a base de dados à estrutura atual: cria as tabelas que faltam, acrescenta as
                colunas que faltam, muda tipos de colunas, apaga colunas e tabelas obsoletas e
                grava as novas versões da estrutura e dos módulos. O andamento vai para a saída
                de erros, a mensagem final para a saída padrão. As linhas que já existem recebem
                o código da filial da instalação e o seu enquadramento fiscal, por isso a filial
                precisa ser conhecida (veja --filial). Só uma estação atualiza por vez; uma base
                mais nova que este programa não é tocada. Pode ser executado de novo depois de
                uma falha ou interrupção.
  create-base   Cria as tabelas básicas do sistema numa base vazia (uma instalação nova) e grava a
                versão de estrutura dada em --base-version (padrão 0.00.00), para que "update"
                a leve depois à estrutura atual. Recusa uma base já em uso (que grava uma versão
                ou tem alguma das tabelas básicas).
  sql LOTE      Executa um lote T-SQL (ou, para "-", o texto da entrada padrão) pela conexão do
                próprio programa, como o programa o faria, e mostra o primeiro conjunto de
                resultados como uma tabela alinhada (--tsv: valores separados por tabulação, com
                uma linha de cabeçalho) ou o número de linhas alteradas. Num erro, a mensagem da
                base vai para a saída de erros.
  demo PASTA    Cria na pasta uma estação de demonstração completa: config.ini (e a sua cópia
                mestra na pasta on-line PASTA/online/), prn_conf.ini, off/offlib.ini,
                off/FILIAIS.DBF e uma base embutida com filiais, usuários, produtos e clientes,
                na versão de estrutura 3.05, para que o primeiro início do programa a atualize.
                Mostra as senhas de demonstração. Recusa uma pasta que já tem uma estação
                (config.ini), a menos que --substituir seja informado.
  sign-update ARQUIVO
                Assina o atualizador ARQUIVO com a chave privada PEM de --key (Ed25519, ou RSA
                de 2048 bits ou mais, com PSS e SHA-256) e grava a assinatura em ARQUIVO.sig, ao
                lado dele. Mostra a linha da chave pública que as estações usam para conferi-la
                (ChaveAtualizacao, na seção OUTROS do config.ini). Uma chave nova:
                "openssl genpkey -algorithm ed25519 -out chave.pem". Guarde a chave privada fora
                das estações.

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
    pdv::CarregaTraducaoQt(aplicacao);

    pdv::LinhaDeComando linha(
        QStringLiteral("Manutenção da estrutura da base de dados do sistema de pontos de venda.") +
            QString::fromUtf8(Ajuda),
        QStringLiteral("%1 (estrutura da base de dados %2)")
            .arg(pdv::VersaoAplicativo, pdv::VersaoEstruturaAtual));
    QCommandLineParser& opcoes = linha.opcoes;
    opcoes.addPositionalArgument(QStringLiteral("comando"),
                                 QStringLiteral("update, create-base, sql, demo ou sign-update"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("A string de conexão."),
                                      QStringLiteral("string"));
    const QCommandLineOption versaoBase(QStringLiteral("base-version"),
                                        QStringLiteral("create-base: a versão de estrutura a gravar."),
                                        QStringLiteral("versão"), QStringLiteral("0.00.00"));
    const QCommandLineOption filial(
        QStringLiteral("filial"),
        QStringLiteral("update: o código da filial da instalação (FILIAIS.CODIGO)."),
        QStringLiteral("código"));
    const QCommandLineOption regime(
        QStringLiteral("regime"),
        QStringLiteral("update: o enquadramento fiscal da filial (1, 2 ou 3), quando FILIAIS não o grava."),
        QStringLiteral("regime"));
    opcoes.addOption(database);
    opcoes.addOption(versaoBase);
    const QCommandLineOption tsv(
        QStringLiteral("tsv"),
        QStringLiteral(
            "sql: valores separados por tabulação, com uma linha de cabeçalho, em vez de uma tabela."));
    const QCommandLineOption substituir(
        QStringLiteral("substituir"),
        QStringLiteral(
            "demo: recria a estação numa pasta que já tem uma (apaga só os arquivos da estação)."));
    const QCommandLineOption chave(QStringLiteral("key"),
                                   QStringLiteral("sign-update: a chave privada PEM que assina."),
                                   QStringLiteral("arquivo"));
    opcoes.addOption(chave);
    opcoes.addOption(filial);
    opcoes.addOption(regime);
    opcoes.addOption(tsv);
    opcoes.addOption(substituir);
    if (const auto fim = linha.interpreta(QCoreApplication::arguments(), 2)) return *fim;

    const QStringList argumentos = opcoes.positionalArguments();
    const QString comando = argumentos.value(0);
    const bool sql = comando == u"sql";
    const bool demo = comando == u"demo";
    const bool assina = comando == u"sign-update";
    if (!(comando == u"update" || comando == u"create-base" || sql || demo || assina) ||
        argumentos.size() != (sql || demo || assina ? 2 : 1) || (assina && !opcoes.isSet(chave)))
        return pdv::LinhaDeComando::erroDeUso(QStringLiteral(
            "informe update, create-base, sql \"LOTE\", demo PASTA ou sign-update --key CHAVE ARQUIVO."));

    pdv::SaidaConsole saida;
    pdv::instalaDesktop(&saida);
    pdv::DefineFormatosPadrao();
    pdv::PathSistema = pdv::PastaSistemaPadrao();
    pdv::PathTemp = pdv::PastaTempPadrao();
    try {
        if (assina) {
            const QString arquivo = argumentos.at(1);
            const QString publica = pdv::AssinaturaArquivo::Assina(arquivo, opcoes.value(chave),
                                                                   arquivo + QStringLiteral(".sig"));
            QTextStream(stdout) << "Assinatura gravada em " << arquivo << ".sig" << Qt::endl
                                << "Chave pública para o config.ini das estações (seção OUTROS):" << Qt::endl
                                << "ChaveAtualizacao=" << publica << Qt::endl;
            return 0;
        }
        if (demo) {
            pdv::demo::OpcoesEstacaoDemo opcoesDemo;
            opcoesDemo.substituir = opcoes.isSet(substituir);
            MostraEstacao(pdv::demo::CriaEstacaoDemo(argumentos.at(1), opcoesDemo, saida));
            return 0;
        }
        QString conexao = opcoes.value(database);
        if (conexao.isEmpty()) conexao = qEnvironmentVariable("PDVCONFIG_DATABASE");
        if (conexao.isEmpty()) conexao = pdv::LeConfig(QStringLiteral("DATABASE"));
        if (conexao.trimmed().isEmpty())
            throw pdv::ErroPdv(
                QStringLiteral("Nenhuma base de dados informada: configure DATABASE em %1 ou use --database.")
                    .arg(pdv::CaminhoConfigIni()));
        pdv::BaseDados base;
        base.dbConnect.defineStringConexao(conexao);
        // Only a new installation's base may be a new file: elsewhere a missing one is a wrong path.
        base.dbConnect.abre(comando == u"create-base" ? pdv::ArquivoBase::CriaSeFaltar
                                                      : pdv::ArquivoBase::Existente);
        if (sql) {
            QString lote = argumentos.at(1);
            if (lote == u"-") lote = QTextStream(stdin).readAll();
            pdv::ResultadoLote resultado = base.dbConnect.backend().lote(lote, pdv::TempoLimiteComandoS);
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
            atualizacao.Atualiza();
        } else {
            pdv::CriaBaseDados(opcoes.value(versaoBase), saida);
        }
    } catch (const std::exception& e) {
        QTextStream(stderr) << "pdvconfig-db: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    } catch (const pdv::AbortoSilencioso&) {
        return 1;
    }
    return 0;
}
