/*
 * Verifies and creates detached file signatures with OpenSSL. Confere parses the public key, reads
 * the file and the signature within their size limits, sets up a digest context with prepara, and
 * runs a one-shot verify. The result carries either the verified bytes or a reason, never both.
 * Assina uses the same prepara to sign and writes the signature through QSaveFile. It returns the
 * public key in the base64 DER form that Confere accepts. Keys, contexts and BIOs live in
 * PonteiroC holders bound to their OpenSSL free functions.
 */
#include "startup/transferencia/AssinaturaArquivo.h"

#include "core/ArquivoExterno.h"
#include "core/Excecoes.h"
#include "core/PonteiroC.h"

#include <QFile>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <optional>

namespace pdv {

namespace {

using Chave = PonteiroC<EVP_PKEY, EVP_PKEY_free>;
using Contexto = PonteiroC<EVP_MD_CTX, EVP_MD_CTX_free>;
using Bio = PonteiroC<BIO, BIO_free>;

// A signature or a key is a few hundred bytes.
constexpr qsizetype TamanhoMaximoChave = 64 * 1024;

// Bytes are returned only when the read ends as Lido. In every other case the reason is filled in
// when a `motivo` is given.
std::optional<QByteArray> conteudo(const QString& caminho, qsizetype limite, QString* motivo = nullptr)
{
    LeituraExterna leitura = LeArquivoExterno(caminho, limite);
    if (leitura.situacao == LeituraExterna::Situacao::Lido) return std::move(leitura.conteudo);
    if (motivo) *motivo = DescreveLeitura(leitura, limite);
    return std::nullopt;
}

Chave chavePublica(const QString& texto)
{
    const QByteArray t = texto.trimmed().toLatin1();
    // Text containing "-----BEGIN" is read as a PEM block. Anything else is read as the one-line
    // base64 of the DER.
    if (t.contains("-----BEGIN")) {
        const Bio bio(BIO_new_mem_buf(t.constData(), int(t.size())));
        return Chave(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    }
    // Strict decoding: any invalid base64 character means no key.
    const auto der = QByteArray::fromBase64Encoding(t, QByteArray::AbortOnBase64DecodingErrors);
    if (!der) return nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(der.decoded.constData());
    // d2i_PUBKEY moves `p`, which is why a copy of the buffer pointer is passed. Bytes that are
    // not a valid SubjectPublicKeyInfo give a null key.
    return Chave(d2i_PUBKEY(nullptr, &p, long(der.decoded.size())));
}

// Sets `ctx` up to sign or verify with `chave`: Ed25519 signs the bytes themselves; RSA signs
// their SHA-256 with PSS (the salt as long as the digest; any salt length verifies). False for
// any other key, or an RSA key under 2048 bits.
bool prepara(EVP_MD_CTX* ctx, EVP_PKEY* chave, bool assinar)
{
    const int tipo = EVP_PKEY_get_base_id(chave);
    EVP_PKEY_CTX* pctx = nullptr;
    const auto inicia = [&](const EVP_MD* resumo) {
        return (assinar ? EVP_DigestSignInit(ctx, &pctx, resumo, nullptr, chave)
                        : EVP_DigestVerifyInit(ctx, &pctx, resumo, nullptr, chave)) == 1;
    };
    // Ed25519 takes no separate digest, so the digest is null and the sign and verify calls are
    // one-shot over the whole data.
    if (tipo == EVP_PKEY_ED25519) return inicia(nullptr);
    if (tipo != EVP_PKEY_RSA && tipo != EVP_PKEY_RSA_PSS) return false;
    // A 1024-bit RSA key is refused here, before any init. A 2048-bit or larger key is set up with
    // SHA-256.
    if (EVP_PKEY_get_bits(chave) < 2048 || !inicia(EVP_sha256())) return false;
    // When signing, the salt is as long as the digest, 32 bytes for SHA-256. When verifying, AUTO
    // reads the salt length from the signature itself.
    return EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) == 1 &&
           EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, assinar ? RSA_PSS_SALTLEN_DIGEST : RSA_PSS_SALTLEN_AUTO) ==
               1;
}

} // namespace

// Checks run in order: key configured, key readable, file readable, signature readable, key type
// acceptable. The first failure returns with its reason and leaves conteudo empty.
AssinaturaArquivo::Conferido AssinaturaArquivo::Confere(const QString& arquivo, const QString& assinatura,
                                                        const QString& chavePublicaTexto)
{
    Conferido r;
    if (chavePublicaTexto.trimmed().isEmpty()) {
        r.motivoRecusa =
            QStringLiteral("não há chave pública configurada para conferir a assinatura de %1").arg(arquivo);
        return r;
    }
    const Chave chave = chavePublica(chavePublicaTexto);
    if (!chave) {
        r.motivoRecusa = QStringLiteral("a chave pública configurada não pôde ser lida");
        return r;
    }
    QString motivo;
    const auto dados = conteudo(arquivo, TamanhoMaximo, &motivo);
    if (!dados) {
        r.motivoRecusa = QStringLiteral("%1 %2").arg(arquivo, motivo);
        return r;
    }
    // The signature file may be at most 64 KiB. Any read failure is reported as not found, without
    // the reader's detail.
    const auto sinal = conteudo(assinatura, TamanhoMaximoChave);
    if (!sinal) {
        r.motivoRecusa = QStringLiteral("a assinatura %1 não foi encontrada").arg(assinatura);
        return r;
    }
    const Contexto ctx(EVP_MD_CTX_new());
    if (!ctx || !prepara(ctx.get(), chave.get(), false)) {
        r.motivoRecusa =
            QStringLiteral("a chave pública configurada não é Ed25519 nem RSA de 2048 bits ou mais");
        return r;
    }
    // Only a return of 1 counts as a match. Zero and negative error codes are both treated as a
    // mismatch.
    const bool confere =
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sinal->constData()),
                         size_t(sinal->size()), reinterpret_cast<const unsigned char*>(dados->constData()),
                         size_t(dados->size())) == 1;
    // The bytes are handed over only after they verified, so callers can write exactly what was
    // checked.
    if (confere)
        r.conteudo = *dados;
    else
        r.motivoRecusa =
            QStringLiteral(
                "a assinatura de %1 não confere: o arquivo pode estar danificado ou ter sido alterado")
                .arg(arquivo);
    return r;
}

QString AssinaturaArquivo::MotivoRecusa(const QString& arquivo, const QString& assinatura,
                                        const QString& chavePublicaTexto)
{
    return Confere(arquivo, assinatura, chavePublicaTexto).motivoRecusa;
}

QString AssinaturaArquivo::Assina(const QString& arquivo, const QString& chavePrivada,
                                  const QString& assinatura)
{
    const auto pem = conteudo(chavePrivada, TamanhoMaximoChave);
    if (!pem) throw ErroPdv(QStringLiteral("Não foi possível ler a chave privada %1.").arg(chavePrivada));
    const Bio bio(BIO_new_mem_buf(pem->constData(), int(pem->size())));
    const Chave chave(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    // With no password callback, only an unencrypted PEM private key can be read.
    if (!chave) throw ErroPdv(QStringLiteral("%1 não é uma chave privada PEM sem senha.").arg(chavePrivada));
    QString motivo;
    const auto dados = conteudo(arquivo, TamanhoMaximo, &motivo);
    if (!dados) throw ErroPdv(QStringLiteral("Não foi possível ler %1: %2.").arg(arquivo, motivo));

    const Contexto ctx(EVP_MD_CTX_new());
    if (!ctx || !prepara(ctx.get(), chave.get(), true))
        throw ErroPdv(
            QStringLiteral("A chave %1 não é Ed25519 nem RSA de 2048 bits ou mais.").arg(chavePrivada));
    const auto* bytes = reinterpret_cast<const unsigned char*>(dados->constData());
    size_t tamanho = 0;
    // The first call, with a null buffer, reports the largest possible size. The second call
    // writes the signature and updates `tamanho` to the real length.
    if (EVP_DigestSign(ctx.get(), nullptr, &tamanho, bytes, size_t(dados->size())) != 1)
        throw ErroPdv(QStringLiteral("Não foi possível assinar %1.").arg(arquivo));
    QByteArray sinal(qsizetype(tamanho), '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(sinal.data()), &tamanho, bytes,
                       size_t(dados->size())) != 1)
        throw ErroPdv(QStringLiteral("Não foi possível assinar %1.").arg(arquivo));
    // The buffer is cut to the length the second call reported, which may be shorter than the
    // first estimate.
    sinal.truncate(qsizetype(tamanho));

    // QSaveFile writes to a temporary file and replaces `assinatura` only on commit, so a failed
    // write leaves any earlier signature in place.
    QSaveFile saida(assinatura);
    if (!saida.open(QIODevice::WriteOnly) || saida.write(sinal) != sinal.size() || !saida.commit())
        throw ErroPdv(QStringLiteral("Não foi possível gravar %1.").arg(assinatura));

    unsigned char* der = nullptr;
    // i2d_PUBKEY allocates `der` itself. It is copied into a QByteArray and then freed with
    // OPENSSL_free.
    const int n = i2d_PUBKEY(chave.get(), &der);
    if (n <= 0)
        throw ErroPdv(QStringLiteral("Não foi possível obter a chave pública de %1.").arg(chavePrivada));
    const QByteArray publica(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return QString::fromLatin1(publica.toBase64());
}

} // namespace pdv
