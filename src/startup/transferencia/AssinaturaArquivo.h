#pragma once
// Detached signatures of the programs the suite distributes: Ed25519, or RSA-PSS with SHA-256.
// A signature file holds the raw signature bytes (what `openssl pkeyutl -sign -rawin` writes for
// Ed25519). A public key is written as one line: the base64 of its DER SubjectPublicKeyInfo, the
// body of a PEM "PUBLIC KEY" block.

#include <QByteArray>
#include <QString>

namespace pdv {

class AssinaturaArquivo {
public:
    // No program the suite distributes comes near this size; a bigger file is not read.
    static constexpr qsizetype TamanhoMaximo = 256 * 1024 * 1024;

    struct Conferido {
        QByteArray conteudo;  // the bytes that were verified, when they verify
        QString motivoRecusa; // why they cannot be trusted, for the user; empty when they verify
    };
    // Reads `arquivo` once and verifies those very bytes against `assinatura` and `chavePublica`
    // (the one-line form, or a whole PEM block): whoever writes them somewhere writes what was
    // verified, however the file changes meanwhile.
    static Conferido Confere(const QString& arquivo, const QString& assinatura, const QString& chavePublica);
    // Why `arquivo` cannot be trusted, for the user; empty when it verifies.
    static QString MotivoRecusa(const QString& arquivo, const QString& assinatura,
                                const QString& chavePublica);

    // Signs `arquivo` with the private key of the PEM file `chavePrivada` and writes the signature
    // to `assinatura`. Answers the matching public key in its one-line form. Raises ErroPdv.
    static QString Assina(const QString& arquivo, const QString& chavePrivada, const QString& assinatura);
};

} // namespace pdv
