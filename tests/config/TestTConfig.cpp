/*
 * Tests tConfig, the typed parameter store loaded from ini text, together with the parameter
 * catalogue it is built on. The fixture helper carrega builds an ini with teste::ConfigIni, parses
 * it with IniFile::deConteudo and loads it with a fixed online folder, so every test starts from a
 * known file. Later reads go through typed accessors that match keys regardless of case and throw
 * std::logic_error for an unknown key or the wrong type. Several tests load more than once and
 * read values that follow only the latest load. Two tests instead write config.ini and call the
 * parameterless Carrega, which reads the station file.
 */
#include "config/CatalogoConfig.h"
#include "config/Encerramento.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"

#include <QSet>

namespace pdv {
namespace {

// Fixture that adds a loader taking in-memory parameters.
class TConfig : public teste::AmbienteTeste {
protected:
    void carrega(const teste::Parametros& parametros)
    {
        // PathImagens later builds on the online folder given here, as PadroesDeVazio shows.
        tConfig::Carrega(IniFile::deConteudo(teste::ConfigIni(parametros)), QStringLiteral("/rede/online/"));
    }
};

// Walks the catalogue once, checking that keys are unique regardless of case and that types never
// decrease, then checks how many parameters each type has.
TEST_F(TConfig, CatalogoTemCadaParametroUmaVezEmOrdemDeTipo)
{
    QSet<QString> chaves;
    // Indexed by the TipoParametro value; the five counters assume the values run from 0 to 4.
    int porTipo[5] = {};
    int ultimoTipo = 0;
    for (const DefinicaoParametro& d : CatalogoConfig()) {
        // Upper-casing makes keys that differ only in case count as duplicates, matching the
        // case-insensitive lookups.
        EXPECT_FALSE(chaves.contains(QString::fromLatin1(d.chave).toUpper())) << d.chave;
        chaves.insert(QString::fromLatin1(d.chave).toUpper());
        EXPECT_GE(int(d.tipo), ultimoTipo) << d.chave; // booleans, integers, money, text, colour
        ultimoTipo = int(d.tipo);
        ++porTipo[int(d.tipo)];
    }
    // These counts pin the catalogue size, so adding or removing a parameter means updating them.
    EXPECT_EQ(porTipo[int(TipoParametro::Booleano)], 86);
    EXPECT_EQ(porTipo[int(TipoParametro::Inteiro)], 11);
    EXPECT_EQ(porTipo[int(TipoParametro::Valor)], 4);
    EXPECT_EQ(porTipo[int(TipoParametro::Texto)], 24);
    EXPECT_EQ(porTipo[int(TipoParametro::Cor)], 1);
}

// Before any load every known parameter reads as its zero value, but lookups still validate the
// key and its type.
TEST_F(TConfig, AntesDaCargaTudoZero)
{
    EXPECT_FALSE(tConfig::Booleano(u"MODATACADO"));
    EXPECT_EQ(tConfig::Inteiro(u"RECCARENCIA"), 0);
    EXPECT_EQ(tConfig::Texto(u"NfeSerie"), QString());
    EXPECT_EQ(tConfig::CorZebraRelat(), Branco);
    // An unknown key and a type mismatch both throw rather than return a default.
    EXPECT_THROW(tConfig::Booleano(u"NAOEXISTE"), std::logic_error);
    EXPECT_THROW(tConfig::Inteiro(u"MODATACADO"), std::logic_error); // wrong type
}

TEST_F(TConfig, ConversoesPorTipo)
{
    // One parameter per converter, with spellings that show how strictly each one parses.
    carrega({{QStringLiteral("MODATACADO"), QStringLiteral("TRUE")},
             {QStringLiteral("ECF_VERAO"), QStringLiteral("TRUE ")},
             {QStringLiteral("SERVICO"), QStringLiteral("True")},
             {QStringLiteral("RECCARENCIA"), QStringLiteral(" 15 ")},
             {QStringLiteral("RECJUROS"), QStringLiteral("1.234,5%")},
             {QStringLiteral("NOMECOMANDA"), QStringLiteral(" Mesa ")},
             {QStringLiteral("TEFSCOPECUPOMRESUMIDO"), QStringLiteral("a1-2 b3")},
             {QStringLiteral("CORZEBRARELAT"), QStringLiteral("$00FF8040")}});
    EXPECT_TRUE(tConfig::Booleano(u"modatacado"));
    EXPECT_FALSE(tConfig::Booleano(u"Ecf_Verao")); // "TRUE " is not "TRUE"
    EXPECT_FALSE(tConfig::Booleano(u"Servico"));   // nor is "True"
    // Integer text is trimmed before parsing.
    EXPECT_EQ(tConfig::Inteiro(u"RECCARENCIA"), 15);
    // Money text uses Brazilian separators and drops the percent sign, so 1.234,5% gives 1234.5.
    EXPECT_EQ(tConfig::Valor(u"RECJUROS"), Currency::deDouble(1234.5));
    // Plain text keeps its blanks.
    EXPECT_EQ(tConfig::Texto(u"NomeComanda"), QStringLiteral(" Mesa "));
    // This parameter keeps only its digits, so a1-2 b3 becomes 123.
    EXPECT_EQ(tConfig::Texto(u"TefScopeCupomResumido"), QStringLiteral("123"));
    // The $ marks hexadecimal; the low byte 40 becomes the first component, 80 the second and FF
    // the third.
    EXPECT_EQ(tConfig::CorZebraRelat(), (Cor{0x40, 0x80, 0xFF})); // blue-green-red order
}

// An empty file does not leave everything at zero: some parameters take fixed defaults, and none
// of them records a box.
TEST_F(TConfig, PadroesDeVazio)
{
    carrega({});
    EXPECT_EQ(tConfig::Inteiro(u"EcfTipoEmissaoFiscal"), 1);
    EXPECT_EQ(tConfig::Texto(u"TefMaxParcelas"), QStringLiteral("1"));
    EXPECT_EQ(tConfig::Texto(u"NfeSerie"), QStringLiteral("1"));
    EXPECT_EQ(tConfig::Texto(u"SegtoPadrao"), QStringLiteral("0"));
    EXPECT_EQ(tConfig::CorZebraRelat(), Branco);
    // The images folder is the online folder passed to Carrega followed by img/.
    EXPECT_EQ(tConfig::PathImagens(), QStringLiteral("/rede/online/img/"));
    // Without both e-mail and password this feature reports itself as not configured.
    EXPECT_FALSE(tConfig::NotaSeguraConfigurada());
    EXPECT_TRUE(desk.registros.empty());
}

// Some integer parameters accept only values from a fixed set; anything else, blank and
// non-numeric text included, reads as 0 without an error, so 4 and 13 fail for EcfComprovanteTroca
// while 12 and a padded 3 pass.
TEST_F(TConfig, RegraDoConjuntoDeDigitos)
{
    const struct {
        const char* chave;
        const char* valor;
        int esperado;
    } casos[] = {
        {"EcfComprovanteTroca", "4", 0},    {"EcfComprovanteTroca", "12", 12},
        {"EcfComprovanteTroca", " 3 ", 3},  {"EcfComprovanteTroca", "13", 0},
        {"EcfComprovanteTroca", "", 0},     {"EcfComprovanteTroca", "x", 0},
        {"EcfTefOperadora", "34", 34},      {"TipoIntegracaoFiscal", "0", 0},
        {"TipoIntegracaoFiscal", "23", 23}, {"ecfTefGeralTipoParcelamento", "3", 0},
    };
    for (const auto& c : casos) {
        // Each case loads a file holding only its own key, so earlier cases leave nothing behind.
        carrega({{QString::fromLatin1(c.chave), QString::fromLatin1(c.valor)}});
        EXPECT_EQ(tConfig::Inteiro(QString::fromLatin1(c.chave)), c.esperado) << c.chave << "=" << c.valor;
    }
}

// In the first load VLITE is on, and every listed flag reads false even though it is TRUE;
// ServCtrl reads 0 because Servico is off.
TEST_F(TConfig, ParametrosCondicionados)
{
    const auto T = QStringLiteral("TRUE");
    carrega({{QStringLiteral("VLITE"), T},
             {QStringLiteral("EST_ESTOQUEDEPOSITO"), T},
             {QStringLiteral("Est_GradeCor"), T},
             {QStringLiteral("Est_Artigo"), T},
             {QStringLiteral("EST_LOTE"), T},
             {QStringLiteral("EST_QUANTLOC"), T},
             {QStringLiteral("AtPedDep"), T},
             {QStringLiteral("ServCtrl"), u"1"_qs}});
    for (auto chave :
         {u"EST_ESTOQUEDEPOSITO", u"Est_GradeCor", u"Est_Artigo", u"EST_LOTE", u"EST_QUANTLOC", u"AtPedDep"})
        EXPECT_FALSE(tConfig::Booleano(chave)) << QString::fromUtf16(chave).toStdString();
    EXPECT_EQ(tConfig::Inteiro(u"ServCtrl"), 0); // Servico is off

    // Without VLITE and with Servico on, AtPedDep and ServCtrl keep their values.
    carrega({{QStringLiteral("EST_ESTOQUEDEPOSITO"), T},
             {QStringLiteral("AtPedDep"), T},
             {QStringLiteral("Servico"), T},
             {QStringLiteral("ServCtrl"), u"2"_qs}});
    EXPECT_TRUE(tConfig::Booleano(u"AtPedDep"));
    EXPECT_EQ(tConfig::Inteiro(u"ServCtrl"), 2);

    // Adding EST_QUANTLOC turns AtPedDep off, and a ServCtrl of 3 reads as 0.
    carrega({{QStringLiteral("EST_ESTOQUEDEPOSITO"), T},
             {QStringLiteral("EST_QUANTLOC"), T},
             {QStringLiteral("AtPedDep"), T},
             {QStringLiteral("Servico"), T},
             {QStringLiteral("ServCtrl"), u"3"_qs}});
    EXPECT_TRUE(tConfig::Booleano(u"EST_QUANTLOC"));
    EXPECT_FALSE(tConfig::Booleano(u"AtPedDep"));
    EXPECT_EQ(tConfig::Inteiro(u"ServCtrl"), 0);
}

// When both are on, the load keeps grade/colour, turns lot control off and records one
// informational box.
TEST_F(TConfig, GradeCorComLoteDesligaLoteComUmAviso)
{
    carrega({{QStringLiteral("Est_GradeCor"), QStringLiteral("TRUE")},
             {QStringLiteral("EST_LOTE"), QStringLiteral("TRUE")}});
    EXPECT_TRUE(tConfig::Booleano(u"Est_GradeCor"));
    EXPECT_FALSE(tConfig::Booleano(u"EST_LOTE"));
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(desk.registros[0].icone, DesktopService::Icone::Informacao);
    EXPECT_EQ(desk.registros[0].texto,
              QStringLiteral(
                  "Não é permitido o recurso compartilhado do controle de estoque por Grade/Cor e Lote.\n\n"
                  "O gerenciamento de estoque por lote segue desativado."));
}

// A password made only of blanks counts as absent, so both fields need non-blank text.
TEST_F(TConfig, NotaSeguraPrecisaDeEmailESenha)
{
    carrega({{QStringLiteral("EmailNotaSegura"), QStringLiteral("a@b.com")},
             {QStringLiteral("SenhaNotaSegura"), QStringLiteral("  ")}});
    EXPECT_FALSE(tConfig::NotaSeguraConfigurada());
    carrega({{QStringLiteral("EmailNotaSegura"), QStringLiteral("a@b.com")},
             {QStringLiteral("SenhaNotaSegura"), QStringLiteral("s")}});
    EXPECT_TRUE(tConfig::NotaSeguraConfigurada());
}

// A non-numeric value for an integer, money or colour parameter stops the load with ErroConversao,
// whose text names the key and quotes the value; ADD_FAILURE runs only if nothing was thrown.
TEST_F(TConfig, NumeroInvalidoNomeiaOParametro)
{
    for (const char* chave : {"RECCARENCIA", "RECMULTA", "CORZEBRARELAT"}) {
        try {
            carrega({{QString::fromLatin1(chave), QStringLiteral("abc")}});
            ADD_FAILURE() << chave;
        } catch (const ErroConversao& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromLatin1(chave))) << e.texto().toStdString();
            EXPECT_TRUE(e.texto().contains(QStringLiteral("'abc'"))) << e.texto().toStdString();
        }
    }
}

// Colours are read by name in any letter case, or as a decimal or $-hexadecimal number with blanks
// trimmed.
TEST_F(TConfig, CoresPorNomeENumero)
{
    const struct {
        const char* texto;
        Cor cor;
    } casos[] = {
        {"clSilver", Cor{192, 192, 192}},
        {"CLMONEYGREEN", Cor{0xC0, 0xDC, 0xC0}},
        {"255", Cor{255, 0, 0}},
        {"$FF0000", Cor{0, 0, 255}},
        {" 0 ", Cor{0, 0, 0}},
    };
    for (const auto& c : casos) {
        carrega({{QStringLiteral("CORZEBRARELAT"), QString::fromLatin1(c.texto)}});
        EXPECT_EQ(tConfig::CorZebraRelat(), c.cor) << c.texto;
    }
}

// Without PATHONLINE the parameterless load records one informational box, asks the program to
// close and throws AbortoSilencioso, and keeps no value from the file.
TEST_F(TConfig, CargaSemPastaOnLineEncerra)
{
    // Removes the environment variable that the load checks for the online folder.
    qunsetenv("PATHONLINE");
    escreveArquivo(QStringLiteral("config.ini"),
                   teste::ConfigIni({{QStringLiteral("MODATACADO"), QStringLiteral("TRUE")}}));
    EXPECT_THROW(tConfig::Carrega(), AbortoSilencioso);
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_EQ(desk.textosDasCaixas(),
              QStringList{QStringLiteral("PathOnLine não configurado.\nAplicação será encerrada.")});
    EXPECT_EQ(desk.registros[0].icone, DesktopService::Icone::Informacao);
    EXPECT_FALSE(tConfig::Booleano(u"MODATACADO"));
}

TEST_F(TConfig, CargaDoArquivoDaEstacao)
{
    // The folder passed to ConfigIni ends up as the online folder, as the PathImagens check shows.
    escreveArquivo(QStringLiteral("config.ini"),
                   teste::ConfigIni({{QStringLiteral("MODATACADO"), QStringLiteral("TRUE")},
                                     {QStringLiteral("IDESTABELECIMENTO"), QStringLiteral(" 7 ")}},
                                    pasta.path()));
    tConfig::Carrega();
    EXPECT_TRUE(tConfig::Booleano(u"MODATACADO"));
    EXPECT_EQ(tConfig::PathImagens(), pasta.path() + QStringLiteral("/img/"));
    // The establishment id is trimmed before conversion, giving 7.
    EXPECT_EQ(tConfig::IdEstabelecimento(), 7);
}

// The stored list always starts with 0; and ends with ;0, while empty items in between stay as
// they are: ;;5; becomes 0;;5;0 and an empty text becomes 0;0.
TEST_F(TConfig, SeriesForaDaNFCe)
{
    tConfig::DefineSeriesForaNFCe(QStringLiteral(";2;3"));
    EXPECT_EQ(tConfig::SeriesForaNFCe(), QStringLiteral("0;2;3;0"));
    tConfig::DefineSeriesForaNFCe(QString());
    EXPECT_EQ(tConfig::SeriesForaNFCe(), QStringLiteral("0;0"));
    tConfig::DefineSeriesForaNFCe(QStringLiteral(";;5;"));
    EXPECT_EQ(tConfig::SeriesForaNFCe(), QStringLiteral("0;;5;0")); // one left-to-right pass
}

} // namespace
} // namespace pdv
