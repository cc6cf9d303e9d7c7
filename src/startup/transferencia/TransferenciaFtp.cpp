/*
 * Downloads the suite's files from FTP using the connection settings in the configuration.
 * FtpConecta configures and opens the client only when the internet is available and the client is
 * not already connected. FtpBaixa needs that open connection. For each name, recebe resumes or
 * starts a download under a partial name tied to the remote size and date. Final names are given
 * only after every file has arrived whole.
 */
#include "startup/transferencia/TransferenciaFtp.h"

#include "config/ArquivosPrivados.h"
#include "config/Config.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "config/tUtil.h"
#include "core/Excecoes.h"
#include "core/Segredos.h"
#include "core/UtilPadrao.h"
#include "datamodule/UnitDados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>

namespace pdv {

namespace {

// A download in progress lives under a name that says which remote file it is part of, so that
// only a transfer of the very same file resumes it.
QString nomeParcial(const QString& nome, const ClienteFtp::ArquivoRemoto& remoto)
{
    // A remote file with no valid date uses "0", so "Atualiza" of 1048576 bytes is kept as
    // "Atualiza.parcial-1048576-0".
    const QString data = remoto.modificacao.isValid()
                             ? remoto.modificacao.toString(QStringLiteral("yyyyMMddHHmmss"))
                             : QStringLiteral("0");
    return nome + QStringLiteral(".parcial-") + QString::number(remoto.tamanho) + u'-' + data;
}

// Partial downloads of `nome` left from another version of the remote file.
void apagaParciaisAntigos(const QString& nome, const QString& manter)
{
    const QDir pasta(TransferenciaFtp::PastaRecebidos());
    for (const QString& outro :
         pasta.entryList({nome + QStringLiteral(".parcial-*")}, QDir::Files | QDir::Hidden))
        if (outro != manter) QFile::remove(pasta.filePath(outro));
}

} // namespace

ClienteFtp::Configuracao ConfiguracaoFtpInstalacao()
{
    ClienteFtp::Configuracao c;
    c.host = LeConfig(QStringLiteral("FTP_HOST")).trimmed();
    bool ok = false;
    const int porta = LeConfig(QStringLiteral("FTP_PORTA")).trimmed().toInt(&ok);
    // A missing, non-numeric or out-of-range port falls back to 21. For example, "70000" gives 21.
    c.porta = ok && porta > 0 && porta < 65536 ? porta : 21;
    c.usuario = LeConfig(QStringLiteral("FTP_USUARIO"));
    c.senha = LeConfig(QStringLiteral("FTP_SENHA"));
    RegistraSegredo(c.senha);
    const QString tls = LeConfig(QStringLiteral("FTP_TLS")).trimmed().toUpper();
    // Empty or NENHUM means no TLS, and EXPLICITO means explicit TLS. Any other text, such as
    // "IMPLICITO", gives Exigido.
    c.tls = tls == u"NENHUM" || tls.isEmpty() ? ClienteFtp::ModoTls::Nenhum
            : tls == u"EXPLICITO"             ? ClienteFtp::ModoTls::Explicito
                                              : ClienteFtp::ModoTls::Exigido;
    c.autoridades = LeConfig(QStringLiteral("FTP_AUTORIDADES")).trimmed();
    c.tempoLimiteConexaoMs = tUtil::TempoLimiteConexaoMs;
    return c;
}

TransferenciaFtp::TransferenciaFtp(TDados& dados)
    : TransferenciaFtp(dados.IdFTP, dados.progressoFtp, dados.tUnzip)
{
}

bool TransferenciaFtp::FtpConecta()
{
    // Without internet, nothing is attempted and false is returned.
    if (!tUtil::InternetDisponivel()) return false;
    if (!ftp_.conectado()) {
        try {
            ftp_.configura(ConfiguracaoFtpInstalacao());
            ftp_.conecta();
        } catch (const ErroPdv&) {
            // Configuration or connection errors are swallowed. The client is disconnected so that
            // conectado() below reports false.
            ftp_.desconecta();
        }
    }
    return ftp_.conectado();
}

void TransferenciaFtp::FtpDesconecta()
{
    if (ftp_.conectado()) ftp_.desconecta();
}

QString TransferenciaFtp::PastaRecebidos()
{
    return PastaTempSistemaPrivada();
}

bool TransferenciaFtp::FtpBaixa(const QStringList& nomes, const QString& pasta)
{
    if (!ftp_.conectado()) Erro(QStringLiteral("Sem conexão com FTP."));
    QString f = pasta.trimmed();
    if (!f.isEmpty() && !f.endsWith(u'/')) f += u'/';
    QList<QPair<QString, QString>> recebidos; // the whole file under its partial name, and its name
    for (const QString& nome : nomes) {
        try {
            // An empty result means the file is not on the server. That name is skipped without
            // error.
            const QString parcial = recebe(f, nome);
            if (!parcial.isEmpty()) recebidos.append({parcial, PastaRecebidos() + nome});
        } catch (...) {
            // The failing name is shown once, and the error then leaves FtpBaixa with no final
            // name given to any file.
            Mensagem(QStringLiteral("Falha no recebimento dos arquivos do FTP.\n") + nome);
            throw;
        }
    }
    // Files are renamed only after all of them are whole, so a failure on a later name never
    // leaves an earlier one under its final name.
    for (const auto& [parcial, local] : recebidos)
        if (!QFile::rename(parcial, local))
            throw ErroPdv(QStringLiteral("Não foi possível gravar %1.").arg(local));
    // True when at least one file arrived. False when none of the names exist on the server.
    return !recebidos.isEmpty();
}

QString TransferenciaFtp::recebe(const QString& pasta, const QString& nome)
{
    const QString local = PastaRecebidos() + nome;
    // The file under the final name is deleted first, so a stale copy cannot be mistaken for this
    // download.
    deleteFile2(local);
    // The server may tell folder names by their case: the folder goes in lower case to every
    // command, the size query included.
    const QString remoto = (RaizRemota + pasta).toLower() + nome;
    // No answer for the remote name means it is absent, and the empty string tells FtpBaixa to
    // skip it.
    const auto arquivo = ftp_.consulta(remoto);
    if (!arquivo) return {};
    progresso_.preparaArquivo(ProgressoTransferencia::Download, arquivo->tamanho);

    const QString nomeTemporario = nomeParcial(nome, *arquivo);
    const QString parcial = PastaRecebidos() + nomeTemporario;
    // Partial files of other remote versions are removed. The partial file for this exact version
    // is kept for resuming.
    apagaParciaisAntigos(nome, nomeTemporario);
    const QFileInfo anterior(parcial);
    qint64 recebidos = anterior.exists() ? anterior.size() : 0;
    // Nothing of it yet, or more than the file has: it starts again.
    if (anterior.exists() && (recebidos == 0 || recebidos > arquivo->tamanho || !anterior.isFile())) {
        QFile::remove(parcial);
        recebidos = 0;
    }
    // The transfer resumes at the received byte count. For example, 600 of 1000 bytes asks the
    // server for bytes from offset 600 on, and a complete partial file is not fetched again.
    if (recebidos < arquivo->tamanho || !QFileInfo::exists(parcial)) ftp_.recebe(remoto, parcial, recebidos);

    const qint64 tamanho = QFileInfo(parcial).size();
    // A short file is kept so the next call can resume it. A file larger than the remote one can
    // never be right and is deleted.
    if (tamanho != arquivo->tamanho) {
        if (tamanho > arquivo->tamanho) QFile::remove(parcial);
        throw ErroPdv(QStringLiteral("%1 chegou incompleto: %2 de %3 bytes.")
                          .arg(nome)
                          .arg(tamanho)
                          .arg(arquivo->tamanho));
    }
    return parcial;
}

bool TransferenciaFtp::Descompacta(const QString& subpasta, const QString& arquivo)
{
    // Only the Sucesso result counts; any other result returns false.
    return unzip_.extrai(arquivo, PastaRecebidos() + subpasta) == ZipLeitor::Sucesso;
}

} // namespace pdv
