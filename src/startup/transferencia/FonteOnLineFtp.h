#pragma once
// The update's on-line files from the suite's FTP server, through a client of its own: the update
// window and the command without windows have no data module to lend theirs.

#include "datamodule/ftp/ClienteFtp.h"
#include "datamodule/progresso/ProgressoTransferencia.h"
#include "datamodule/zip/ZipLeitor.h"
#include "schema/atualizacao/TabelasOnLine.h"
#include "startup/transferencia/TransferenciaFtp.h"

namespace pdv {

class FonteOnLineFtp : public FonteOnLine {
public:
    bool conecta() override;
    void desconecta() override;
    bool recebe(const QString& nome) override;
    void descompacta(const QString& nome) override;
    QString pasta() const override;

private:
    ProgressoTransferencia progresso_;
    ClienteFtp cliente_{&progresso_};
    ZipLeitor unzip_;
    TransferenciaFtp transferencia_{cliente_, progresso_, unzip_};
};

} // namespace pdv
