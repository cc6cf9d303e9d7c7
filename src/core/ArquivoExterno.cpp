/*
 * Opens and reads files the program does not control, sorting each outcome into absent, not a
 * plain file, failed, too big or read. Abre opens without blocking and checks the opened
 * descriptor, so the file that is read is the same one that was checked. LeArquivoExterno reads it
 * under a byte limit, and DescreveLeitura turns the outcome into a phrase for an error message.
 * The identity (device, inode, size and change times) lets a caller tell whether a file changed
 * since it was read.
 */
#include "core/ArquivoExterno.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

IdentidadeArquivo identidadeDe(const struct stat& st)
{
    // Each time is combined into nanoseconds, so two writes within the same second still give
    // different identities.
    return {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

} // namespace

std::optional<IdentidadeArquivo> IdentidadeDe(const QString& caminho)
{
    struct stat st {};
    // stat follows links, so the identity is that of the file a link points to.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) return std::nullopt;
    return identidadeDe(st);
}

ArquivoExterno ArquivoExterno::Abre(const QString& caminho)
{
    ArquivoExterno a;
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        a.erro = errno;
        a.situacao = errno == ENOENT || errno == ENOTDIR ? Situacao::Ausente
                     : errno == ENXIO || errno == ENODEV ? Situacao::NaoEhArquivo
                                                         : Situacao::Falha;
        return a;
    }
    struct stat st {};
    // The check is made on the open descriptor, not the path, so a file swapped in after the open
    // is not read by mistake.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        a.erro = errno;
        a.situacao = Situacao::NaoEhArquivo;
        ::close(fd);
        return a;
    }
    // A regular file reads the same either way; blocking reads keep the callers simple.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    a.situacao = Situacao::Aberto;
    a.descritor = fd;
    a.identidade = identidadeDe(st);
    return a;
}

LeituraExterna LeArquivoExterno(const QString& caminho, qsizetype limite)
{
    LeituraExterna l;
    const ArquivoExterno a = ArquivoExterno::Abre(caminho);
    switch (a.situacao) {
    case ArquivoExterno::Situacao::Ausente:
        l.situacao = LeituraExterna::Situacao::Ausente;
        return l;
    case ArquivoExterno::Situacao::NaoEhArquivo:
        l.situacao = LeituraExterna::Situacao::NaoEhArquivo;
        return l;
    case ArquivoExterno::Situacao::Falha:
        l.erro = a.erro;
        return l;
    case ArquivoExterno::Situacao::Aberto:
        break;
    }
    l.identidade = a.identidade;
    // Counted on what is read: one byte past the limit tells a file too big.
    QByteArray conteudo;
    // The size told is only a hint (a file may grow while read), never more than the limit.
    conteudo.reserve(qsizetype(std::min<qint64>(a.identidade.tamanho, limite)) + 1);
    char bloco[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(a.descritor, bloco, sizeof bloco);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            l.erro = errno;
            ::close(a.descritor);
            return l;
        }
        if (n == 0) break;
        // The check comes before the append. With a 16 MB limit, a file of exactly 16 MB is read
        // whole, and a file one byte longer gives Grande.
        if (conteudo.size() + n > limite) {
            ::close(a.descritor);
            l.situacao = LeituraExterna::Situacao::Grande;
            return l;
        }
        conteudo.append(bloco, n);
    }
    ::close(a.descritor);
    l.situacao = LeituraExterna::Situacao::Lido;
    l.conteudo = std::move(conteudo);
    return l;
}

QString DescreveLeitura(const LeituraExterna& leitura, qsizetype limite)
{
    switch (leitura.situacao) {
    case LeituraExterna::Situacao::Lido:
        return {};
    case LeituraExterna::Situacao::Ausente:
        return QStringLiteral("não existe");
    case LeituraExterna::Situacao::NaoEhArquivo:
        return QStringLiteral("não é um arquivo comum (é uma pasta, um dispositivo, uma fila ou um atalho "
                              "para um deles)");
    case LeituraExterna::Situacao::Grande:
        // Counts whole units, rounded down: a 16 MiB limit gives "tem mais de 16 MB", and 512 KiB
        // gives "tem mais de 512 KB".
        return limite >= 1024 * 1024 ? QStringLiteral("tem mais de %1 MB").arg(limite / (1024 * 1024))
                                     : QStringLiteral("tem mais de %1 KB").arg(limite / 1024);
    case LeituraExterna::Situacao::Falha:
        break;
    }
    // A failed open or read is reported with the system's text for the saved errno.
    return QStringLiteral("não pôde ser lido (%1)").arg(QString::fromLocal8Bit(std::strerror(leitura.erro)));
}

} // namespace pdv
