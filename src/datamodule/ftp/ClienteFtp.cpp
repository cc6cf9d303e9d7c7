/*
 * Runs FTP requests through one libcurl easy handle kept in a Sessao, which prepara creates on
 * first use and desconecta destroys. Each request (conecta, consulta, recebe) calls prepara to
 * reset the handle's options while the live connection stays, then sets its own options and
 * performs. Any curl failure goes through falha, which throws ErroPdv with curl's error text.
 * recebe opens the local file through abreRecepcao, and the grava and andamento callbacks share
 * one Recepcao on recebe's stack to write the bytes and report progress.
 */
#include "datamodule/ftp/ClienteFtp.h"

#include "core/AoSair.h"
#include "core/Excecoes.h"
#include "datamodule/progresso/ProgressoTransferencia.h"

#include <QFile>
#include <QTimeZone>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

struct ClienteFtp::Sessao {
    Sessao()
    {
        // call_once runs curl_global_init once per process, even when several clients build
        // sessions from different threads.
        static std::once_flag iniciado;
        std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl = curl_easy_init();
        if (!curl) throw ErroPdv(QStringLiteral("Não foi possível preparar o cliente FTP."));
    }
    ~Sessao() { curl_easy_cleanup(curl); } // says QUIT on a live session
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    CURL* curl = nullptr;
    // curl fills this through CURLOPT_ERRORBUFFER (set in prepara). prepara clears it before each
    // request, so falha can tell whether this request left any text.
    char erro[CURL_ERROR_SIZE] = {};
};

namespace {

// The receiving end of one download, handed to curl's callbacks.
struct Recepcao {
    QFile& destino;
    ProgressoTransferencia* progresso;
    // Added to curl's count so progress shows the position in the whole file: resuming at 1000
    // with 500 received reports 1500.
    qint64 jaTinha; // bytes the file had before, counted as moved
    // Starts at -1 so the first callback reports even when 0 bytes have arrived.
    qint64 ultimoMovido = -1;
    // Set by grava so that recebe can report the disk's reason instead of curl's generic write
    // error.
    QString falhaGravacao;
};

size_t grava(char* dados, size_t tamanho, size_t quantos, void* contexto)
{
    auto* r = static_cast<Recepcao*>(contexto);
    // curl hands over tamanho*quantos bytes; returning any other count makes curl abort.
    const qint64 bytes = qint64(tamanho * quantos);
    if (r->destino.write(dados, bytes) != bytes) {
        r->falhaGravacao = r->destino.errorString();
        return 0; // curl stops the transfer
    }
    return size_t(bytes);
}

// Accepts and drops every byte, returning the full count so curl does not treat it as a write
// failure.
size_t descarta(char*, size_t tamanho, size_t quantos, void*)
{
    return tamanho * quantos;
}

int andamento(void* contexto, curl_off_t, curl_off_t recebidos, curl_off_t, curl_off_t)
{
    auto* r = static_cast<Recepcao*>(contexto);
    // curl calls often, moved or not; the display repaints only when something moved.
    if (r->progresso && recebidos != r->ultimoMovido) {
        r->ultimoMovido = recebidos;
        r->progresso->trabalho(r->jaTinha + recebidos, QDateTime::currentDateTime());
    }
    // Zero lets the transfer go on; a non-zero value would abort it.
    return 0;
}

// Explicito maps to CURLUSESSL_TRY (TLS tried, plain kept if refused); Exigido maps to
// CURLUSESSL_ALL; Nenhum and any other value map to CURLUSESSL_NONE.
long modoSsl(ClienteFtp::ModoTls modo)
{
    switch (modo) {
    case ClienteFtp::ModoTls::Explicito:
        return CURLUSESSL_TRY;
    case ClienteFtp::ModoTls::Exigido:
        return CURLUSESSL_ALL;
    case ClienteFtp::ModoTls::Nenhum:
        break;
    }
    return CURLUSESSL_NONE;
}

} // namespace

ClienteFtp::ClienteFtp(ProgressoTransferencia* progresso) : progresso_(progresso) {}

ClienteFtp::~ClienteFtp() = default;

void ClienteFtp::configura(const Configuracao& configuracao)
{
    configuracao_ = configuracao;
}

QByteArray ClienteFtp::endereco(const QString& caminho) const
{
    // The path goes to the server as written (RETR //s1/util/x): one "/" separates it from the
    // host, and curl sends the rest whole (no CWD).
    const QString host = configuracao_.host.trimmed();
    // A host with ':' is an IPv6 literal and needs brackets in a URL. Other names go through
    // toAce, so an internationalised name becomes its ASCII form.
    const QByteArray nome = host.contains(u':') ? '[' + host.toLatin1() + ']' : QUrl::toAce(host);
    return "ftp://" + nome + ':' + QByteArray::number(configuracao_.porta) + '/' +
           QUrl::toPercentEncoding(caminho, "/");
}

void ClienteFtp::prepara(const QString& caminho)
{
    // Made here rather than only in conecta, so consulta and recebe also work without conecta
    // having been called.
    if (!sessao_) sessao_ = std::make_unique<Sessao>();
    CURL* c = sessao_->curl;
    curl_easy_reset(c); // the live connection stays
    const QByteArray url = endereco(caminho);
    // curl copies string options, so these locals may go when prepara returns.
    const QByteArray usuario = configuracao_.usuario.toUtf8();
    const QByteArray senha = configuracao_.senha.toUtf8();
    const QByteArray autoridades = configuracao_.autoridades.toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    // Only ftp is allowed, so the URL can never lead curl into another protocol.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // never a proxy, whatever the environment says
    // NOCWD sends the whole path in a single command, matching the path endereco builds.
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_USE_SSL, modoSsl(configuracao_.tls));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS)); // RFC 4217, not the old AUTH SSL
    // When this is empty, curl keeps its default store of authorities.
    if (!autoridades.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, autoridades.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(configuracao_.tempoLimiteConexaoMs));
    // A transfer that moves nothing for a minute has lost its server.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    // Stops curl from using signals for its timeouts, which matters in a threaded program.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // What a query answers (sizes, dates) is read through getinfo, not written anywhere.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &descarta);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &descarta);
    // Cleared before the request, so falha never shows text left by an earlier request.
    sessao_->erro[0] = '\0';
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, sessao_->erro);
}

void ClienteFtp::executa(const QString& contexto)
{
    const CURLcode r = curl_easy_perform(sessao_->curl);
    if (r != CURLE_OK) falha(r, contexto);
}

void ClienteFtp::falha(int codigo, const QString& contexto) const
{
    const auto r = CURLcode(codigo);
    // Prefers the detailed text curl wrote for this request; falls back to the generic description
    // of the code.
    const QString detalhe =
        QString::fromUtf8(sessao_->erro[0] ? sessao_->erro : curl_easy_strerror(r)).trimmed();
    throw ErroPdv(contexto + QStringLiteral(" (") + detalhe + u')');
}

void ClienteFtp::conecta()
{
    // Returns at once when already connected, so a new configuration applies only after
    // desconecta.
    if (conectado_) return;
    try {
        // An empty path points at the server root, and NOBODY makes curl log in without
        // transferring anything, which proves the server is reachable and the login accepted.
        prepara(QString());
        curl_easy_setopt(sessao_->curl, CURLOPT_NOBODY, 1L);
        executa(QStringLiteral("Não foi possível conectar ao servidor FTP %1:%2")
                    .arg(configuracao_.host.trimmed())
                    .arg(configuracao_.porta));
        conectado_ = true;
    } catch (...) {
        // Any failure drops the session, so the next conecta starts from scratch with conectado_
        // false.
        desconecta();
        throw;
    }
}

void ClienteFtp::desconecta()
{
    // Destroying the Sessao runs curl_easy_cleanup.
    sessao_.reset();
    conectado_ = false;
}

std::optional<ClienteFtp::ArquivoRemoto> ClienteFtp::consulta(const QString& caminho)
{
    prepara(caminho);
    CURL* c = sessao_->curl;
    // NOBODY together with FILETIME asks only for the size and the date; no file data is sent.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_FILETIME, 1L);
    const CURLcode r = curl_easy_perform(c);
    // A missing file is an answer, not an error.
    if (r == CURLE_REMOTE_FILE_NOT_FOUND) return std::nullopt;
    if (r != CURLE_OK) falha(r, QStringLiteral("Falha ao consultar %1 no servidor FTP").arg(caminho));
    curl_off_t tamanho = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamanho);
    // When the server gives no size, the result is treated like a missing file.
    if (tamanho < 0) return std::nullopt;
    ArquivoRemoto arquivo;
    arquivo.tamanho = qint64(tamanho);
    curl_off_t data = -1;
    // curl reports -1 for an unknown date, which leaves modificacao invalid.
    if (curl_easy_getinfo(c, CURLINFO_FILETIME_T, &data) == CURLE_OK && data >= 0)
        arquivo.modificacao = QDateTime::fromSecsSinceEpoch(qint64(data), QTimeZone::utc());
    return arquivo;
}

namespace {

// The local file a transfer writes to. A new one is created for this user only, exclusively (not
// even a link may stand in its place); one being continued must be a plain file of this user,
// with no other name, holding exactly the bytes already received.
int abreRecepcao(const QString& destino, qint64 inicio)
{
    const QByteArray nome = QFile::encodeName(destino);
    // On a new file, O_CREAT|O_EXCL fails when anything already has the name, links included. On a
    // continued file, O_NOFOLLOW refuses a link, and O_NONBLOCK keeps the open from waiting on a
    // FIFO, which the check below then rejects.
    const int fd = inicio == 0
                       ? ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                S_IRUSR | S_IWUSR)
                       : ::open(nome.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // The size must equal the resume offset, so that appended bytes line up: resuming at 1000 a
    // file of 900 bytes is refused.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
        st.st_size != inicio) {
        ::close(fd);
        // Set after close, so the caller's strerror names a permission problem rather than
        // whatever errno close left.
        errno = EPERM;
        return -1;
    }
    return fd;
}

} // namespace

void ClienteFtp::recebe(const QString& caminho, const QString& destino, qint64 inicio)
{
    const int fd = abreRecepcao(destino, inicio);
    if (fd < 0)
        throw ErroPdv(QStringLiteral("Não foi possível gravar %1: %2")
                          .arg(destino, QString::fromLocal8Bit(std::strerror(errno))));
    QFile arquivo;
    // With AutoCloseHandle the QFile owns fd once open succeeds; when open fails, fd is closed by
    // hand.
    if (!arquivo.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw ErroPdv(QStringLiteral("Não foi possível gravar %1: %2").arg(destino, arquivo.errorString()));
    }
    prepara(caminho);
    CURL* c = sessao_->curl;
    // r lives on this stack, and curl holds its address only for the executa below; the next
    // prepara resets those options.
    Recepcao r{arquivo, progresso_, inicio, -1, {}};
    // curl asks the server to start from byte inicio, so the data received follows what the file
    // already holds.
    curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(inicio));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &grava);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
    // Progress callbacks run only when NOPROGRESS is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &andamento);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &r);
    if (progresso_) progresso_->inicio(QDateTime::currentDateTime());
    // The guard calls fim however recebe leaves once inicio has been reported, by throw or by
    // return.
    const AoSair fecha([this] {
        if (progresso_) progresso_->fim();
    });
    try {
        executa(QStringLiteral("Falha ao receber %1 do servidor FTP").arg(caminho));
    } catch (const ErroPdv&) {
        // grava returning 0 makes curl fail with a write error; this replaces it with the disk's
        // own reason.
        if (!r.falhaGravacao.isEmpty())
            throw ErroPdv(QStringLiteral("Não foi possível gravar %1: %2").arg(destino, r.falhaGravacao));
        throw;
    }
    // Flushes what QFile still buffers; a failure here is reported like a write failure, and the
    // bytes already written stay in the file.
    if (!arquivo.flush())
        throw ErroPdv(QStringLiteral("Não foi possível gravar %1: %2").arg(destino, arquivo.errorString()));
}

} // namespace pdv
