#pragma once
// The FTP operations of the program: connecting to the suite's server, receiving files from its
// folders into the program's private temporary folder, and unpacking a received archive.

#include "datamodule/ftp/ClienteFtp.h"

#include <QString>
#include <QStringList>

namespace pdv {

class TDados;
class ProgressoTransferencia;
class ZipLeitor;

// The installation's FTP settings, from the CONFIG section of config.ini: FTP_HOST, FTP_PORTA
// (21), FTP_USUARIO, FTP_SENHA, FTP_TLS ("NENHUM", "EXPLICITO" or "EXIGIDO") and FTP_AUTORIDADES
// (a PEM file of trusted authorities). An unknown TLS mode is read as "EXIGIDO".
ClienteFtp::Configuracao ConfiguracaoFtpInstalacao();

class TransferenciaFtp {
public:
    // The data module's client, progress display and extractor.
    explicit TransferenciaFtp(TDados& dados);
    TransferenciaFtp(ClienteFtp& ftp, ProgressoTransferencia& progresso, ZipLeitor& unzip)
        : ftp_(ftp), progresso_(progresso), unzip_(unzip)
    {
    }

    // False at once without Internet; otherwise connects unless connected (a failure is
    // swallowed) and answers whether the client is connected.
    bool FtpConecta();
    void FtpDesconecta();
    // Receives each of `nomes` from `pasta` of the server into PastaRecebidos(); true when at
    // least one arrived. A name the server does not have is skipped. Any failure is told with the
    // name and raised again, leaving the names after it alone; the files are given their names
    // only once all have arrived, and a file that arrived whole is not received again next time.
    bool FtpBaixa(const QStringList& nomes, const QString& pasta);
    // Extracts `arquivo` into PastaRecebidos() + `subpasta`; true on success.
    bool Descompacta(const QString& subpasta, const QString& arquivo);

    // Where received files land: the program's private temporary folder, where no other user
    // can put a file or a link in their way.
    static QString PastaRecebidos();

    // Every remote path starts here.
    static inline const QString RaizRemota = QStringLiteral("//s1/");

private:
    // Receives `nome` whole under its partial name; that name, or empty when the server has none.
    QString recebe(const QString& pasta, const QString& nome);

    ClienteFtp& ftp_;
    ProgressoTransferencia& progresso_;
    ZipLeitor& unzip_;
};

} // namespace pdv
