/*
 * Tests tNFCe and its kit against the station folder that AmbienteTeste provides. Each test writes
 * settings through tNFCe::GravaConfigNFCe, then builds a tNFCe, which reads them when it is
 * constructed, and checks what the object and its kit report. The certificate tests write files
 * with escreveArquivo and list them with ListaCertificados. They then read the notes about skipped
 * files from certificados.log in the kit's log folder.
 */
#include "config/Globais.h"
#include "demo/CertificadoDemo.h"
#include "nfce/KitNFCe.h"
#include "nfce/tNFCe.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <sys/stat.h>

namespace pdv::teste {
namespace {

class NFCe : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // Without the NFC-e folder, building a tNFCe throws ErroPdv, as PastasDaEstacao checks, so
        // every test gets the certificate folder before it starts.
        QDir().mkpath(caminho(u"NFC-e/Certificados"_qs));
    }
};

TEST_F(NFCe, AmbienteDaConfiguracao)
{
    // Each case gives the stored Ambiente text, the expected CodigoAmbiente and the expected kit
    // environment. Lower-case "produção" still sets akProducao in the kit but gives an empty code,
    // so the two are chosen by different rules. Spaces around the text are accepted.
    const struct {
        const char* ambiente;
        const char* codigo;
        TspdNFCe::Ambiente kit;
    } casos[] = {
        {"Produção", "1", TspdNFCe::Ambiente::akProducao},
        {"produção", "", TspdNFCe::Ambiente::akProducao}, // upper case only
        {" Homologação ", "2", TspdNFCe::Ambiente::akHomologacao},
    };
    for (const auto& c : casos) {
        tNFCe::GravaConfigNFCe(u"Ambiente"_qs, QString::fromUtf8(c.ambiente));
        // A fresh tNFCe is built after each write because the setting is read at construction. The
        // contingency folder and the column width of 68 must hold whatever the environment.
        const tNFCe nfce;
        EXPECT_EQ(nfce.CodigoAmbiente(), QString::fromLatin1(c.codigo)) << c.ambiente;
        EXPECT_EQ(nfce.kit().ambiente, c.kit) << c.ambiente;
        EXPECT_TRUE(QFileInfo(nfce.PastaContingencia()).isDir());
        EXPECT_EQ(nfce.kit().DanfceSettings.InfCplMaxCol, 68);
    }

    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, QString());
    // An empty Ambiente must abort construction silently, after exactly one message box whose text
    // is checked through desk.
    EXPECT_THROW(tNFCe(), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Ambiente de NFC-e não configurado."_qs});
}

TEST_F(NFCe, PastasDaEstacao)
{
    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, u"Homologação"_qs);
    PathOnLine = caminho(u"online/"_qs); // not there: no backup folder, no error
    EXPECT_TRUE(tNFCe().PastaBackup().isEmpty());
    // Once the on-line folder exists, the next tNFCe creates nfce_bak/ inside it and reports that
    // path with its trailing separator.
    QDir().mkpath(PathOnLine);
    const tNFCe nfce;
    EXPECT_EQ(nfce.PastaBackup(), PathOnLine + u"nfce_bak/"_qs);
    EXPECT_TRUE(QFileInfo(nfce.PastaBackup()).isDir());

    QDir(caminho(u"NFC-e"_qs)).removeRecursively(); // a station not set up for NFC-e
    EXPECT_THROW(tNFCe(), ErroPdv);
}

TEST_F(NFCe, ConfiguracaoGuardadaEmbaralhada)
{
    // The key is written with spaces and in lower case and read back as "COO", so keys are trimmed
    // and looked up without regard to case. The file must not show the key or the value as plain
    // text, and group and others must not be able to read it.
    tNFCe::GravaConfigNFCe(u" coo "_qs, u"123"_qs);
    tNFCe::GravaConfigNFCe(u"Serie"_qs, u"7"_qs);
    EXPECT_EQ(tNFCe::LeConfigNFCe(u"COO"_qs), u"123"_qs);
    QFile f(PathSistema + u"nfce.ini"_qs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_FALSE(texto.contains("COO")) << texto.constData();
    EXPECT_FALSE(texto.contains("123")) << texto.constData();
    EXPECT_FALSE(f.permissions() & (QFile::ReadOther | QFile::ReadGroup));

    // Writing an empty value makes that key read as empty and leaves Serie untouched. A key never
    // written also reads as empty.
    tNFCe::GravaConfigNFCe(u"COO"_qs, QString());
    EXPECT_EQ(tNFCe::LeConfigNFCe(u"COO"_qs), QString());
    EXPECT_EQ(tNFCe::LeConfigNFCe(u"Serie"_qs), u"7"_qs);
    EXPECT_EQ(tNFCe::LeConfigNFCe(u"Nada"_qs), QString());
}

TEST_F(NFCe, CertificadosInstalados)
{
    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, u"Homologação"_qs);
    const QDateTime venceA(QDate(2027, 12, 13), QTime(15, 0), QTimeZone::utc());
    const QDateTime venceB(QDate(2026, 12, 23), QTime(2, 30), QTimeZone::utc());
    const demo::CertificadoDemo a(u"MERCADO BOM PREÇO LTDA:12ABC345000188"_qs, venceA);
    const demo::CertificadoDemo b(u"LOJA DOIS LTDA:11222333000181"_qs, venceB);
    // The certificate files are a PEM, a DER and a PKCS#12 under PIN 1234, plus a truncated PEM
    // and a text file. The expected list names the PEM and DER by subject and the PKCS#12 by file
    // name, since no PIN is set yet. The two bad files must be absent from the list and noted in
    // the log.
    escreveArquivo(u"NFC-e/Certificados/a.pem"_qs, a.pem());
    escreveArquivo(u"NFC-e/Certificados/b.cer"_qs, b.der());
    escreveArquivo(u"NFC-e/Certificados/c.pfx"_qs, a.pkcs12(u"1234"_qs));
    escreveArquivo(u"NFC-e/Certificados/d.pem"_qs, a.pem().left(200)); // cut short
    escreveArquivo(u"NFC-e/Certificados/leia-me.txt"_qs, "Instale aqui os certificados.");

    tNFCe nfce;
    QStringList nomes;
    nfce.ListaCertificados(nomes);
    EXPECT_EQ(nomes, (QStringList{u"MERCADO BOM PREÇO LTDA:12ABC345000188"_qs,
                                  u"LOJA DOIS LTDA:11222333000181"_qs, u"c.pfx"_qs}));
    QFile log(nfce.kit().DiretorioLog + u"/certificados.log"_qs);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString notas = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(notas.contains(u"d.pem"_qs) && notas.contains(u"leia-me.txt"_qs)) << qPrintable(notas);

    // The expiry comes back converted to local time, with LocalTime as its time spec, not the UTC
    // it was written in.
    EXPECT_EQ(nfce.kit().GetVencimentoCertificado(u"LOJA DOIS LTDA:11222333000181"_qs), venceB.toLocalTime());
    EXPECT_EQ(nfce.kit().GetVencimentoCertificado(u"LOJA DOIS LTDA:11222333000181"_qs).timeSpec(),
              Qt::LocalTime);
    EXPECT_FALSE(nfce.kit().GetVencimentoCertificado(u"c.pfx"_qs).isValid()); // the PIN is not known yet
    // Once the PIN matches the one c.pfx was written with, its expiry can be read. A name that
    // matches no certificate still gives an invalid date.
    nfce.kit().PinCertificado = u"1234"_qs;
    EXPECT_EQ(nfce.kit().GetVencimentoCertificado(u"c.pfx"_qs), venceA.toLocalTime());
    EXPECT_FALSE(nfce.kit().GetVencimentoCertificado(u"NINGUÉM"_qs).isValid());
}

// A certificate file is read only when it is a plain file of a certificate's size, and a PKCS#12
// file that asks for far more key-derivation iterations than real certificates use is not opened:
// each would freeze the window while the key is derived.
TEST_F(NFCe, CertificadosHostisNaoSaoAbertos)
{
    tNFCe::GravaConfigNFCe(u"Ambiente"_qs, u"Homologação"_qs);
    const demo::CertificadoDemo a(u"MERCADO BOM PREÇO LTDA:12ABC345000188"_qs,
                                  QDateTime::currentDateTimeUtc().addYears(1));
    // This is one above the kit's limit. The log text expected below embeds 200000, so the test
    // assumes the constant equals that. The three files differ from bom.pfx only in the iteration
    // arguments given to pkcs12.
    const int acima = int(TspdNFCe::MaximoIteracoesPkcs12) + 1;
    escreveArquivo(u"NFC-e/Certificados/bom.pfx"_qs, a.pkcs12(u"1234"_qs));
    escreveArquivo(u"NFC-e/Certificados/mac.pfx"_qs, a.pkcs12(u"1234"_qs, 0, acima));
    escreveArquivo(u"NFC-e/Certificados/cifra.pfx"_qs, a.pkcs12(u"1234"_qs, acima, 0));
    escreveArquivo(u"NFC-e/Certificados/chave.pfx"_qs, a.pkcs12(u"1234"_qs, acima, 0, true));
    const QString pasta = caminho(u"NFC-e/Certificados/"_qs);
    // A link to /dev/zero, a FIFO and a PEM padded by 2 MiB must all be left out of the list.
    // Listing must return without blocking on the FIFO or reading the device without end.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, pasta + u"zero.pem"_qs));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + u"fila.pem"_qs).constData(), 0600), 0);
    escreveArquivo(u"NFC-e/Certificados/grande.pem"_qs, QByteArray(2 * 1024 * 1024, 'A') + a.pem());

    tNFCe nfce;
    QStringList nomes;
    nfce.ListaCertificados(nomes);
    EXPECT_EQ(nomes, QStringList{u"bom.pfx"_qs});
    QFile log(nfce.kit().DiretorioLog + u"/certificados.log"_qs);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString notas = QString::fromUtf8(log.readAll());
    for (const char* nome : {"mac.pfx", "cifra.pfx", "chave.pfx"})
        EXPECT_TRUE(notas.contains(u"acima do limite de 200000): "_qs + QLatin1StringView(nome)))
            << qPrintable(notas);
    // Even with the right PIN, the files over the limit give no expiry, so
    // GetVencimentoCertificado applies the same limit as listing.
    nfce.kit().PinCertificado = u"1234"_qs;
    EXPECT_TRUE(nfce.kit().GetVencimentoCertificado(u"bom.pfx"_qs).isValid());
    EXPECT_FALSE(nfce.kit().GetVencimentoCertificado(u"mac.pfx"_qs).isValid());
    EXPECT_FALSE(nfce.kit().GetVencimentoCertificado(u"cifra.pfx"_qs).isValid());
    EXPECT_FALSE(nfce.kit().GetVencimentoCertificado(u"chave.pfx"_qs).isValid());
}

} // namespace
} // namespace pdv::teste
