#pragma once
// The station's NFC-e settings: the NFC-e folders under the installation, nfce.ini (keys and
// values scrambled), the environment, and the component kit set up for them.

#include "nfce/KitNFCe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pdv {

// The certificate the branch signs with, as the certificate binding fills it.
struct tDadosCertificado {
    QString filial, tipo, nome;
    QDateTime vencimento;
};

class tNFCe {
public:
    // Makes the contingency and backup folders and sets the kit up. ErroPdv when the NFC-e folder
    // is missing or the environment is not configured ("Ambiente de NFC-e não configurado.").
    tNFCe();

    // A setting of nfce.ini ("Serie", "COO", "Ambiente"); empty when absent. Needs no object.
    static QString LeConfigNFCe(const QString& nome);
    // Writes the setting, the empty text included; ErroPdv when the file cannot be written.
    static void GravaConfigNFCe(const QString& nome, const QString& valor);
    // The same in another station's nfce.ini (a station being built).
    static void GravaConfigNFCe(const QString& arquivo, const QString& nome, const QString& valor);

    // The installed certificates, as the kit lists them.
    void ListaCertificados(QStringList& nomes) const { kit_.ListarCertificados(nomes); }
    tDadosCertificado DadosCertificado() const { return dadosCertificado_; }
    void DefineDadosCertificado(const tDadosCertificado& dados) { dadosCertificado_ = dados; }

    const QString& PastaNFCe() const { return pasta_; }
    const QString& PastaXmlDestinatario() const { return pastaXml_; }
    const QString& PastaContingencia() const { return pastaContingencia_; }
    const QString& PastaBackup() const { return pastaBackup_; }
    // "1" production, "2" homologation, empty when the setting starts otherwise.
    const QString& CodigoAmbiente() const { return ambiente_; }

    TspdNFCe& kit() { return kit_; }
    const TspdNFCe& kit() const { return kit_; }
    const TspdNFCeDataSets& dataSets() const { return dataSets_; }

private:
    QString pasta_, pastaXml_, pastaContingencia_, pastaBackup_, ambiente_;
    TspdNFCeDataSets dataSets_;
    TspdNFCe kit_;
    tDadosCertificado dadosCertificado_;
};

} // namespace pdv
