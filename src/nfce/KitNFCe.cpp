#include "nfce/KitNFCe.h"

#include "core/PonteiroC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>

namespace pdv {

namespace {

using X509Ptr = PonteiroC<X509, X509_free>;

// A certificate file read whole: the certificate, or why it could not be read.
struct Lido {
    X509Ptr certificado;
    bool pkcs12SemSenha = false; // a PKCS#12 file that needs its password
};

Lido le(const QByteArray& conteudo, const QString& senha)
{
    Lido r;
    const auto bio = [&] {
        return PonteiroC<BIO, BIO_free>(BIO_new_mem_buf(conteudo.constData(), int(conteudo.size())));
    };
    if (auto b = bio()) r.certificado.reset(PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr));
    if (!r.certificado) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(conteudo.constData());
        r.certificado.reset(d2i_X509(nullptr, &p, long(conteudo.size())));
    }
    if (!r.certificado) {
        PonteiroC<PKCS12, PKCS12_free> pkcs12;
        if (auto b = bio()) pkcs12.reset(d2i_PKCS12_bio(b.get(), nullptr));
        if (pkcs12) {
            EVP_PKEY* chave = nullptr;
            X509* certificado = nullptr;
            const QByteArray s = senha.toUtf8();
            if (PKCS12_parse(pkcs12.get(), s.constData(), &chave, &certificado, nullptr) == 1) {
                r.certificado.reset(certificado);
                EVP_PKEY_free(chave);
            } else {
                r.pkcs12SemSenha = true;
            }
        }
    }
    ERR_clear_error();
    return r;
}

QString nomeComum(X509* certificado)
{
    X509_NAME* sujeito = X509_get_subject_name(certificado);
    const int i = X509_NAME_get_index_by_NID(sujeito, NID_commonName, -1);
    if (i < 0) return {};
    ASN1_STRING* dado = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(sujeito, i));
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, dado);
    if (n < 0) return {};
    const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return nome;
}

QDateTime vencimento(X509* certificado)
{
    struct tm t {};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(certificado), &t) != 1) return {};
    const QDateTime utc(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                        QTime(t.tm_hour, t.tm_min, t.tm_sec), QTimeZone::utc());
    return utc.toLocalTime();
}

QFileInfoList arquivos(const QString& pasta)
{
    return QDir(pasta).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
}

QByteArray conteudo(const QFileInfo& arquivo)
{
    // A certificate is a few kilobytes: anything much bigger is not one.
    constexpr qint64 Maximo = 1024 * 1024;
    QFile f(arquivo.filePath());
    if (arquivo.size() > Maximo || !f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace

void TspdNFCe::registraNoLog(const QString& texto) const
{
    if (DiretorioLog.isEmpty()) return;
    QDir().mkpath(DiretorioLog);
    QFile log(QDir(DiretorioLog).filePath(QStringLiteral("certificados.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + texto + u'\n').toUtf8());
}

void TspdNFCe::ListarCertificados(QStringList& nomes) const
{
    nomes.clear();
    for (const QFileInfo& arquivo : arquivos(DiretorioCertificados)) {
        const Lido lido = le(conteudo(arquivo), QString());
        if (lido.certificado) {
            const QString nome = nomeComum(lido.certificado.get());
            nomes << (nome.isEmpty() ? arquivo.fileName() : nome);
        } else if (lido.pkcs12SemSenha) {
            nomes << arquivo.fileName();
        } else {
            registraNoLog(
                QStringLiteral("Arquivo ignorado na pasta de certificados (não é um certificado): ") +
                arquivo.fileName());
        }
    }
}

QDateTime TspdNFCe::GetVencimentoCertificado(const QString& nome) const
{
    for (const QFileInfo& arquivo : arquivos(DiretorioCertificados)) {
        const QByteArray dados = conteudo(arquivo);
        Lido lido = le(dados, QString());
        const bool porArquivo = arquivo.fileName() == nome;
        if (!lido.certificado && lido.pkcs12SemSenha && porArquivo) lido = le(dados, PinCertificado);
        if (!lido.certificado) continue;
        if (porArquivo || nomeComum(lido.certificado.get()) == nome)
            return vencimento(lido.certificado.get());
    }
    return {};
}

} // namespace pdv
