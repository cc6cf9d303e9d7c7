/*
 * Exercises TransferenciaFtp against a loopback FTP server run as a child process. Each test
 * writes files under the served folder, builds config.ini pointing at that server's port, connects
 * through the fixture's TDados and then checks three things: what arrived in the received-files
 * folder, what the server wrote to its journal and which boxes the scripted desktop showed. Cut
 * transfers come from the server's cortaApos option, and they leave partial files that a second,
 * whole server must resume. The TLS cases use a certificate that openssl generates at run time,
 * and the last test unpacks archives in the temporary folder.
 */
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "core/AoSair.h"
#include "datamodule/UnitDados.h"
#include "datamodule/zip/ZipEscritor.h"
#include "startup/transferencia/TransferenciaFtp.h"
#include "support/AmbienteTeste.h"
#include "support/ConfigTeste.h"
#include "support/ImprimeQString.h"
#include "support/ServidorFtp.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>

#include <zip.h>

#include <optional>

#include <memory>

namespace pdv::teste {
namespace {

// Fills `tamanho` bytes from a generator with a fixed seed, so every run sends the same content
// and a mismatch can be reproduced.
QByteArray aleatorio(qsizetype tamanho)
{
    QByteArray dados(tamanho, Qt::Uninitialized);
    QRandomGenerator gerador(29);
    // bounded(256) yields 0 to 255, which covers every byte value.
    for (char& c : dados) c = char(gerador.bounded(256));
    return dados;
}

// A port of 127.0.0.1 where nothing listens.
quint16 portaFechada()
{
    // Listening on port 0 lets the system pick a free port; the server closes when it goes out of
    // scope at return, so the port is left with no listener.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

class Transferencia : public AmbienteTeste {
protected:
    void SetUp() override
    {
        AmbienteTeste::SetUp();
        // The received-files path and the server's s1/util folder are created before any server
        // starts or any transfer writes.
        PathTemp = caminho(u"temp/"_qs);
        QDir().mkpath(PathTemp);
        QDir().mkpath(raiz() + u"/s1/util"_qs);
    }

    QString raiz() const { return caminho(u"servidor"_qs); }
    QString diario() const { return caminho(u"diario.txt"_qs); }

    // config.ini pointing at `porta`, with the Internet test answered by `internet` (the FTP port
    // when not given).
    void configura(quint16 porta, const QString& tls = u"NENHUM"_qs, const QString& autoridades = {},
                   std::optional<quint16> internet = std::nullopt, const QString& senha = ServidorFtp::Senha)
    {
        const QByteArray config =
            ConfigIni({{u"FTP_HOST"_qs, u"127.0.0.1"_qs},
                       {u"FTP_PORTA"_qs, QString::number(porta)},
                       {u"FTP_USUARIO"_qs, ServidorFtp::Usuario},
                       {u"FTP_SENHA"_qs, senha},
                       {u"FTP_TLS"_qs, tls},
                       {u"FTP_AUTORIDADES"_qs, autoridades}}) +
            "[OUTROS]\nHostsInternet=127.0.0.1:" + QByteArray::number(internet.value_or(porta)) + '\n';
        escreveArquivo(u"config.ini"_qs, config);
    }

    // Received files land in the program's private temporary folder.
    static QString recebidos() { return TransferenciaFtp::PastaRecebidos(); }
    QByteArray recebido(const QString& nome) const
    {
        QFile f(recebidos() + nome);
        // "(ausente)" takes the place of unreadable content, so an EXPECT_EQ against real bytes
        // fails and shows that the file was missing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(ausente)");
    }
    // Hidden files are listed as well, so any leftover piece of a transfer would show up in the
    // comparisons.
    QStringList pastaTemp() const { return QDir(recebidos()).entryList(QDir::Files | QDir::Hidden); }

    // A server that sends whole files, with a journal of its own, and the client connected to it;
    // none when either failed.
    std::unique_ptr<ServidorFtp> conectaServidorNovo()
    {
        // The old journal is removed first, so comandos() on the new server lists only what that
        // server received.
        QFile::remove(diario());
        auto servidor = std::make_unique<ServidorFtp>(raiz(), diario());
        if (servidor->porta() == 0) return nullptr;
        configura(servidor->porta());
        // Returns null both when the server gave no port and when the login failed, and the
        // callers ASSERT on it.
        return ftp.FtpConecta() ? std::move(servidor) : nullptr;
    }

    TDados dados;
    // Declared after `dados`, so that object is already constructed when TransferenciaFtp receives
    // it.
    TransferenciaFtp ftp{dados};
};

TEST_F(Transferencia, PastaEmMinusculasENomeComoEscrito)
{
    // The 300000 bytes make the progress line read "0,30 de 0,30 MB": 300000 / 1000000 = 0.30,
    // written with a decimal comma.
    const QByteArray conteudo = aleatorio(300000);
    escreveArquivo(u"servidor/s1/util/Regras_W.zip"_qs, conteudo);
    ServidorFtp servidor(raiz(), diario());
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    configura(servidor.porta());

    QStringList mostrados; // the transfer's progress in the status window
    DefineExibicaoStatus([&](const QString& texto, Currency) { mostrados << texto; },
                         [&] { mostrados << u"fim"_qs; });
    // Restores the status display when the test leaves its scope, including an early return from a
    // failed ASSERT.
    const AoSair restaura([] { DefineExibicaoStatus(nullptr, nullptr); });
    ASSERT_TRUE(ftp.FtpConecta());
    // The folder is given as " Util/", with a space and a capital. The journal checks below expect
    // it as "//s1/util/", while the file name keeps its case.
    EXPECT_TRUE(ftp.FtpBaixa({u"Regras_W.zip"_qs}, u" Util/"_qs));
    EXPECT_EQ(recebido(u"Regras_W.zip"_qs), conteudo);
    ASSERT_GE(mostrados.size(), 2);
    // The second-to-last text is the final progress line; the last entry is the end callback.
    EXPECT_TRUE(mostrados[mostrados.size() - 2].startsWith(u"FTP Download:  0,30 de 0,30 MB. (100%)"_qs))
        << qPrintable(mostrados.join(u" | "));
    EXPECT_EQ(mostrados.back(), u"fim"_qs);
    EXPECT_EQ(pastaTemp(), QStringList{u"Regras_W.zip"_qs}); // no partial file left behind
    const QStringList comandos = servidor.comandos();
    EXPECT_TRUE(comandos.contains(u"SIZE //s1/util/Regras_W.zip"_qs)) << qPrintable(comandos.join(u" | "));
    EXPECT_TRUE(comandos.contains(u"RETR //s1/util/Regras_W.zip"_qs)) << qPrintable(comandos.join(u" | "));
    EXPECT_TRUE(desk.registros.empty());

    // The same name again replaces what an earlier transfer left.
    escreveArquivo(u"servidor/s1/util/Regras_W.zip"_qs, "novo");
    // A bare "util" without a slash reaches the same folder, and the new file replaces the earlier
    // copy.
    EXPECT_TRUE(ftp.FtpBaixa({u"Regras_W.zip"_qs}, u"util"_qs));
    EXPECT_EQ(recebido(u"Regras_W.zip"_qs), "novo");
    ftp.FtpDesconecta();
    EXPECT_FALSE(dados.IdFTP.conectado());
}

TEST_F(Transferencia, ArquivoAusenteEhIgnorado)
{
    escreveArquivo(u"servidor/s1/util/IBPTax.csv"_qs, "01012100;0;0;Cavalos;13.45;15.45\n");
    // This stale copy must be deleted even though the server does not have the file.
    QFile anterior(recebidos() + u"Regra_w1.ini"_qs); // removed before the server is asked
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly) && anterior.write("anterior") == 8);
    anterior.close();
    ServidorFtp servidor(raiz(), diario());
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    configura(servidor.porta());
    ASSERT_TRUE(ftp.FtpConecta());

    // A batch whose only file is missing returns false. If another file in the batch exists, it
    // returns true and only that file arrives.
    EXPECT_FALSE(ftp.FtpBaixa({u"Regra_w1.ini"_qs}, u"util"_qs));
    EXPECT_TRUE(pastaTemp().isEmpty());
    EXPECT_TRUE(ftp.FtpBaixa({u"Regra_w1.ini"_qs, u"IBPTax.csv"_qs}, u"util"_qs));
    EXPECT_EQ(pastaTemp(), QStringList{u"IBPTax.csv"_qs});
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(Transferencia, SemInternetOuSemServidorNaoConecta)
{
    ServidorFtp servidor(raiz(), diario());
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    const struct {
        const char* caso;
        quint16 porta;
        std::optional<quint16> internet;
        QString senha;
    } casos[] = {
        {"sem Internet", servidor.porta(), portaFechada(), ServidorFtp::Senha},
        {"servidor fora do ar", portaFechada(), servidor.porta(), ServidorFtp::Senha},
        {"senha recusada", servidor.porta(), std::nullopt, u"errada"_qs},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        configura(c.porta, u"NENHUM"_qs, {}, c.internet, c.senha);
        EXPECT_FALSE(ftp.FtpConecta());
        EXPECT_FALSE(dados.IdFTP.conectado());
    }
    EXPECT_TRUE(desk.registros.empty());

    // Once every connection has failed, a download aborts silently after exactly one box.
    EXPECT_THROW(ftp.FtpBaixa({u"Atualiza"_qs}, u"util"_qs), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas(), QStringList{u"Sem conexão com FTP."_qs});
}

TEST_F(Transferencia, TransferenciaCortadaContinuaDepois)
{
    const QByteArray conteudo = aleatorio(300000);
    escreveArquivo(u"servidor/s1/util/Atualiza"_qs, conteudo);
    escreveArquivo(u"servidor/s1/util/Atualiza.sig"_qs, "assinatura");
    {
        ServidorFtp::Opcoes corte;
        // 100000 of the 300000 bytes arrive before the server sends a 426.
        corte.cortaApos = 100000;
        ServidorFtp cortado(raiz(), diario(), corte);
        ASSERT_NE(cortado.porta(), 0) << qPrintable(cortado.erro());
        configura(cortado.porta());
        ASSERT_TRUE(ftp.FtpConecta());
        EXPECT_THROW(ftp.FtpBaixa({u"Atualiza"_qs, u"Atualiza.sig"_qs}, u"util"_qs), ErroPdv);
        EXPECT_EQ(desk.textosDasCaixas(),
                  QStringList{u"Falha no recebimento dos arquivos do FTP.\nAtualiza"_qs});
        EXPECT_FALSE(
            cortado.comandos().contains(u"SIZE //s1/util/Atualiza.sig"_qs)); // the names after it wait
        ftp.FtpDesconecta();
    }
    // Nothing under the real name; what arrived waits under a name of its own.
    const QStringList parciais = pastaTemp();
    ASSERT_EQ(parciais.size(), 1) << qPrintable(parciais.join(u" | "));
    // The partial file's name carries the remote size (300000), and the piece is kept only while
    // the server reports that same size.
    EXPECT_TRUE(parciais[0].startsWith(u"Atualiza.parcial-300000-"_qs)) << qPrintable(parciais[0]);
    EXPECT_EQ(QFileInfo(recebidos() + parciais[0]).size(), 100000);

    const auto inteiro = conectaServidorNovo();
    ASSERT_TRUE(inteiro);
    EXPECT_TRUE(ftp.FtpBaixa({u"Atualiza"_qs, u"Atualiza.sig"_qs}, u"util"_qs));
    // The resumed download continues from the 100000 bytes already held instead of starting again
    // from zero.
    EXPECT_TRUE(inteiro->comandos().contains(u"REST 100000"_qs))
        << qPrintable(inteiro->comandos().join(u" | "));
    EXPECT_EQ(recebido(u"Atualiza"_qs), conteudo);
    EXPECT_EQ(recebido(u"Atualiza.sig"_qs), "assinatura");
    // Only the two whole files remain; the partial piece is gone.
    EXPECT_EQ(pastaTemp().size(), 2);
}

// A file that arrived whole stays received when a later one of the same batch fails: the next
// attempt does not ask for it again. Nothing gets its name before the whole batch arrived.
TEST_F(Transferencia, ArquivoInteiroNaoEhRecebidoDeNovo)
{
    const QByteArray atualizador = aleatorio(50000), assinatura = aleatorio(150000);
    escreveArquivo(u"servidor/s1/util/Atualiza"_qs, atualizador);
    escreveArquivo(u"servidor/s1/util/Atualiza.sig"_qs, assinatura);
    {
        ServidorFtp::Opcoes corte;
        // The cut applies to each download: the 50000-byte updater arrives whole, while its
        // 150000-byte signature stops at 100000.
        corte.cortaApos = 100000; // the updater whole, its signature cut
        ServidorFtp cortado(raiz(), diario(), corte);
        ASSERT_NE(cortado.porta(), 0) << qPrintable(cortado.erro());
        configura(cortado.porta());
        ASSERT_TRUE(ftp.FtpConecta());
        EXPECT_THROW(ftp.FtpBaixa({u"Atualiza"_qs, u"Atualiza.sig"_qs}, u"util"_qs), ErroPdv);
        ftp.FtpDesconecta();
    }
    EXPECT_EQ(recebido(u"Atualiza"_qs), "(ausente)");
    const auto inteiro = conectaServidorNovo();
    ASSERT_TRUE(inteiro);
    EXPECT_TRUE(ftp.FtpBaixa({u"Atualiza"_qs, u"Atualiza.sig"_qs}, u"util"_qs));
    const QStringList comandos = inteiro->comandos();
    // The whole updater is not fetched again, and only the signature resumes.
    EXPECT_FALSE(comandos.contains(u"RETR //s1/util/Atualiza"_qs)) << qPrintable(comandos.join(u" | "));
    EXPECT_TRUE(comandos.contains(u"REST 100000"_qs)) << qPrintable(comandos.join(u" | "));
    EXPECT_EQ(recebido(u"Atualiza"_qs), atualizador);
    EXPECT_EQ(recebido(u"Atualiza.sig"_qs), assinatura);
}

// A link someone left under the partial file's name is never written through.
TEST_F(Transferencia, AtalhoNoLugarDoParcialNaoEhSeguido)
{
    escreveArquivo(u"servidor/s1/util/Atualiza"_qs, "atualizador");
    const QString vitima = escreveArquivo(u"vitima.txt"_qs, "intacta");
    ServidorFtp servidor(raiz(), diario());
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    configura(servidor.porta());
    ASSERT_TRUE(ftp.FtpConecta());
    const auto remoto = dados.IdFTP.consulta(u"//s1/util/Atualiza"_qs);
    ASSERT_TRUE(remoto.has_value());
    // Offset 0 is tried as a fresh start and offset 3 as a resume; the link is recreated each
    // round because a failed attempt may remove it.
    for (const qint64 inicio : {qint64(0), qint64(3)}) {
        const QString parcial = recebidos() + u"parcial-teste"_qs;
        QFile::remove(parcial);
        ASSERT_TRUE(QFile::link(vitima, parcial));
        EXPECT_THROW(dados.IdFTP.recebe(u"//s1/util/Atualiza"_qs, parcial, inicio), ErroPdv) << inicio;
    }
    QFile f(vitima);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "intacta");
}

TEST_F(Transferencia, PedacoDeOutraVersaoNaoEhAproveitado)
{
    // A partial download of an older file of the same name and another size starts over.
    QFile velho(recebidos() + u"Atualiza.parcial-999-0"_qs);
    // 999 differs from the server's size of 16 bytes ("novo atualizador"), so this piece must be
    // discarded, not extended.
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly) && velho.write("velho") == 5);
    velho.close();
    escreveArquivo(u"servidor/s1/util/Atualiza"_qs, "novo atualizador");
    ServidorFtp servidor(raiz(), diario());
    ASSERT_NE(servidor.porta(), 0) << qPrintable(servidor.erro());
    configura(servidor.porta());
    ASSERT_TRUE(ftp.FtpConecta());
    EXPECT_TRUE(ftp.FtpBaixa({u"Atualiza"_qs}, u"util"_qs));
    EXPECT_EQ(recebido(u"Atualiza"_qs), "novo atualizador");
    // The stale piece is removed as well, not left next to the new file.
    EXPECT_EQ(pastaTemp(), QStringList{u"Atualiza"_qs});
}

TEST_F(Transferencia, SessaoComTls)
{
    const QString certificado = caminho(u"servidor.pem"_qs);
    const QString chave = caminho(u"servidor.key"_qs);
    QProcess openssl;
    openssl.start(u"openssl"_qs,
                  {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-days"_qs, u"1"_qs,
                   u"-subj"_qs, u"/CN=127.0.0.1"_qs, u"-addext"_qs, u"subjectAltName=IP:127.0.0.1"_qs,
                   u"-keyout"_qs, chave, u"-out"_qs, certificado});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0)
        << openssl.readAllStandardError().constData();
    ServidorFtp::Opcoes tls;
    tls.certificado = certificado;
    tls.chave = chave;
    tls.exigeTls = true;
    ServidorFtp seguro(raiz(), diario(), tls);
    ASSERT_NE(seguro.porta(), 0) << qPrintable(seguro.erro());
    // This second server has no TLS and keeps its own journal, so its commands stay apart from the
    // secure server's.
    ServidorFtp simples(raiz(), caminho(u"diario-simples.txt"_qs));
    ASSERT_NE(simples.porta(), 0) << qPrintable(simples.erro());

    // The session only: the login and its protection.
    const struct {
        const char* caso;
        quint16 porta;
        const char* tls;
        QString autoridades;
        bool conecta;
    } casos[] = {
        {"exigido e confiável", seguro.porta(), "EXIGIDO", certificado, true},
        {"explícito e confiável", seguro.porta(), "EXPLICITO", certificado, true},
        {"sem TLS num servidor que o exige", seguro.porta(), "NENHUM", certificado, false},
        {"certificado que ninguém garante", seguro.porta(), "EXIGIDO", {}, false},
        {"exigido num servidor sem TLS", simples.porta(), "EXIGIDO", certificado, false},
        {"explícito num servidor sem TLS", simples.porta(), "EXPLICITO", certificado, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        configura(c.porta, QString::fromLatin1(c.tls), c.autoridades);
        EXPECT_EQ(ftp.FtpConecta(), c.conecta);
        // Disconnecting after each case makes the next case start its own session.
        ftp.FtpDesconecta();
    }
    EXPECT_TRUE(seguro.comandos().contains(u"AUTH TLS"_qs));
}

TEST_F(Transferencia, DescompactaNaPastaTemporaria)
{
    ZipEscritor zip;
    zip.arquivos = {escreveArquivo(u"origem/Regra_w1.ini"_qs, "um"),
                    escreveArquivo(u"origem/Regra_w2.ini"_qs, "dois")};
    zip.compacta(recebidos() + u"Regras_w.zip"_qs);
    // Unpacks into a "regras" folder inside the received-files folder, not into the process's
    // working directory.
    EXPECT_TRUE(ftp.Descompacta(u"regras/"_qs, recebidos() + u"Regras_w.zip"_qs));
    EXPECT_EQ(QDir(recebidos() + u"regras"_qs).entryList(QDir::Files),
              (QStringList{u"Regra_w1.ini"_qs, u"Regra_w2.ini"_qs}));

    // An entry that climbs out of the folder: nothing of the archive is written.
    int erro = 0;
    zip_t* pacote = zip_open(QFile::encodeName(recebidos() + u"mau.zip"_qs).constData(), ZIP_CREATE, &erro);
    ASSERT_NE(pacote, nullptr);
    for (const char* nome : {"Regra_w3.ini", "../fora.ini"}) {
        // Passing 0 as the last argument keeps libzip from freeing the string literal.
        zip_source_t* fonte = zip_source_buffer(pacote, "x", 1, 0);
        ASSERT_GE(zip_file_add(pacote, nome, fonte, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(pacote), 0);
    EXPECT_FALSE(ftp.Descompacta(u"regras/"_qs, recebidos() + u"mau.zip"_qs));
    // Even the harmless first entry is absent, so the archive is rejected before any entry is
    // written.
    EXPECT_FALSE(QFileInfo::exists(recebidos() + u"regras/Regra_w3.ini"_qs));
    EXPECT_FALSE(QFileInfo::exists(recebidos() + u"fora.ini"_qs));
}

} // namespace
} // namespace pdv::teste
