/*
 * Serves the update's on-line files from the FTP server through its own TransferenciaFtp, with a
 * client, progress tracker and unzip reader of its own. Files are fetched from the server's "util"
 * folder into PastaRecebidos, and pasta reports that same folder.
 */
#include "startup/transferencia/FonteOnLineFtp.h"

#include "core/Excecoes.h"

namespace pdv {

bool FonteOnLineFtp::conecta()
{
    return transferencia_.FtpConecta();
}

void FonteOnLineFtp::desconecta()
{
    transferencia_.FtpDesconecta();
}

bool FonteOnLineFtp::recebe(const QString& nome)
{
    return transferencia_.FtpBaixa({nome}, QStringLiteral("util"));
}

void FonteOnLineFtp::descompacta(const QString& nome)
{
    // An empty subfolder extracts into PastaRecebidos itself. The error text is the last one the
    // zip reader recorded.
    if (!transferencia_.Descompacta(QString(), pasta() + nome))
        throw ErroPdv(QStringLiteral("Não foi possível descompactar %1: %2").arg(nome, unzip_.ultimoErro()));
}

QString FonteOnLineFtp::pasta() const
{
    return TransferenciaFtp::PastaRecebidos();
}

} // namespace pdv
