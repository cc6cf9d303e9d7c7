#pragma once
// Detached signatures of the programs the suite distributes: Ed25519, or RSA-PSS with SHA-256.
// A signature file holds the raw signature bytes (what `openssl pkeyutl -sign -rawin` writes for
// Ed25519). A public key is written as one line: the base64 of its DER SubjectPublicKeyInfo, the
// body of a PEM "PUBLIC KEY" block.

#include <QString>

namespace pdv {

class AssinaturaArquivo {
public:
    // Why `arquivo` cannot be trusted, for the user; empty when `assinatura` verifies against
    // `chavePublica` (the one-line form, or a whole PEM block).
    static QString MotivoRecusa(const QString& arquivo, const QString& assinatura,
                                const QString& chavePublica);

    // Signs `arquivo` with the private key of the PEM file `chavePrivada` and writes the signature
    // to `assinatura`. Answers the matching public key in its one-line form. Raises ErroPdv.
    static QString Assina(const QString& arquivo, const QString& chavePrivada, const QString& assinatura);
};

} // namespace pdv
