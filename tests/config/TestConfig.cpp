/*
 * Tests the settings readers: LeConfig over scrambled config.ini entries, LeIni reading or writing
 * one INI entry, LeOffLib over scrambled offlib.ini, the modes given to files holding secrets,
 * PathOnLineConfigurado, CnpjEstabelecimentoConfigurado, and that catalogued keys stay distinct
 * once scrambled. Files are made through the fixture's escreveArquivo and caminho, and the Config
 * fixture clears PATHONLINE after every test.
 */
#include "config/CatalogoConfig.h"
#include "config/Config.h"
#include "config/Cript.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <sys/stat.h>

namespace pdv {
namespace {

class Config : public teste::AmbienteTeste {
protected:
    void TearDown() override
    {
        // PastaOnLine sets PATHONLINE; unsetting it keeps the value from reaching later tests.
        qunsetenv("PATHONLINE");
        teste::AmbienteTeste::TearDown();
    }
};

TEST_F(Config, LeConfigDescrambleChaveEValor)
{
    escreveArquivo(
        QStringLiteral("config.ini"),
        teste::ConfigIni({{QStringLiteral("DATABASE"), QStringLiteral("Provider=SQLite;Data Source=x.db")},
                          {QStringLiteral("  ecf_verao "), QStringLiteral("TRUE")}}));
    // The lookups show that letter case and surrounding blanks of the key make no difference, and
    // an unknown key reads empty.
    EXPECT_EQ(LeConfig(QStringLiteral("database")), QStringLiteral("Provider=SQLite;Data Source=x.db"));
    EXPECT_EQ(LeConfig(QStringLiteral(" ECF_VERAO")), QStringLiteral("TRUE"));
    EXPECT_EQ(LeConfig(QStringLiteral("NAOEXISTE")), QString());
}

TEST_F(Config, ChaveGravadaEmClaroNaoEEncontrada)
{
    // A key written in plain text is not found, since LeConfig looks for the scrambled form of the
    // name.
    escreveArquivo(QStringLiteral("config.ini"), "[CONFIG]\nDATABASE=abc\n");
    EXPECT_EQ(LeConfig(QStringLiteral("DATABASE")), QString());
}

TEST_F(Config, SemConfigIniLeVazio)
{
    EXPECT_EQ(LeConfig(QStringLiteral("DATABASE")), QString());
}

TEST_F(Config, LeIniLeOuGrava)
{
    const QString arquivo = caminho(QStringLiteral("prn_conf.ini"));
    // Given a value, LeIni writes it and returns empty; the chaves check shows section and key
    // land trimmed and upper-cased, as [PDV] MODOIMP.
    EXPECT_EQ(LeIni(arquivo, QStringLiteral(" pdv "), QStringLiteral(" modoimp "), QStringLiteral("W")),
              QString());
    EXPECT_EQ(LeIni(arquivo, QStringLiteral("PDV"), QStringLiteral("MODOIMP")), QStringLiteral("W"));
    EXPECT_EQ(IniFile(arquivo).chaves(u"PDV"), QStringList{QStringLiteral("MODOIMP")});
    // An empty value reads instead of writing.
    EXPECT_EQ(LeIni(arquivo, QStringLiteral("pdv"), QStringLiteral("modoimp"), QString()),
              QStringLiteral("W"));
    EXPECT_EQ(LeIni(arquivo, QStringLiteral("pdv"), QStringLiteral("outra")), QString());
}

TEST_F(Config, LeIniQueNaoConsegueGravarAvisa)
{
    // A plain file stands where the folder of a.ini should be, so the write fails and LeIni throws
    // ErroPdv instead of returning.
    escreveArquivo(QStringLiteral("arquivo"), "x");
    EXPECT_THROW(LeIni(caminho(QStringLiteral("arquivo/a.ini")), QStringLiteral("A"), QStringLiteral("B"),
                       QStringLiteral("v")),
                 ErroPdv);
}

TEST_F(Config, LeOffLibIdaEVolta)
{
    // Writing returns empty; the key is read back in another case, and a value with ';' survives
    // the round trip.
    EXPECT_EQ(LeOffLib(QStringLiteral("us12"), QStringLiteral("Maria José")), QString());
    EXPECT_EQ(LeOffLib(QStringLiteral("US12")), QStringLiteral("Maria José"));
    EXPECT_EQ(LeOffLib(QStringLiteral("USCF12"), QStringLiteral("x;ab;")), QString());
    EXPECT_EQ(LeOffLib(QStringLiteral("USCF12")), QStringLiteral("x;ab;"));
    EXPECT_EQ(LeOffLib(QStringLiteral("US99")), QString());

    // Stored scrambled: key in direction 1 then upper-cased, value in direction 1 with rotation 2.
    const IniFile arquivo(caminho(QStringLiteral("off/offlib.ini")));
    // Reads the raw file so the stored form is checked, not only the round trip.
    EXPECT_EQ(arquivo.le(u"OFF", Cript(u"US12", 1, 0).toUpper()), Cript(u"Maria José", 1, 2));
    // An empty value reads: the entry cannot be emptied.
    EXPECT_EQ(LeOffLib(QStringLiteral("US12"), QString()), QStringLiteral("Maria José"));
}

// Settings files that hold secrets are created for the station's user only; others as the umask says.
TEST_F(Config, ArquivosComSegredosCriadosSoParaODono)
{
    // Only the group and other bits are checked; the owner's bits are whatever the file gets.
    const auto grupoEOutros =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    LeOffLib(QStringLiteral("US12"), QStringLiteral("rights"));
    EXPECT_FALSE(QFileInfo(caminho(QStringLiteral("off/offlib.ini"))).permissions() & grupoEOutros);
    for (const char* nome : {"config.ini", "NFCe/nfce.ini"}) {
        const QString arquivo = caminho(QString::fromLatin1(nome));
        LeIni(arquivo, QStringLiteral("OUTROS"), QStringLiteral("X"), QStringLiteral("1"));
        EXPECT_FALSE(QFileInfo(arquivo).permissions() & grupoEOutros) << nome;
    }
    // With umask 022 a file without secrets keeps other-read; the previous mask is restored right
    // after the write.
    const mode_t anterior = ::umask(022);
    const QString comum = caminho(QStringLiteral("prn_conf.ini"));
    LeIni(comum, QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1"));
    ::umask(anterior);
    EXPECT_TRUE(QFileInfo(comum).permissions() & QFileDevice::ReadOther);
}

TEST_F(Config, PastaOnLine)
{
    const QString online = caminho(QStringLiteral("online"));
    QDir().mkpath(online);
    const QString outra = caminho(QStringLiteral("outra"));
    QDir().mkpath(outra);

    // config.ini wins when its folder exists, trimmed, else PATHONLINE, trimmed; the result ends
    // in one '/', so "  online/  " gives "online/". Nothing configured gives empty.
    const struct {
        const char* caso;
        QString doConfig; // null: no config.ini
        QString doAmbiente;
        QString esperado;
    } casos[] = {
        {"do config.ini", online, outra, online + u'/'},
        {"com brancos e barra", QStringLiteral("  ") + online + QStringLiteral("/  "), QString(),
         online + u'/'},
        {"config aponta pasta inexistente", caminho(QStringLiteral("sumiu")),
         QStringLiteral(" ") + outra + QStringLiteral(" "), outra + u'/'},
        {"config vazio", QStringLiteral(""), outra, outra + u'/'},
        {"nada configurado", QString(), QString(), QString()},
    };
    for (const auto& c : casos) {
        // Removed each round so one case's config.ini does not carry into the next.
        QFile::remove(caminho(QStringLiteral("config.ini")));
        if (!c.doConfig.isNull())
            escreveArquivo(QStringLiteral("config.ini"), teste::ConfigIni({}, c.doConfig));
        if (c.doAmbiente.isNull())
            qunsetenv("PATHONLINE");
        else
            qputenv("PATHONLINE", c.doAmbiente.toUtf8());
        EXPECT_EQ(PathOnLineConfigurado(), c.esperado) << c.caso;
    }
}

TEST_F(Config, CnpjDoEstabelecimento)
{
    // Only the formatted NN.NNN.NNN/NNNN-NN form reads back, blanks trimmed; letters in the first
    // twelve positions are upper-cased, the check digits must be digits, anything else reads
    // empty.
    const struct {
        const char* gravado;
        const char* lido;
    } casos[] = {
        {" 11.222.333/0001-81 ", "11.222.333/0001-81"},
        {"12.ABC.345/01DE-35", "12.ABC.345/01DE-35"}, // letters in the first twelve positions
        {"12.abc.345/01de-35", "12.ABC.345/01DE-35"},
        {"12.ABC.345/01DE-3E", ""}, // the check digits stay digits
        {"11222333000181", ""},     // must already be formatted
        {"1.222.333/0001-81", ""},
        {"", ""},
    };
    for (const auto& c : casos) {
        escreveArquivo(QStringLiteral("config.ini"),
                       QByteArray("[OUTROS]\nCnpjEstabelecimento=") + c.gravado + "\n");
        EXPECT_EQ(CnpjEstabelecimentoConfigurado(), QString::fromLatin1(c.lido)) << c.gravado;
    }
}

// INI keys ignore letter case, and the scrambler sends some pairs of characters to one letter in
// its two cases: two parameters whose stored keys differ only in case would share one value.
TEST(ChavesConfig, FormasArmazenadasDistintasSemDistinguirCaixa)
{
    QStringList nomes;
    // Every catalogued key, plus the ones read directly.
    for (const DefinicaoParametro& d : CatalogoConfig()) nomes << QString::fromLatin1(d.chave);
    // Read directly rather than through the parameter list.
    nomes << QStringLiteral("DATABASE") << QStringLiteral("IDESTABELECIMENTO")
          << QStringLiteral("fiscoEnquadrado") << QStringLiteral("AtAtivarValorMinBOCC")
          << QStringLiteral("AtAtivarValorMinCH") << QStringLiteral("AtAtivarValorMinCT")
          << QStringLiteral("AtAtivarValorMinCR");

    QHash<QString, QString> donoDaChave;
    for (const QString& nome : std::as_const(nomes)) {
        const QString armazenada = ChaveConfigArmazenada(nome).toUpper();
        // The first name to reach a scrambled, upper-cased key owns it; a different name reaching
        // the same key fails, while a repeated name matches its own entry.
        const QString dono = donoDaChave.value(armazenada, nome.toUpper());
        EXPECT_EQ(dono, nome.toUpper()) << "dividem a chave " << armazenada.toStdString();
        donoDaChave.insert(armazenada, dono);
    }
}

} // namespace
} // namespace pdv
