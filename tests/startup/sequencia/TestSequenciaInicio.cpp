/*
 * Tests the station start-up sequence from start to end against a SQLite central database at the
 * current structure, seeded with one city and one branch. Each run writes an on-line config.ini if
 * the test has not written one, then runs SequenciaInicio on a fresh TDados and a recording
 * screen. The tests check the globals it sets, the lines and status the screen shows, the boxes
 * raised through desk, and which failures throw. TearDown clears the environment variables and
 * resets tAmbiente and the start-up values, so no test sees another's globals.
 */
#include "TelaGravada.h"
#include "config/Encerramento.h"
#include "config/Globais.h"
#include "data/Consultas.h"
#include "data/registros/tAmbiente.h"
#include "datamodule/LinhasSemeadas.h"
#include "datamodule/UnitDados.h"
#include "schema/AtualizacaoFixture.h"
#include "startup/sequencia/ParametrosInicio.h"
#include "startup/sequencia/SequenciaInicio.h"
#include "startup/sequencia/TelaInicio.h"
#include "support/ConfigTeste.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace pdv::teste {
namespace {

class SequenciaInicioTeste : public AtualizacaoFixture {
protected:
    void SetUp() override
    {
        AtualizacaoFixture::SetUp();
        // A database at the current structure, opened by the sequence itself.
        abre(Modelo::Atualizada, u"central.db"_qs);
        // The fixture's connection must be open for InsereLinha; fecha below closes it again so
        // that the sequence opens the file through its own connection string.
        base->dbConnect.abre();
        InsereLinha(u"CIDADES"_qs, {{u"CODIGO"_qs, 10}, {u"NOME"_qs, u"CAMPINAS"_qs}, {u"UF"_qs, u"SP"_qs}});
        // CIDADE 10 points at the city row above, which is how the third screen line gets
        // "CAMPINAS - SP".
        InsereLinha(u"FILIAIS"_qs, {{u"CODIGO"_qs, 1},
                                    {u"NOME"_qs, u"MERCADO BOM PREÇO"_qs},
                                    {u"ENDERECO"_qs, u"RUA DAS FLORES"_qs},
                                    {u"NUMERO"_qs, 120},
                                    {u"COMPLEM"_qs, u"LOJA 2"_qs},
                                    {u"BAIRRO"_qs, u"CENTRO"_qs},
                                    {u"CIDADE"_qs, 10},
                                    {u"CEP"_qs, u"13010-000"_qs},
                                    {u"CNPJ"_qs, u"12.ABC.345/01DE-35"_qs},
                                    {u"INSCEST"_qs, u"123456789"_qs},
                                    {u"ENQUADFISCO"_qs, u"3"_qs}});
        fecha();
        QDir().mkpath(caminho(u"sistema"_qs));
        QDir().mkpath(caminho(u"online"_qs));
        qputenv("PATHSISTEMA", caminho(u"sistema"_qs).toLocal8Bit());
        qputenv("TEMP", pasta.path().toLocal8Bit());
        // Unset so that a PATHONLINE from the runner's environment has no part in the on-line
        // folder the sequence uses.
        qunsetenv("PATHONLINE");
        escreveArquivo(u"sistema/prn_conf.ini"_qs, "[PDV]\nMODOIMP=G\nECF_MODELO=NENHUM\n");
        // DATABASE must stay the first entry: FalhasQueEncerramASequencia drops it with
        // removeFirst.
        parametros = {{u"DATABASE"_qs, u"Provider=SQLite;Data Source="_qs + caminho(u"central.db"_qs)},
                      {u"IDESTABELECIMENTO"_qs, u"1"_qs},
                      {u"PORTCC"_qs, u"1"_qs},
                      {u"PORTCT"_qs, u"2"_qs},
                      {u"PORTCH"_qs, u"3"_qs},
                      {u"COMPRAPORT"_qs, u"4"_qs}};
    }
    void TearDown() override
    {
        // The data module from the last run is destroyed first, while the environment and the
        // fixture's base still exist.
        dados.reset();
        qunsetenv("PATHSISTEMA");
        qunsetenv("TEMP");
        tAmbiente::Reinicia();
        LimpaValoresInicio();
        AtualizacaoFixture::TearDown();
    }
    // The on-line config.ini with the parameters (and the installation's own, older copy).
    void escreveConfig(const QString& pathOnLine = {}, const Parametros& p = {})
    {
        const QString online = pathOnLine.isEmpty() ? caminho(u"online/"_qs) : pathOnLine;
        // The default on-line folder is online/ under the fixture; a test can pass another one,
        // such as the system folder itself.
        escreveArquivo(u"online/config.ini"_qs, ConfigIni(p.isEmpty() ? parametros : p, online));
        // The system folder's copy carries only the on-line path and no parameters, so any
        // parameter the sequence reads must come from the on-line file.
        escreveArquivo(u"sistema/config.ini"_qs, ConfigIni({}, online));
    }
    void executa()
    {
        escreveConfigSeFaltar();
        // Reset first, so the previous TDados is gone before the new one is built and two never
        // exist at once.
        dados.reset();
        dados = std::make_unique<TDados>();
        SequenciaInicio s(*dados, tela);
        // The padded lower-case name is expected back trimmed and upper-cased, as "CAIXA-01".
        s.nomeDoComputador = [] { return u" caixa-01 "_qs; };
        s.Executa();
    }
    void escreveConfigSeFaltar()
    {
        if (!QFile::exists(caminho(u"online/config.ini"_qs))) escreveConfig();
    }
    // The central database as it is now, on the fixture's connection.
    void reabre()
    {
        // A new BaseDados on the same file, used to change the database between runs; callers
        // close it with fecha before running the sequence.
        base = std::make_unique<BaseDados>();
        base->dbConnect.defineStringConexao(u"Provider=SQLite;Data Source="_qs + caminho(u"central.db"_qs));
        base->dbConnect.abre();
    }
    void defineVersao(const QString& versao)
    {
        reabre();
        FlagDb(u"VERSAO"_qs, versao);
        fecha();
    }

    Parametros parametros;
    TelaGravada tela;
    std::unique_ptr<TDados> dados;
};

TEST_F(SequenciaInicioTeste, EstacaoConectadaMostraAFilial)
{
    executa();
    EXPECT_EQ(tela.copias, QStringList{u"config.ini"_qs});
    EXPECT_EQ(StatusConexao, 1);
    EXPECT_EQ(NomeEstacao, u"CAIXA-01"_qs);
    EXPECT_EQ(PathSistema, caminho(u"sistema/"_qs));
    EXPECT_EQ(IdEstabelecimento, 1);
    // Lines built from the seeded row: NOME; ENDERECO "Nº" NUMERO COMPLEM "-" BAIRRO; city "-" UF,
    // three spaces, "CEP:" CEP; then CNPJ and INSCEST.
    EXPECT_EQ(tela.linhas, (QStringList{u"MERCADO BOM PREÇO"_qs, u"RUA DAS FLORES Nº 120 LOJA 2 - CENTRO"_qs,
                                        u"CAMPINAS - SP   CEP: 13010-000"_qs,
                                        u"CNPJ: 12.ABC.345/01DE-35 :: Insc. Estadual: 123456789"_qs}));
    EXPECT_EQ(tela.atualizacoes, 0); // "9.6"
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty()) << qPrintable(desk.textosDasCaixas().join(u'\n'));
    EXPECT_EQ(PortadorCheque, 3);
    EXPECT_EQ(tela.status.first(), u"Verificando configuração Off-Line..."_qs);
    EXPECT_EQ(tela.status.last(), u"Aguarde..."_qs);
    EXPECT_EQ(esperas.back(), 1500);
    EXPECT_TRUE(ExpressaoLocalEstoque.contains(u"THEN 'D' ELSE CAST"_qs));
}

TEST_F(SequenciaInicioTeste, CopiaDaConfiguracaoSoQuandoAsPastasDiferem)
{
    // The program runs from the on-line folder itself: nothing to copy.
    escreveConfig(caminho(u"sistema/"_qs));
    escreveArquivo(u"sistema/config.ini"_qs, ConfigIni(parametros, caminho(u"sistema/"_qs)));
    executa();
    EXPECT_TRUE(tela.copias.isEmpty());

    // The same folder written in another letter case is another folder to this comparison.
    tela.copias.clear();
    const QString outraCaixa = caminho(u"SISTEMA/"_qs);
    escreveArquivo(u"sistema/config.ini"_qs, ConfigIni(parametros, outraCaixa));
    // The upper-case folder is a separate directory on a case-sensitive file system, so it needs a
    // config.ini of its own to be copied from.
    escreveArquivo(u"SISTEMA/config.ini"_qs, ConfigIni(parametros, outraCaixa));
    executa();
    EXPECT_EQ(tela.copias, QStringList{u"config.ini"_qs});
}

TEST_F(SequenciaInicioTeste, VersaoDaBaseDecideAAtualizacao)
{
    // "10.0" expecting no update shows that the version is compared as a number: as text it would
    // sort below "9.6". An empty VERSAO counts as old.
    const struct {
        const char* versao;
        int atualizacoes;
    } casos[] = {{"3.09", 1}, {"3.05", 1}, {"", 1}, {"9.6", 0}, {"10.0", 0}};
    for (const auto& c : casos) {
        defineVersao(QString::fromLatin1(c.versao));
        // Boxes and the update count are cleared on each pass, since the fixture is shared by
        // every case in the loop.
        desk.limpa();
        tela.atualizacoes = 0;
        executa();
        EXPECT_EQ(tela.atualizacoes, c.atualizacoes) << c.versao;
        // The outdated-version box is shown exactly when an update runs.
        EXPECT_EQ(desk.textosDasCaixas().contains(u"Versão do sistema desatualizado."_qs), c.atualizacoes > 0)
            << c.versao;
    }
}

TEST_F(SequenciaInicioTeste, MensagensDosParametros)
{
    // An empty value and a blank one (a single space) are each reported as not configured.
    const struct {
        const char* chave;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"PORTCH", "", "Portador não configurado para Carteira, Cheque e/ou Cartão."},
        {"COMPRAPORT", " ", "Portador para compra não configurado."},
    };
    for (const auto& c : casos) {
        Parametros p = parametros;
        // Only the matching key's value changes; the other parameters keep the fixture's defaults.
        for (auto& [chave, valor] : p)
            if (chave == QLatin1String(c.chave)) valor = QString::fromLatin1(c.valor);
        escreveConfig({}, p);
        desk.limpa();
        executa();
        EXPECT_EQ(desk.textosDasCaixas(), QStringList{QString::fromUtf8(c.mensagem)}) << c.chave;
    }
}

TEST_F(SequenciaInicioTeste, FalhasQueEncerramASequencia)
{
    // No connection string: its message, and the sequence stops there.
    parametros.removeFirst();
    escreveConfig();
    // The box is shown first, and then the sequence stops by throwing AbortoSilencioso.
    EXPECT_THROW(executa(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"String de acesso a base de dados não configurada."_qs});

    // No branch: the application is asked to end.
    parametros = {{u"DATABASE"_qs, u"Provider=SQLite;Data Source="_qs + caminho(u"central.db"_qs)}};
    escreveConfig();
    desk.limpa();
    EXPECT_THROW(executa(), AbortoSilencioso);
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_TRUE(desk.textosDasCaixas().contains(u"ID. do Estabelecimento não informado ou inválido."_qs));

    // A number that is not one: the error's own text, for the application's error box.
    parametros << QPair{u"IDESTABELECIMENTO"_qs, u"1x"_qs};
    escreveConfig();
    // A malformed number throws ErroPdv instead, whose text is left for the application's error
    // box.
    EXPECT_THROW(executa(), ErroPdv);
}

TEST_F(SequenciaInicioTeste, CodigoDeBarrasCurtoEncerra)
{
    reabre();
    ExecSql(u"DROP TABLE ESTCOD"_qs, true);
    // EAN is recreated at 13 characters, one below the 14 the sequence requires.
    ExecSql(u"CREATE TABLE ESTCOD ( CODIGO NUMERIC(6,0) NOT NULL, EAN VARCHAR(13) NOT NULL )"_qs, true);
    fecha();
    EXPECT_THROW(executa(), AbortoSilencioso);
    EXPECT_TRUE(desk.textosDasCaixas().contains(
        u"Tamanho do campo \"EAN\" da tabela \"ESTCOD\" deve ser maior ou igual a 14."_qs))
        << qPrintable(desk.textosDasCaixas().join(u'\n'));
}

TEST_F(SequenciaInicioTeste, PastaTemporariaInvalidaPedeEncerramento)
{
    // A TEMP folder that does not exist: the sequence finishes, but asks the application to end.
    qputenv("TEMP", caminho(u"nao-existe"_qs).toLocal8Bit());
    executa(); // the sequence goes on; the request takes effect afterwards
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_EQ(desk.textosDasCaixas().value(0), u"Diretório temporário não configurado ou inválido."_qs);

    // No TEMP at all is the rule on Linux: TMPDIR (else /tmp) takes its place, without a word.
    CancelaPedidoEncerramento();
    desk.limpa();
    qunsetenv("TEMP");
    qputenv("TMPDIR", pasta.path().toLocal8Bit());
    executa();
    qunsetenv("TMPDIR");
    EXPECT_FALSE(EncerramentoPedido());
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty()) << qPrintable(desk.textosDasCaixas().join(u" | "_qs));
    // The private folder is named with the effective user id, e.g. uid 1000 gives
    // "<TMPDIR>/Quarvelin-1000/".
    EXPECT_EQ(PathTempSistema, pasta.path() + u"/Quarvelin-%1/"_qs.arg(::geteuid()));
}

// Each user has a private folder of their own; one that cannot be used is told once, with the
// reason, and the program ends without going on to messages that would blame something else.
TEST_F(SequenciaInicioTeste, PastaPrivadaQueNaoServeEncerraComOMotivo)
{
    qputenv("TEMP", pasta.path().toLocal8Bit());
    // A plain file takes the private folder's name, so the folder cannot be created or used.
    escreveArquivo(u"Quarvelin-%1"_qs.arg(::geteuid()), "não é uma pasta");
    EXPECT_THROW(executa(), AbortoSilencioso);
    EXPECT_TRUE(EncerramentoPedido());
    const QStringList caixas = desk.textosDasCaixas();
    ASSERT_EQ(caixas.size(), 1) << qPrintable(caixas.join(u" | "_qs));
    EXPECT_TRUE(caixas[0].contains(u"não é uma pasta"_qs)) << qPrintable(caixas[0]);
}

} // namespace
} // namespace pdv::teste
