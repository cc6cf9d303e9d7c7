/*
 * Makes a P-256 key and a self-signed X.509 certificate signed with SHA-256 in the constructor,
 * and keeps both OpenSSL objects in the private Dados struct, which frees them when the object
 * goes away. pem, der and pkcs12 each write into a new memory BIO, and the local helper copies the
 * bytes out and frees that BIO. The subject holds a single CN entry and doubles as the issuer.
 */
#include "demo/CertificadoDemo.h"

#include "core/Excecoes.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace pdv::demo {

namespace {

// Takes ownership of `bio`: it copies the BIO's in-memory bytes into a QByteArray and then frees
// the BIO. Each caller must therefore pass a freshly made BIO and not touch it afterwards.
QByteArray conteudo(BIO* bio)
{
    char* dados = nullptr;
    const long n = BIO_get_mem_data(bio, &dados);
    QByteArray r(dados, int(n));
    BIO_free(bio);
    return r;
}

} // namespace

struct CertificadoDemo::Dados {
    EVP_PKEY* chave = nullptr;
    X509* x509 = nullptr;
    // Both free calls accept null. If the constructor throws after make_unique, this destructor
    // still releases whatever had been made.
    ~Dados()
    {
        X509_free(x509);
        EVP_PKEY_free(chave);
    }
};

CertificadoDemo::CertificadoDemo(const QString& nome, const QDateTime& vencimento)
    : d_(std::make_unique<Dados>())
{
    d_->chave = EVP_EC_gen("P-256");
    d_->x509 = X509_new();
    if (!d_->chave || !d_->x509)
        throw ErroPdv(QStringLiteral("Não foi possível gerar o certificado de demonstração."));
    // The serial is the expiry in seconds modulo 1,000,000. For example, an expiry at
    // 1,700,123,456 seconds gives serial 123,456.
    ASN1_INTEGER_set(X509_get_serialNumber(d_->x509), long(vencimento.toSecsSinceEpoch() % 1000000));
    // The certificate becomes valid an hour in the past, so a clock running slightly behind still
    // accepts it.
    X509_gmtime_adj(X509_getm_notBefore(d_->x509), -3600);
    ASN1_TIME_set(X509_getm_notAfter(d_->x509), time_t(vencimento.toSecsSinceEpoch()));
    X509_NAME* sujeito = X509_get_subject_name(d_->x509);
    const QByteArray cn = nome.toUtf8();
    X509_NAME_add_entry_by_txt(sujeito, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(cn.constData()), -1, -1, 0);
    // The issuer is set to the subject's own name, and the certificate is signed below with its
    // own key. This is what makes it self-signed.
    X509_set_issuer_name(d_->x509, sujeito);
    X509_set_pubkey(d_->x509, d_->chave);
    if (X509_sign(d_->x509, d_->chave, EVP_sha256()) <= 0)
        throw ErroPdv(QStringLiteral("Não foi possível assinar o certificado de demonstração."));
}

CertificadoDemo::~CertificadoDemo() = default;

QByteArray CertificadoDemo::pem() const
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, d_->x509);
    return conteudo(b);
}

QByteArray CertificadoDemo::der() const
{
    BIO* b = BIO_new(BIO_s_mem());
    i2d_X509_bio(b, d_->x509);
    return conteudo(b);
}

QByteArray CertificadoDemo::pkcs12(const QString& senha, int iteracoesCifra, int iteracoesMac,
                                   bool soAChaveCifrada) const
{
    const QByteArray s = senha.toUtf8();
    // A certificate-bag algorithm of -1 leaves the certificate unencrypted, while 0 takes
    // OpenSSL's default. The key algorithm and key type are always 0, there is no CA chain, and
    // the friendly name is fixed as "nfce".
    PKCS12* p = PKCS12_create(s.constData(), "nfce", d_->chave, d_->x509, nullptr, 0,
                              soAChaveCifrada ? -1 : 0, iteracoesCifra, iteracoesMac, 0);
    if (!p) throw ErroPdv(QStringLiteral("Não foi possível gerar o arquivo PKCS#12 de demonstração."));
    BIO* b = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(b, p);
    PKCS12_free(p);
    return conteudo(b);
}

} // namespace pdv::demo
