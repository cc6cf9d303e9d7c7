#pragma once
// Self-signed certificates made on the spot for the demo's NFC-e certificate store (and for
// tests): never valid for a real tax authority.

#include <QByteArray>
#include <QDateTime>

#include <memory>

namespace pdv::demo {

class CertificadoDemo {
public:
    // A certificate whose subject's common name is `nome`, valid from an hour ago to `vencimento`.
    CertificadoDemo(const QString& nome, const QDateTime& vencimento);
    ~CertificadoDemo();
    CertificadoDemo(const CertificadoDemo&) = delete;
    CertificadoDemo& operator=(const CertificadoDemo&) = delete;

    QByteArray pem() const;
    QByteArray der() const;
    // The certificate and its key in a PKCS#12 file opened with `senha`; the iteration counts of
    // the encryption and of the integrity check are OpenSSL's when 0. The certificate is
    // encrypted too unless `soAChaveCifrada`.
    QByteArray pkcs12(const QString& senha, int iteracoesCifra = 0, int iteracoesMac = 0,
                      bool soAChaveCifrada = false) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

} // namespace pdv::demo
