/*
 * Writes secret-bearing files and prepares the program's temporary folder with POSIX calls, so
 * that links, FIFOs and other users' files are refused instead of followed. doUsuario compares an
 * owner with the effective uid, and escreveTudo writes a buffer in full. The folder routine throws
 * ErroPdv through pastaRecusada. The file routines return false, and on failure CriaArquivoNovo
 * and SubstituiArquivoPrivado unlink the file they made.
 */
#include "config/ArquivosPrivados.h"

#include "config/Config.h"
#include "config/Globais.h"
#include "core/Excecoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

// 0700: read, write and search for the owner only.
constexpr mode_t SoDoUsuario = S_IRWXU;

bool doUsuario(const struct stat& st)
{
    // Uses the effective uid, the same one NomePastaTempSistema puts in the folder name.
    return st.st_uid == geteuid();
}

[[noreturn]] void pastaRecusada(const QString& pasta, const QString& motivo)
{
    throw ErroPdv(QStringLiteral("A pasta temporária do sistema %1 %2. Remova-a ou indique outra pasta "
                                 "temporária na variável de ambiente TEMP.")
                      .arg(pasta, motivo));
}

bool escreveTudo(int fd, const QByteArray& conteudo)
{
    // Partial writes resume at the offset: for 10 bytes, a write of 6 is followed by one of the
    // remaining 4. EINTR is retried, and a zero or error result gives false.
    for (qsizetype escrito = 0; escrito < conteudo.size();) {
        const ssize_t n = ::write(fd, conteudo.constData() + escrito, size_t(conteudo.size() - escrito));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        escrito += n;
    }
    return true;
}

} // namespace

bool ArquivoGuardaSegredos(const QString& caminho)
{
    // Only the file name is compared, case-insensitively, so "/x/CONFIG.INI" matches.
    static const char* const nomes[] = {"config.ini", "offlib.ini", "nfce.ini"};
    const QString nome = QFileInfo(caminho).fileName();
    for (const char* n : nomes)
        if (nome.compare(QLatin1StringView(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString NomePastaTempSistema()
{
    // An effective uid of 1000 gives a name ending in "-1000/".
    return QStringLiteral("Quarvelin-%1/").arg(::geteuid());
}

QString PastaTempSistemaPrivada()
{
    QString pasta = PathTempSistema;
    if (pasta.isEmpty())
        pasta = (PathTemp.isEmpty() ? PastaTempPadrao() : ComBarraFinal(PathTemp)) + NomePastaTempSistema();
    pasta = ComBarraFinal(pasta);
    // cleanPath drops the final "/", so lstat and mkdir act on the name itself. A trailing slash
    // would make lstat resolve a link.
    const QByteArray nome = QFile::encodeName(QDir::cleanPath(pasta));
    struct stat st {};
    // lstat does not follow links, so a link here fails the S_ISDIR test below. EEXIST is
    // tolerated when the folder appears between the two checks, and the second lstat fills st.
    if (::lstat(nome.constData(), &st) != 0) {
        if (!QDir().mkpath(QFileInfo(QDir::cleanPath(pasta)).absolutePath()) ||
            (::mkdir(nome.constData(), SoDoUsuario) != 0 && errno != EEXIST) ||
            ::lstat(nome.constData(), &st) != 0)
            pastaRecusada(pasta, QStringLiteral("não pôde ser criada"));
    }
    if (!S_ISDIR(st.st_mode)) pastaRecusada(pasta, QStringLiteral("não é uma pasta (ou é um atalho)"));
    if (!doUsuario(st)) pastaRecusada(pasta, QStringLiteral("pertence a outro usuário"));
    // Only the permission bits are compared, so a folder at 0755 is changed to 0700.
    if ((st.st_mode & 0777) != SoDoUsuario && ::chmod(nome.constData(), SoDoUsuario) != 0)
        pastaRecusada(pasta, QStringLiteral("não pôde ser fechada aos outros usuários"));
    return pasta;
}

bool GravaArquivoPrivado(const QString& caminho, const QByteArray& conteudo)
{
    // O_NOFOLLOW fails on a link, and O_NONBLOCK keeps a FIFO from blocking open. There is no
    // O_TRUNC, so the contents stay until the checks pass.
    const int fd = ::open(QFile::encodeName(caminho).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return false;
    struct stat st {};
    // st_nlink == 1 refuses a file that has another name through a hard link.
    const bool proprio = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && doUsuario(st) && st.st_nlink == 1;
    const bool ok = proprio && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::ftruncate(fd, 0) == 0 &&
                    escreveTudo(fd, conteudo);
    ::close(fd);
    return ok;
}

bool CriaArquivoNovo(const QString& caminho, const QByteArray& conteudo, QFileDevice::Permissions permissoes)
{
    // Maps each Qt flag to its mode bit: PermissoesComuns gives 0644.
    const auto bit = [&](QFileDevice::Permission p, mode_t m) {
        return permissoes.testFlag(p) ? m : mode_t(0);
    };
    const mode_t modo = bit(QFileDevice::ReadOwner, S_IRUSR) | bit(QFileDevice::WriteOwner, S_IWUSR) |
                        bit(QFileDevice::ExeOwner, S_IXUSR) | bit(QFileDevice::ReadGroup, S_IRGRP) |
                        bit(QFileDevice::WriteGroup, S_IWGRP) | bit(QFileDevice::ExeGroup, S_IXGRP) |
                        bit(QFileDevice::ReadOther, S_IROTH) | bit(QFileDevice::WriteOther, S_IWOTH) |
                        bit(QFileDevice::ExeOther, S_IXOTH);
    // O_CREAT with O_EXCL fails if anything has the name, a link included.
    const int fd = ::open(QFile::encodeName(caminho).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, modo);
    if (fd < 0) return false;
    // The mode as asked, whatever the process's umask.
    bool ok = ::fchmod(fd, modo) == 0 && escreveTudo(fd, conteudo) && ::fsync(fd) == 0;
    // Close is counted even after an earlier failure. The unlink removes only a file this call
    // created, because of O_EXCL.
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(QFile::encodeName(caminho).constData());
    return ok;
}

bool SubstituiArquivoPrivado(const QString& caminho, const QByteArray& conteudo)
{
    const QByteArray nome = QFile::encodeName(caminho);
    // The temporary file sits beside the target, so rename stays within one file system.
    QByteArray temporario = nome + ".XXXXXX";
    const int fd = ::mkostemp(temporario.data(), O_CLOEXEC); // 0600, created exclusively
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && escreveTudo(fd, conteudo) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // rename() replaces whatever has the name, a link included, and never writes through it.
    if (ok) ok = ::rename(temporario.constData(), nome.constData()) == 0;
    // On failure only the temporary file is removed, and the target is untouched.
    if (!ok) ::unlink(temporario.constData());
    return ok;
}

} // namespace pdv
