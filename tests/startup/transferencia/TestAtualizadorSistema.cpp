/*
 * Tests detached-signature checking of the updater program and the updater's search for it in the
 * program folder, then the on-line folder, then an FTP server. Keys are generated with OpenSSL.
 * The fixture writes a config.ini with FTP settings, the internet host and the installation's
 * public key, and by default points these at a closed local port so that no server answers. Tests
 * check which programs desk recorded as started, the files left beside the program and in the
 * on-line folder, and the boxes shown.
 */
#include "config/Globais.h"
#include "datamodule/UnitDados.h"
#include "startup/transferencia/AssinaturaArquivo.h"
#include "startup/transferencia/AtualizadorSistema.h"
#include "startup/transferencia/TransferenciaFtp.h"
#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"
#include "support/ServidorFtp.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace pdv::teste {
namespace {

// A private key of `tipo` ("ED25519", "RSA" with `bits`) written as PEM to `caminho`.
void geraChave(const QString& caminho, const char* tipo, size_t bits = 0)
{
    // EVP_PKEY_Q_keygen takes the RSA size as an extra argument and ED25519 takes none, hence the
    // two calls.
    EVP_PKEY* chave =
        bits ? EVP_PKEY_Q_keygen(nullptr, nullptr, tipo, bits) : EVP_PKEY_Q_keygen(nullptr, nullptr, tipo);
    ASSERT_NE(chave, nullptr);
    BIO* bio = BIO_new_file(QFile::encodeName(caminho).constData(), "w");
    ASSERT_NE(bio, nullptr);
    // Written unencrypted: no cipher and no password, so Assina can read it directly.
    EXPECT_EQ(PEM_write_bio_PrivateKey(bio, chave, nullptr, nullptr, 0, nullptr, nullptr), 1);
    BIO_free(bio);
    EVP_PKEY_free(chave);
}

TEST(AssinaturaArquivo, ConfereSoOArquivoAssinadoComAChaveDaInstalacao)
{
    QTemporaryDir pasta;
    const auto em = [&](const char* nome) { return pasta.filePath(QString::fromLatin1(nome)); };
    QFile f(em("Atualiza"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 100000 bytes, enough for the change at offset 50000 below to land in the middle of the file.
    f.write(QByteArray(100000, 'x'));
    f.close();
    geraChave(em("ed.pem"), "ED25519");
    geraChave(em("rsa.pem"), "RSA", 2048);
    geraChave(em("outra.pem"), "ED25519");
    // A 1024-bit RSA key, which Assina must refuse (checked at the end of the test).
    geraChave(em("fraca.pem"), "RSA", 1024);

    for (const char* chave : {"ed.pem", "rsa.pem"}) {
        SCOPED_TRACE(chave);
        // Assina returns the signing key's public half as base64 text, the same form the
        // installation's key takes.
        const QString publica = AssinaturaArquivo::Assina(em("Atualiza"), em(chave), em("Atualiza.sig"));
        EXPECT_EQ(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("Atualiza.sig"), publica), QString());
        // The PEM block of the same key is read as well.
        const QString pem = u"-----BEGIN PUBLIC KEY-----\n"_qs + publica + u"\n-----END PUBLIC KEY-----\n"_qs;
        EXPECT_EQ(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("Atualiza.sig"), pem), QString());

        // Signing another file with a different key only yields that key's public half; checking
        // Atualiza.sig against it must fail.
        const QString outra = AssinaturaArquivo::Assina(em("Atualiza"), em("outra.pem"), em("outra.sig"));
        EXPECT_TRUE(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("Atualiza.sig"), outra)
                        .contains(u"não confere"));
        EXPECT_TRUE(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("nenhuma.sig"), publica)
                        .contains(u"não foi encontrada"));
        EXPECT_TRUE(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("Atualiza.sig"), u"não é base64"_qs)
                        .contains(u"não pôde ser lida"));
        // A blank key counts as no key at all, not as unreadable.
        EXPECT_TRUE(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("Atualiza.sig"), u" "_qs)
                        .contains(u"não há chave"));

        // One byte changed after signing.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(50000);
        f.write("y");
        f.close();
        EXPECT_TRUE(AssinaturaArquivo::MotivoRecusa(em("Atualiza"), em("Atualiza.sig"), publica)
                        .contains(u"não confere"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The byte is put back so that the next key's pass starts from the original content.
        f.seek(50000);
        f.write("x");
        f.close();
    }
    EXPECT_THROW(AssinaturaArquivo::Assina(em("Atualiza"), em("fraca.pem"), em("fraca.sig")), ErroPdv);
    // A file that is not a PEM key cannot sign and throws ErroPdv.
    EXPECT_THROW(AssinaturaArquivo::Assina(em("Atualiza"), em("Atualiza"), em("x.sig")), ErroPdv);
}

class Atualizador : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // PathTemp and PathOnLine are globals read by the updater and the transfer code.
        PathTemp = caminho(u"temp/"_qs);
        PathOnLine = caminho(u"online/"_qs);
        for (const QString& p : {PathTemp, PathOnLine, programa(), caminho(u"servidor/s1/util"_qs)})
            QDir().mkpath(p);
        geraChave(caminho(u"chave.pem"_qs), "ED25519");
        geraChave(caminho(u"intrusa.pem"_qs), "ED25519");
        // The public key comes from signing something with it.
        chavePublica = AssinaturaArquivo::Assina(caminho(u"chave.pem"_qs), caminho(u"chave.pem"_qs),
                                                 caminho(u"x.sig"_qs));
        // Default: a port with no listener, so tests without a server see the FTP step fail.
        configura(portaFechada());
    }

    QString programa() const { return caminho(u"programa/"_qs); }
    static QString iniciado() { return AtualizadorSistema::PastaIniciado() + u"Atualiza"_qs; }

    static quint16 portaFechada()
    {
        QTcpServer s;
        // An ephemeral port is bound and the server closes when s leaves scope, leaving a port
        // that normally has no listener.
        s.listen(QHostAddress::LocalHost);
        return s.serverPort();
    }

    void configura(quint16 porta)
    {
        escreveArquivo(u"config.ini"_qs,
                       ConfigIni({{u"FTP_HOST"_qs, u"127.0.0.1"_qs},
                                  {u"FTP_PORTA"_qs, QString::number(porta)},
                                  {u"FTP_USUARIO"_qs, ServidorFtp::Usuario},
                                  {u"FTP_SENHA"_qs, ServidorFtp::Senha}}) +
                           "[OUTROS]\nHostsInternet=127.0.0.1:" + QByteArray::number(porta) +
                           "\nChaveAtualizacao=" + chavePublica.toLatin1() + '\n');
    }

    // An updater `conteudo` in `pasta`, signed with `chave` (none: unsigned).
    void poeAtualizador(const QString& pasta, const QByteArray& conteudo,
                        const QString& chave = u"chave.pem"_qs)
    {
        QDir().mkpath(pasta);
        QFile f(pasta + u"Atualiza"_qs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        // An empty key leaves the updater unsigned: no .sig file is written.
        if (!chave.isEmpty())
            AssinaturaArquivo::Assina(pasta + u"Atualiza"_qs, caminho(chave), pasta + u"Atualiza.sig"_qs);
    }

    QByteArray le(const QString& arquivo) const
    {
        QFile f(arquivo);
        // A missing file reads as the marker, so a failed comparison shows the absence plainly.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
    }

    QStringList iniciados() const
    {
        QStringList r;
        // desk records each program started under the type "programa"; the titles are the paths
        // started.
        for (const auto& p : desk.doTipo(u"programa"_qs)) r << p.titulo;
        return r;
    }

    void atualiza()
    {
        // The transfer works through the fixture's data module, whose FTP client the server test
        // expects disconnected afterwards.
        TransferenciaFtp ftp(dados);
        AtualizadorSistema(ftp, programa()).AtualizaSistema();
    }

    QString chavePublica;
    TDados dados;
};

TEST_F(Atualizador, CopiaLocalTemPrecedencia)
{
    poeAtualizador(programa(), "local");
    poeAtualizador(PathOnLine, "da rede");
    atualiza();
    EXPECT_EQ(iniciados(), QStringList{iniciado()});
    EXPECT_EQ(le(programa() + u"Atualiza"_qs), "local"); // nothing copied over it
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty());
    // What starts is a private copy of the bytes that verified: changing the file beside the
    // program afterwards changes nothing of it.
    EXPECT_EQ(le(iniciado()), "local");
    escreveArquivo(u"programa/Atualiza"_qs, "trocado depois");
    EXPECT_EQ(le(iniciado()), "local");
    // No group or other permission bits (mask 0077) on the private copy that was started.
    EXPECT_EQ(QFileInfo(iniciado()).permissions() & QFileDevice::Permissions(0x0077),
              QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(iniciado()).isExecutable());
}

TEST_F(Atualizador, CopiaDaRedeEhColocadaAoLadoDoPrograma)
{
    poeAtualizador(PathOnLine, "da rede");
    atualiza();
    EXPECT_EQ(iniciados(), QStringList{iniciado()});
    EXPECT_EQ(le(programa() + u"Atualiza"_qs), "da rede");
    EXPECT_TRUE(QFileInfo(programa() + u"Atualiza"_qs).isExecutable());
    EXPECT_EQ(le(programa() + u"Atualiza.sig"_qs), le(PathOnLine + u"Atualiza.sig"_qs));
}

TEST_F(Atualizador, ServidorFtpAbasteceOProgramaEARede)
{
    poeAtualizador(caminho(u"servidor/s1/util/"_qs), "do servidor");
    ServidorFtp servidor(caminho(u"servidor"_qs), caminho(u"diario.txt"_qs));
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    configura(servidor.porta());
    atualiza();
    EXPECT_TRUE(desk.textosDasCaixas().isEmpty()) << qPrintable(desk.textosDasCaixas().join(u" | "));
    EXPECT_EQ(iniciados(), QStringList{iniciado()});
    EXPECT_EQ(le(programa() + u"Atualiza"_qs), "do servidor");
    EXPECT_TRUE(QFileInfo(programa() + u"Atualiza"_qs).isExecutable());
    EXPECT_EQ(le(PathOnLine + u"Atualiza"_qs), "do servidor");
    EXPECT_EQ(le(PathOnLine + u"Atualiza.sig"_qs), le(programa() + u"Atualiza.sig"_qs));
    EXPECT_TRUE(QDir(TransferenciaFtp::PastaRecebidos()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The server root is servidor/, so the signature is fetched as //s1/util/Atualiza.sig.
    EXPECT_TRUE(servidor.comandos().contains(u"RETR //s1/util/Atualiza.sig"_qs));
    EXPECT_FALSE(dados.IdFTP.conectado());
}

TEST_F(Atualizador, AssinaturaAusenteOuDeOutraChaveNadaInicia)
{
    const struct {
        const char* caso;
        const char* pasta; // where the updater is: the program's folder, the on-line one or the server
        const char* chave; // empty: unsigned
    } casos[] = {
        {"local sem assinatura", "programa/", ""},
        {"local de outra chave", "programa/", "intrusa.pem"},
        {"rede sem assinatura", "online/", ""},
        {"rede de outra chave", "online/", "intrusa.pem"},
        {"servidor sem assinatura", "servidor/s1/util/", ""},
        {"servidor de outra chave", "servidor/s1/util/", "intrusa.pem"},
    };
    ServidorFtp servidor(caminho(u"servidor"_qs), caminho(u"diario.txt"_qs));
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    configura(servidor.porta());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char* p : {"programa", "online", "servidor/s1/util"}) {
            // All three places are emptied on each case, so only the one updater under test can be
            // found.
            QDir(caminho(QString::fromLatin1(p))).removeRecursively();
            QDir().mkpath(caminho(QString::fromLatin1(p)));
        }
        desk.limpa();
        const QString pasta = caminho(QString::fromLatin1(c.pasta)) + u'/';
        poeAtualizador(pasta, "adulterado", QString::fromLatin1(c.chave));
        atualiza();
        EXPECT_TRUE(iniciados().isEmpty());
        const QStringList caixas = desk.textosDasCaixas();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas[0].startsWith(u"A atualização automática não foi iniciada: "_qs))
            << qPrintable(caixas[0]);
        // A refused copy from elsewhere is not placed beside the program.
        if (QByteArray(c.pasta) != "programa/") {
            EXPECT_FALSE(QFileInfo::exists(programa() + u"Atualiza"_qs));
        }
        // A refused download must not remain in the received folder either.
        EXPECT_FALSE(QFileInfo::exists(TransferenciaFtp::PastaRecebidos() + u"Atualiza"_qs));
    }
}

TEST_F(Atualizador, SemChaveConfiguradaNadaInicia)
{
    chavePublica.clear();
    // The config is rewritten with an empty key; the local updater is still signed with chave.pem.
    configura(portaFechada());
    poeAtualizador(programa(), "local");
    atualiza();
    EXPECT_TRUE(iniciados().isEmpty());
    ASSERT_EQ(desk.textosDasCaixas().size(), 1);
    EXPECT_TRUE(desk.textosDasCaixas()[0].contains(u"não há chave pública"_qs));
}

TEST_F(Atualizador, SemServidorAvisaQueFalhou)
{
    // With the default closed port no server answers, and a single failure box is shown.
    atualiza(); // nothing local, nothing on-line, no server
    EXPECT_TRUE(iniciados().isEmpty());
    EXPECT_EQ(
        desk.textosDasCaixas(),
        QStringList{
            u"Atualização automática falhou. Por favor entre em contato com a Vexal Soluções e solicite um suporte."_qs});
}

} // namespace
} // namespace pdv::teste
