/*
 * Tests the start-up adjustments driven by a station's parameters: field changes that
 * AjustesModelos makes to the data models, dependent start-up values and warnings, receipt printer
 * setup, and scale setup. The parametros helper writes config.ini, loads it into tConfig and then
 * runs CarregaParametrosInicio, so each case sees only the parameters it gives. TearDown clears
 * the start-up values so they do not leak into the next test. Warnings are checked as the texts
 * desk collects, cleared with limpa before each case.
 */
#include "config/Globais.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "datamodule/modelos/ModelosDados.h"
#include "startup/sequencia/AjustesModelos.h"
#include "startup/sequencia/ParametrosInicio.h"
#include "startup/sequencia/PerifericosInicio.h"
#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace pdv::teste {
namespace {

class AjustesInicio : public AmbienteTeste {
protected:
    // Start-up values are cleared before the base teardown so that no global set here outlives the
    // test.
    void TearDown() override
    {
        LimpaValoresInicio();
        AmbienteTeste::TearDown();
    }
    // The station's parameters, in the store and in config.ini, then the start-up values.
    void parametros(const Parametros& p)
    {
        // The file is written first because tConfig::Carrega reads it from PathSistema, and
        // CarregaParametrosInicio depends on tConfig being loaded.
        escreveArquivo(u"config.ini"_qs, ConfigIni(p, pasta.path()));
        tConfig::Carrega(IniFile(PathSistema + u"config.ini"_qs), pasta.path());
        CarregaParametrosInicio();
    }
};

// Every field the adjustments name is a field of the models: a rename would otherwise go unseen.
TEST_F(AjustesInicio, CamposNomeadosExistemNosModelos)
{
    ModelosDados modelos(nullptr);
    // Splits a component name at each position from the end down to 2, taking the left part as a
    // model and the rest as a field. For example, "tEstoqueNOME" tries "tEstoqueNOM" with "E" and
    // so on, until "tEstoque" with "NOME" is found.
    const auto existe = [&](const QString& componente) {
        for (qsizetype n = componente.size() - 1; n > 1; --n)
            if (DataSet* d = modelos.achaModelo(componente.left(n)); d && d->achaCampo(componente.mid(n)))
                return true;
        return false;
    };
    for (const AjusteModelo& a : AjustesModelos::Padrao().ajustes()) {
        for (const QString& c : a.campos) EXPECT_TRUE(existe(c)) << qPrintable(c);
        // A value starting with '@' names another field, which must exist as well.
        if (a.valor.startsWith(u'@')) {
            EXPECT_TRUE(existe(a.valor.mid(1))) << qPrintable(a.valor);
        }
    }
    EXPECT_THROW(AjustesModelos::Le(u"sempre : apaga tEstoqueNOME"_qs), ErroPdv);
    EXPECT_THROW(AjustesModelos::Le(u"sempre : rotulo tEstoqueNOME"_qs), ErroPdv);
}

// Each case loads its parameters, builds fresh models and applies the default adjustments. It then
// checks whether the field exists and, when a label is given, checks the label shown.
TEST_F(AjustesInicio, ParametrosMudamOsModelos)
{
    const struct {
        Parametros parametros;
        const char* modelo;
        const char* campo;
        bool existe;
        const char* rotulo; // null: not checked
    } casos[] = {
        {{}, "tEstoque", "TPCONSUMO", false, nullptr},
        {{{u"EstCtrlConsumoItem"_qs, u"TRUE"_qs}}, "tEstoque", "TPCONSUMO", true, nullptr},
        {{{u"EST_LOTE"_qs, u"TRUE"_qs}}, "tEstoque", "QTL", false, nullptr},
        {{{u"EstCodAux"_qs, u"TRUE"_qs}, {u"EstDescCodAux"_qs, u" Ref. "_qs}},
         "tEstcod",
         "CODAUX1",
         true,
         "Ref."},
        {{{u"EstDescCodAux"_qs, u"Ref."_qs}},
         "tEstoque",
         "CODAUX1",
         true,
         "Cód. Auxiliar 1"}, // EstCodAux off
        {{{u"Servico"_qs, u"TRUE"_qs}, {u"ServCtrl"_qs, u"1"_qs}}, "tItemSe", "SEXO", false, nullptr},
        {{{u"Servico"_qs, u"TRUE"_qs}, {u"ServCtrl"_qs, u"1"_qs}},
         "tAtPedido",
         "ITEMSE",
         true,
         "Cód.Automóvel"},
        {{{u"Servico"_qs, u"TRUE"_qs}, {u"ServCtrl"_qs, u"2"_qs}}, "tItemSe", "FABRICANTE", true, "Raça"},
        {{{u"Servico"_qs, u"TRUE"_qs},
          {u"ServCtrl"_qs, u"2"_qs},
          {u"OsVincularModeloCadastro"_qs, u"TRUE"_qs}},
         "tItemSe",
         "FABRICANTE",
         false,
         nullptr},
        {{{u"Servico"_qs, u"TRUE"_qs},
          {u"ServCtrl"_qs, u"2"_qs},
          {u"OsVincularModeloCadastro"_qs, u"TRUE"_qs}},
         "tItemSe",
         "CODITEMSETIPO",
         true,
         "Cod. Raça"},
        {{{u"Servico"_qs, u"TRUE"_qs}, {u"ServCtrl"_qs, u"2"_qs}},
         "tItemSe",
         "CODITEMSETIPO",
         false,
         nullptr},
        {{}, "tDavpre", "ITEMSE", false, nullptr}, // no services: ServCtrl is 0
    };
    // New models are built for every case, so adjustments from an earlier case cannot carry over.
    for (const auto& c : casos) {
        parametros(c.parametros);
        ModelosDados modelos(nullptr);
        AjustesModelos::Padrao().aplica(modelos);
        const Campo* campo =
            modelos.modelo(QString::fromLatin1(c.modelo)).achaCampo(QString::fromLatin1(c.campo));
        EXPECT_EQ(campo != nullptr, c.existe) << c.modelo << c.campo;
        if (campo && c.rotulo) {
            EXPECT_EQ(campo->rotuloExibido(), QString::fromUtf8(c.rotulo)) << c.modelo << c.campo;
        }
    }

    // Visibility follows its parameter both ways; a required credit limit.
    parametros({{u"EST_ESTOQUEDEPOSITO"_qs, u"TRUE"_qs}, {u"CliLimiteObrigatorio"_qs, u"TRUE"_qs}});
    // These models are reused across three aplica calls, which shows that aplica turns visibility
    // and flags back off, not just on.
    ModelosDados modelos(nullptr);
    AjustesModelos::Padrao().aplica(modelos);
    EXPECT_TRUE(modelos.modelo(u"tEstqt"_qs).campo(u"QTD"_qs).visivel);
    EXPECT_TRUE(modelos.modelo(u"tMovintc"_qs).campo(u"EST"_qs).visivel);
    EXPECT_TRUE(modelos.modelo(u"tPessoa"_qs).campo(u"LIMITE"_qs).obrigatorio);
    parametros({{u"EST_ESTOQUEDEPOSITO"_qs, u"FALSE"_qs}});
    AjustesModelos::Padrao().aplica(modelos);
    EXPECT_FALSE(modelos.modelo(u"tEstqt"_qs).campo(u"QTD"_qs).visivel);
    parametros({{u"EST_ESTOQUEDEPOSITO"_qs, u"TRUE"_qs}, {u"EST_QUANTLOC"_qs, u"TRUE"_qs}});
    AjustesModelos::Padrao().aplica(modelos);
    // EST_QUANTLOC hides the EST field even while EST_ESTOQUEDEPOSITO is on.
    EXPECT_FALSE(modelos.modelo(u"tMovintc"_qs).campo(u"EST"_qs).visivel);
}

TEST_F(AjustesInicio, ValoresDependentesEAvisos)
{
    EXPECT_THROW(parametros({{u"PORTCC"_qs, u"-1"_qs}}), ErroConversao); // a "0" in front refuses a sign

    // The derived values are checked below. FISCOPISCOFINS is the sum of the two rates written
    // with decimal commas: 1.65 + 7.6 = 9.25. An empty Ecf_NViasRecebimento becomes 1, and " sp "
    // is trimmed and upper-cased to SP.
    parametros({{u"pdvDescMaxVnd"_qs, u"10"_qs},
                {u"pdvDescMaxItem"_qs, u"5"_qs},
                {u"fiscoEnquadrado"_qs, u"2"_qs},
                {u"fiscoPis"_qs, u"1,65"_qs},
                {u"fiscoCofins"_qs, u"7,6"_qs},
                {u"Ecf_NViasRecebimento"_qs, u""_qs},
                {u"ESTADO"_qs, u" sp "_qs}});
    EXPECT_EQ(ValorInicio(u"DESCMAXITEM"_qs).value<Currency>(), Currency::deDouble(5));
    EXPECT_EQ(ValorInicio(u"FISCOPISCOFINS"_qs).value<Currency>(), Currency::deDouble(9.25));
    EXPECT_EQ(ValorInicio(u"Ecf_NViasRecebimento"_qs).toInt(), 1);
    EXPECT_EQ(FiscoEnquadrado, 2);
    EXPECT_EQ(EstadoPadrao, u"SP"_qs);

    desk.limpa();
    // Turning on the grade/colour option with this Grd_Item1 value triggers the barcode
    // configuration warning.
    parametros({{u"Est_GradeCor"_qs, u"TRUE"_qs}, {u"Grd_Item1"_qs, u"3"_qs}});
    EXPECT_EQ(desk.textosDasCaixas().value(0), u"A configuração do Cód.Barras para Grade/Cor está inválida e "
                                               u"ocorrerá inviabilidade no funcionamento.\n"
                                               "Entre em contato com Suporte Técnico."_qs);
    desk.limpa();
    // A single zero portador is enough for the one warning that names all three groups.
    PortadorCarteira = PortadorCartao = PortadorCompra = 1;
    PortadorCheque = 0;
    AvisaPortadores();
    EXPECT_EQ(desk.textosDasCaixas(),
              QStringList{u"Portador não configurado para Carteira, Cheque e/ou Cartão."_qs});
}

TEST_F(AjustesInicio, ImpressoraDeComprovantes)
{
    // LPT and COM names map to device files with the port number minus one, and a trailing colon
    // and lower case are accepted. Any other path is used as given.
    EXPECT_EQ(DispositivoDaSaida(u"LPT1"_qs), u"/dev/lp0"_qs);
    EXPECT_EQ(DispositivoDaSaida(u"com2:"_qs), u"/dev/ttyS1"_qs);
    EXPECT_EQ(DispositivoDaSaida(u"/tmp/saida"_qs), u"/tmp/saida"_qs);

    const QString saida = caminho(u"spool.txt"_qs);
    // The cases cover an unknown MODOIMP, which is named in the message; mode W with a printer
    // that is not installed, which falls back to the default printer; and a name that matches once
    // trimmed and compared without case. They also cover mode G with an unknown model, and the
    // greeting model spooling to a file, which raises no message.
    const struct {
        QByteArray prn;
        QStringList instaladas;
        const char* mensagem; // empty: none
    } casos[] = {
        {"MODOIMP=x\nECF_MODELO=NENHUM\n",
         {},
         "Falha ao identificar o método de impressão.\nModoImp desconhecido: 'X '"},
        {"MODOIMP=W\nECF_IMPRESSORA=Recibos\nECF_MODELO=nenhum\n",
         {u"Escritório"_qs},
         "Não foi possível configurar a impressora para emissão de comprovantes.\n"
         "Será utilizada a impressora padrão do Windows para esta finalidade."},
        {"MODOIMP=W\nECF_IMPRESSORA= recibos \nECF_MODELO=NENHUM\n", {u"Recibos"_qs}, ""},
        {"MODOIMP=G\nECF_MODELO=IMPRESSORA X\n", {}, "Impressora paralela configurada é inválida."},
        {"MODOIMP=G\nECF_MODELO=EPSON TM-SERIES\nECF_SPOOL=" + saida.toUtf8() + "\n", {}, ""},
    };
    // Each case rewrites prn_conf.ini under a [PDV] section and clears the collected boxes before
    // configuring.
    for (const auto& c : casos) {
        escreveArquivo(u"prn_conf.ini"_qs, "[PDV]\n" + c.prn);
        desk.limpa();
        ConfiguraImpressoraCupom(c.instaladas);
        const QString esperada = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(desk.textosDasCaixas(), esperada.isEmpty() ? QStringList() : QStringList{esperada})
            << c.prn.data();
    }
    // The EPSON greeting: the maker's address, then the small font and the time.
    QFile f(saida);
    // The spool file is the one written by the last case, the only case that prints the greeting.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    EXPECT_EQ(linhas.value(0).trimmed(), EnderecoEpson.toLatin1());
    EXPECT_TRUE(linhas.value(1).startsWith(QByteArray("\x1B\x21\x01 ", 4)));
}

// The greeting never makes a device of its own (as root, /dev/lp0 would become a plain file that
// hides the printer) nor waits for one: a receipt output that cannot take it is told once, and
// start-up goes on.
TEST_F(AjustesInicio, SaudacaoEpsonSemCriarNemEsperarDispositivo)
{
    const QString fila = caminho(u"fila"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    const QString ausente = u"/dev/pdvconfig-teste-%1"_qs.arg(QCoreApplication::applicationPid());
    // Cases: /dev/null is written silently, and a missing device path is reported as not existing.
    // COM99 becomes /dev/ttyS98, which is also missing. A FIFO with no reader is reported as not
    // connected, which proves the open did not block. A folder is reported with whatever reason
    // follows the prefix.
    const struct {
        QString spool;
        QString destino; // as the message names it; empty: no message
        const char* motivo;
    } casos[] = {
        {u"/dev/null"_qs, {}, ""},
        {ausente, ausente, "o dispositivo não existe"},
        {u"COM99"_qs, u"/dev/ttyS98"_qs, "o dispositivo não existe"},
        {fila, fila, "o dispositivo não está conectado"}, // a FIFO nobody reads
        {pasta.path(), pasta.path(), ""},
    };
    for (const auto& c : casos) {
        escreveArquivo(u"prn_conf.ini"_qs,
                       "[PDV]\nMODOIMP=G\nECF_MODELO=EPSON TM-SERIES\nECF_SPOOL=" + c.spool.toUtf8() + "\n");
        desk.limpa();
        ConfiguraImpressoraCupom({});
        const QStringList caixas = desk.textosDasCaixas();
        if (c.destino.isEmpty()) {
            EXPECT_TRUE(caixas.isEmpty()) << qPrintable(caixas.join(u" | "_qs));
            continue;
        }
        ASSERT_EQ(caixas.size(), 1) << qPrintable(c.spool);
        EXPECT_TRUE(caixas[0].startsWith(u"Não foi possível escrever na impressora de comprovantes ("_qs +
                                         c.destino + u"): "_qs + QString::fromUtf8(c.motivo)))
            << qPrintable(caixas[0]);
    }
    // Neither missing device path was created by the attempt.
    EXPECT_FALSE(QFileInfo::exists(ausente));
    EXPECT_FALSE(QFileInfo::exists(u"/dev/ttyS98"_qs));
}

// CALCBALANCA values 1 and 0 check the serial settings. Value 2, or BALANCA=N, checks nothing,
// even with invalid data bits. Each unknown setting gets its own message naming the fallback:
// 4800, 8 or NONE. With the second scale type and CALCBALANCA 0, the 1200 speed raises no message.
TEST_F(AjustesInicio, Balanca)
{
    const struct {
        const char* calc;
        QByteArray prn;
        QStringList mensagens;
    } casos[] = {
        {"1",
         "BALANCA=S\nBALANCADLL=URANO(POP)\nBITSSEGUNDOBALANCA=1200\nBITSDADOSBALANCA=8\nPARIDADEBALANCA="
         "none\n",
         {u"Configuração de Bits por Segundo da balança desconhecido: '1200'.\nFoi adotado a configuração de 4800."_qs}},
        {"0",
         "BALANCA=S\nBALANCADLL=TOLEDO\nBITSSEGUNDOBALANCA=1200\nBITSDADOSBALANCA=9\nPARIDADEBALANCA=MARK\n",
         {u"Configuração para Bits de Dados da balança desconhecida: '9'.\nFoi adotado a configuração de 8."_qs,
          u"Configuração de Paridade da balança desconhecida: 'MARK'.\nFoi adotado a configuração \"NONE\"."_qs}},
        {"2", "BALANCA=S\nBITSDADOSBALANCA=9\n", {}}, // not in use: nothing checked
        {"1", "BALANCA=N\nBITSDADOSBALANCA=9\n", {}},
    };
    for (const auto& c : casos) {
        escreveArquivo(u"config.ini"_qs,
                       ConfigIni({{u"CALCBALANCA"_qs, QString::fromLatin1(c.calc)}}, pasta.path()));
        escreveArquivo(u"prn_conf.ini"_qs, "[PDV]\n" + c.prn);
        desk.limpa();
        ConfiguraBalanca();
        EXPECT_EQ(desk.textosDasCaixas(), c.mensagens) << c.prn.data();
    }
    // A setting that cannot be read is told once; start-up goes on.
    escreveArquivo(u"config.ini"_qs, ConfigIni({{u"margemPeso"_qs, u"muito"_qs}}, pasta.path()));
    desk.limpa();
    ConfiguraBalanca();
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Não foi possível configurar a balança."_qs});
}

} // namespace
} // namespace pdv::teste
