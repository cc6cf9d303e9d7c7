#pragma once
// The NFC-e component kit the station works through: the settings the program gives it and the
// certificate store it lists. The kit's own work (signing, sending, printing) is outside this
// program; these classes hold what it is told and answer for the certificates.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace pdv {

class TspdNFCeDataSets {
public:
    QString VersaoEsquema;
    QString XMLDicionario;
};

struct ConfiguracaoDanfce {
    bool ExibirDetalhamento = false;
    QString FormatoDanfce;
    QString FraseContingencia;
    QString FraseHomologacao;
    QString ModeloDanfce;
    int InfCplMaxCol = 0;
    int InfCplMaxRow = 0;
};

class TspdNFCe {
public:
    enum class Ambiente { akProducao, akHomologacao };

    // The most key-derivation iterations a PKCS#12 file may ask for: real certificates use about
    // 2 000 (Windows, OpenSSL's 2 048) and seldom more than a few tens of thousands; a file asking
    // for more is not opened (each iteration costs the same however the file was made).
    static constexpr long MaximoIteracoesPkcs12 = 200000;

    Ambiente ambiente = Ambiente::akProducao;
    QString VersaoManual;
    QString ArquivoServidoresHom, ArquivoServidoresProd;
    QString DiretorioEsquemas, DiretorioLog, DiretorioLogErro, DiretorioTemplates, DiretorioXmlDestinatario;
    // Where the installed certificates are: PEM and DER certificates and PKCS#12 files.
    QString DiretorioCertificados;
    bool IgnoreInvalidCertificates = false;
    bool ValidarEsquemaAntesEnvio = false;
    ConfiguracaoDanfce DanfceSettings;
    // The branch's data, as the certificate binding sets them; an alphanumeric CNPJ keeps its letters.
    QString CNPJ, UF;
    QString NomeCertificado, TipoCertificado, PinCertificado;

    // The installed certificates: each by its subject's common name, or by its file name when it
    // is a PKCS#12 file whose password is not known yet. A damaged or foreign file is skipped,
    // with a note in the kit's log.
    void ListarCertificados(QStringList& nomes) const;
    // The certificate's expiry (notAfter) in local time; invalid when there is no such certificate
    // or it cannot be opened (a PKCS#12 file opens with PinCertificado).
    QDateTime GetVencimentoCertificado(const QString& nome) const;

private:
    void registraNoLog(const QString& texto) const;
};

} // namespace pdv
