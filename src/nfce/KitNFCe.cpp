/*
 * Reads the files in the certificate folder and answers for the certificates in them. Each file,
 * capped in size, goes through le, which tries PEM, then DER, then PKCS#12; a PKCS#12 file has its
 * iteration counts checked against MaximoIteracoesPkcs12 before it is opened with the given
 * password. ListarCertificados names what it finds by subject common name or file name and logs
 * the rest to certificados.log; GetVencimentoCertificado looks a certificate up by either name,
 * retrying a password-protected file with PinCertificado.
 */
#include "nfce/KitNFCe.h"

#include "core/ArquivoExterno.h"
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

#include <algorithm>
#include <memory>
#include <optional>

namespace pdv {

namespace {

using X509Ptr = PonteiroC<X509, X509_free>;

// A certificate file read whole: the certificate, or why it could not be read.
struct Lido {
    X509Ptr certificado;
    bool pkcs12SemSenha = false; // a PKCS#12 file that needs its password
    QString recusa;              // why a file that looked like a certificate was not opened
};

// The iteration count of a password-based algorithm (PKCS#12 PBE, PBES1, or PBES2 with PBKDF2);
// 0 for any other algorithm.
long IteracoesDe(const X509_ALGOR* algoritmo)
{
    // Absent or non-sequence parameters mean no iteration count, so 0.
    if (!algoritmo) return 0;
    const ASN1_OBJECT* oid = nullptr;
    int tipo = 0;
    const void* parametro = nullptr;
    X509_ALGOR_get0(&oid, &tipo, &parametro, algoritmo);
    if (tipo != V_ASN1_SEQUENCE || !parametro) return 0;
    const auto* sequencia = static_cast<const ASN1_STRING*>(parametro);
    const unsigned char* p = ASN1_STRING_get0_data(sequencia);
    const long tamanho = ASN1_STRING_length(sequencia);
    // PBES2 keeps the count inside its key-derivation function, which must be PBKDF2; any other
    // function gives 0.
    if (OBJ_obj2nid(oid) == NID_pbes2) {
        PonteiroC<PBE2PARAM, PBE2PARAM_free> pbe2(d2i_PBE2PARAM(nullptr, &p, tamanho));
        if (!pbe2 || !pbe2->keyfunc || OBJ_obj2nid(pbe2->keyfunc->algorithm) != NID_id_pbkdf2) return 0;
        const ASN1_TYPE* kdf = pbe2->keyfunc->parameter;
        if (!kdf || kdf->type != V_ASN1_SEQUENCE) return 0;
        // The PBKDF2 parameters are a sequence nested inside PBES2's own, parsed from their own
        // bytes.
        const unsigned char* q = ASN1_STRING_get0_data(kdf->value.sequence);
        PonteiroC<PBKDF2PARAM, PBKDF2PARAM_free> pbkdf2(
            d2i_PBKDF2PARAM(nullptr, &q, ASN1_STRING_length(kdf->value.sequence)));
        // ASN1_INTEGER_get gives -1 for a value that does not fit a long.
        return pbkdf2 && pbkdf2->iter ? ASN1_INTEGER_get(pbkdf2->iter) : 0;
    }
    // Any other algorithm is parsed as salt and count (PBEPARAM); parameters of another shape fail
    // to parse and give 0.
    PonteiroC<PBEPARAM, PBEPARAM_free> pbe(d2i_PBEPARAM(nullptr, &p, tamanho));
    return pbe && pbe->iter ? ASN1_INTEGER_get(pbe->iter) : 0;
}

// The largest iteration count a PKCS#12 file asks of its integrity check and of the encryption of
// its parts, all read before any key is derived; -1 when one cannot be read (a count too big
// for the machine's integer included).
long MaiorIteracaoPkcs12(const PKCS12* pkcs12)
{
    long maior = 0;
    const ASN1_INTEGER* iteracoesMac = nullptr;
    // The integrity check's count; a file without a MAC leaves 0.
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iteracoesMac, pkcs12);
    if (iteracoesMac) maior = ASN1_INTEGER_get(iteracoesMac);
    // A MAC count that ASN1_INTEGER_get could not read (-1) refuses the file before its parts are
    // looked at.
    if (maior < 0) return -1;
    // Unpacked without the password; when the list of parts will not unpack, the file is judged by
    // its MAC count alone.
    PonteiroC<STACK_OF(PKCS7), [](STACK_OF(PKCS7) * s) { sk_PKCS7_pop_free(s, PKCS7_free); }> partes(
        PKCS12_unpack_authsafes(pkcs12));
    for (int i = 0; partes && i < sk_PKCS7_num(partes.get()); ++i) {
        PKCS7* parte = sk_PKCS7_value(partes.get(), i);
        // An encrypted part: its content's own algorithm holds the only count readable before a
        // key exists, since the bags inside stay sealed.
        if (PKCS7_type_is_encrypted(parte) && parte->d.encrypted && parte->d.encrypted->enc_data) {
            maior = std::max(maior, IteracoesDe(parte->d.encrypted->enc_data->algorithm));
        } else if (PKCS7_type_is_data(parte)) {
            PonteiroC<STACK_OF(PKCS12_SAFEBAG), [](STACK_OF(PKCS12_SAFEBAG) *
                                                   s) { sk_PKCS12_SAFEBAG_pop_free(s, PKCS12_SAFEBAG_free); }>
                sacos(PKCS12_unpack_p7data(parte));
            for (int j = 0; sacos && j < sk_PKCS12_SAFEBAG_num(sacos.get()); ++j) {
                const X509_SIG* chave = PKCS12_SAFEBAG_get0_pkcs8(sk_PKCS12_SAFEBAG_value(sacos.get(), j));
                if (!chave) continue;
                const X509_ALGOR* algoritmo = nullptr;
                X509_SIG_get0(chave, &algoritmo, nullptr);
                maior = std::max(maior, IteracoesDe(algoritmo));
            }
        }
        if (maior < 0) return -1;
    }
    return maior;
}

Lido le(const QByteArray& conteudo, const QString& senha)
{
    Lido r;
    // A fresh memory BIO for each attempt, since reading consumes it.
    const auto bio = [&] {
        return PonteiroC<BIO, BIO_free>(BIO_new_mem_buf(conteudo.constData(), int(conteudo.size())));
    };
    if (auto b = bio()) r.certificado.reset(PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr));
    if (!r.certificado) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(conteudo.constData());
        r.certificado.reset(d2i_X509(nullptr, &p, long(conteudo.size())));
    }
    // Only when neither PEM nor DER parsed is the file tried as PKCS#12.
    if (!r.certificado) {
        PonteiroC<PKCS12, PKCS12_free> pkcs12;
        if (auto b = bio()) pkcs12.reset(d2i_PKCS12_bio(b.get(), nullptr));
        // The counts are checked before PKCS12_parse, which derives keys with them.
        const long iteracoes = pkcs12 ? MaiorIteracaoPkcs12(pkcs12.get()) : 0;
        if (pkcs12 && (iteracoes < 0 || iteracoes > TspdNFCe::MaximoIteracoesPkcs12)) {
            // Each iteration costs the same however the file was made: a count far above what
            // real certificates use would freeze the window for minutes before any answer.
            r.recusa = iteracoes < 0
                           ? QStringLiteral("arquivo PKCS#12 com uma contagem de iterações ilegível")
                           : QStringLiteral("arquivo PKCS#12 com %1 iterações, acima do limite de %2")
                                 .arg(iteracoes)
                                 .arg(TspdNFCe::MaximoIteracoesPkcs12);
        } else if (pkcs12) {
            EVP_PKEY* chave = nullptr;
            X509* certificado = nullptr;
            const QByteArray s = senha.toUtf8();
            // The private key comes out with the certificate and is freed at once; only the
            // certificate is kept, owned by r.
            if (PKCS12_parse(pkcs12.get(), s.constData(), &chave, &certificado, nullptr) == 1) {
                r.certificado.reset(certificado);
                EVP_PKEY_free(chave);
            } else {
                // A failed parse, a wrong password included, marks the file as needing its
                // password.
                r.pkcs12SemSenha = true;
            }
        }
    }
    // Failed attempts leave entries on OpenSSL's per-thread error queue; clearing it keeps them
    // out of later, unrelated error reports.
    ERR_clear_error();
    return r;
}

QString nomeComum(X509* certificado)
{
    X509_NAME* sujeito = X509_get_subject_name(certificado);
    // The subject's first common-name entry; with none the name is empty.
    const int i = X509_NAME_get_index_by_NID(sujeito, NID_commonName, -1);
    if (i < 0) return {};
    ASN1_STRING* dado = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(sujeito, i));
    unsigned char* utf8 = nullptr;
    // Converted to UTF-8 in a buffer OpenSSL allocates and this function frees; a failed
    // conversion gives an empty name.
    const int n = ASN1_STRING_to_UTF8(&utf8, dado);
    if (n < 0) return {};
    const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return nome;
}

QDateTime vencimento(X509* certificado)
{
    struct tm t {};
    // notAfter as UTC broken-down fields: tm_year counts from 1900 and tm_mon from 0, so tm_mon 0
    // becomes month 1; an unreadable time gives an invalid QDateTime.
    if (ASN1_TIME_to_tm(X509_get0_notAfter(certificado), &t) != 1) return {};
    const QDateTime utc(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                        QTime(t.tm_hour, t.tm_min, t.tm_sec), QTimeZone::utc());
    return utc.toLocalTime();
}

QFileInfoList arquivos(const QString& pasta)
{
    // Readable plain files only, sorted by name: the listing order and the first match in
    // GetVencimentoCertificado follow it; subfolders are not searched.
    return QDir(pasta).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
}

QByteArray conteudo(const QFileInfo& arquivo)
{
    // A certificate is a few kilobytes: anything much bigger is not one.
    constexpr qsizetype Maximo = 1024 * 1024;
    return LeArquivoExterno(arquivo.filePath(), Maximo).conteudo;
}

} // namespace

void TspdNFCe::registraNoLog(const QString& texto) const
{
    // With no log folder set the note is dropped; the folder is made on demand, and a file that
    // will not open also drops the note.
    if (DiretorioLog.isEmpty()) return;
    QDir().mkpath(DiretorioLog);
    QFile log(QDir(DiretorioLog).filePath(QStringLiteral("certificados.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // One line per note: local ISO time, a space, then the text.
    log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u' ' + texto + u'\n').toUtf8());
}

void TspdNFCe::ListarCertificados(QStringList& nomes) const
{
    // Cleared first, so the list holds only this call's findings.
    nomes.clear();
    for (const QFileInfo& arquivo : arquivos(DiretorioCertificados)) {
        // Tried without a password: a PKCS#12 file that still opens is listed by its common name,
        // like any certificate.
        const Lido lido = le(conteudo(arquivo), QString());
        if (lido.certificado) {
            const QString nome = nomeComum(lido.certificado.get());
            nomes << (nome.isEmpty() ? arquivo.fileName() : nome);
        } else if (lido.pkcs12SemSenha) {
            nomes << arquivo.fileName();
        } else if (!lido.recusa.isEmpty()) {
            // A refused PKCS#12 file is logged with the reason le gave.
            registraNoLog(QStringLiteral("Arquivo ignorado na pasta de certificados (%1): %2")
                              .arg(lido.recusa, arquivo.fileName()));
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
        // Read from disk once per file and parsed at most twice.
        Lido lido = le(dados, QString());
        const bool porArquivo = arquivo.fileName() == nome;
        // The PIN is tried only for the file named exactly and only when it needs a password; a
        // match by common name needs a certificate readable without one.
        if (!lido.certificado && lido.pkcs12SemSenha && porArquivo) lido = le(dados, PinCertificado);
        if (!lido.certificado) continue;
        // The first file in name order matching by file name or common name wins; two files with
        // the same common name give the first one's expiry.
        if (porArquivo || nomeComum(lido.certificado.get()) == nome)
            return vencimento(lido.certificado.get());
    }
    return {};
}

} // namespace pdv
