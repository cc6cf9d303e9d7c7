#include "datamodule/zip/ZipLeitor.h"

#include "core/AoSair.h"
#include "core/ArquivoExterno.h"
#include "core/PonteiroC.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

// Large entries pass through in blocks of this size rather than whole.
constexpr qsizetype TamanhoBloco = 64 * 1024;
// Small entries may compress any amount: the ratio says nothing below this size.
constexpr qint64 TamanhoSemRazao = 1024 * 1024;

using Pacote = PonteiroC<zip_t, zip_discard>; // read only: nothing to write
using Entrada = PonteiroC<zip_file_t, zip_fclose>;

// A name that could land outside the destination folder; `nome` uses "/" only.
bool inseguro(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(u'/')) return true;
    if (nome.size() >= 2 && nome.at(1) == u':') return true; // a drive, as "C:x"
    return nome.split(u'/').contains(QStringLiteral(".."));
}

// A folder descriptor that closes itself.
class Pasta {
public:
    explicit Pasta(int fd = -1) : fd_(fd) {}
    Pasta(Pasta&& outra) noexcept : fd_(std::exchange(outra.fd_, -1)) {}
    Pasta& operator=(Pasta&& outra) noexcept
    {
        std::swap(fd_, outra.fd_);
        return *this;
    }
    ~Pasta()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }
    bool aberta() const { return fd_ >= 0; }

private:
    int fd_;
};

// The folder `componentes` below `raiz`, each step opened without following a link; a missing
// step is made (for this user only) when `cria`. Not open when a step is a link, a file, or cannot
// be made.
Pasta abrePasta(int raiz, const QStringList& componentes, bool cria)
{
    Pasta atual(::fcntl(raiz, F_DUPFD_CLOEXEC, 0));
    for (const QString& parte : componentes) {
        if (!atual.aberta()) return atual;
        const QByteArray nome = QFile::encodeName(parte);
        if (cria && ::mkdirat(atual.fd(), nome.constData(), S_IRWXU) != 0 && errno != EEXIST) return Pasta();
        atual =
            Pasta(::openat(atual.fd(), nome.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return atual;
}

struct Item {
    QString nome;       // "/" separated; a folder ends with "/"
    QStringList pastas; // the folders it lies in
    QString folha;      // its own name; empty for a folder
    qint64 tamanho = 0;
};

} // namespace

int ZipLeitor::falha(Codigo codigo, const QString& mensagem)
{
    ultimoErro_ = mensagem;
    return codigo;
}

int ZipLeitor::extrai(const QString& arquivo, const QString& pasta)
{
    ultimoErro_.clear();
    const ArquivoExterno origem = ArquivoExterno::Abre(arquivo);
    if (origem.situacao == ArquivoExterno::Situacao::Ausente)
        return falha(PacoteIlegivel, QStringLiteral("O pacote \"%1\" não foi encontrado.").arg(arquivo));
    const auto danificado = [&] {
        return falha(PacoteIlegivel,
                     QStringLiteral("O pacote \"%1\" está danificado ou não é um arquivo zip.").arg(arquivo));
    };
    if (origem.situacao != ArquivoExterno::Situacao::Aberto) return danificado();
    int erro = 0;
    zip_t* aberto = zip_fdopen(origem.descritor, ZIP_RDONLY, &erro); // owns the descriptor once open
    if (!aberto) {
        ::close(origem.descritor);
        return danificado();
    }
    Pacote pacote(aberto);

    // Every name and size is checked before anything is written, so a refused archive leaves no
    // trace.
    std::vector<Item> itens;
    qint64 total = 0;
    const zip_int64_t quantos = zip_get_num_entries(pacote.get(), 0);
    for (zip_int64_t i = 0; i < quantos; ++i) {
        const char* bruto = zip_get_name(pacote.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        zip_stat_t st;
        zip_stat_init(&st);
        if (!bruto || zip_stat_index(pacote.get(), zip_uint64_t(i), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE))
            return danificado();
        // Archives made on Windows may separate folders with "\".
        const QString nome = QString::fromUtf8(bruto).replace(u'\\', u'/');
        if (inseguro(nome))
            return falha(EntradaInsegura,
                         QStringLiteral("O pacote \"%1\" foi recusado: o nome da entrada \"%2\" não é seguro "
                                        "(caminho absoluto, \"..\" ou vazio). Nenhum arquivo foi extraído.")
                             .arg(arquivo, QString::fromUtf8(bruto)));
        const qint64 tamanho = qint64(std::min<zip_uint64_t>(st.size, zip_uint64_t(TamanhoMaximoTotal) + 1));
        total += tamanho;
        const bool bomba = tamanho > TamanhoSemRazao && qint64(st.comp_size) * RazaoMaxima < tamanho;
        if (total > TamanhoMaximoTotal || bomba)
            return falha(
                PacoteGrande,
                QStringLiteral("O pacote \"%1\" foi recusado: ele se expande a mais do que um pacote "
                               "do sistema (%2 MB no total, ou %3 vezes o tamanho comprimido). "
                               "Nenhum arquivo foi extraído.")
                    .arg(arquivo)
                    .arg(TamanhoMaximoTotal / (1024 * 1024))
                    .arg(RazaoMaxima));
        Item item{nome, nome.split(u'/', Qt::SkipEmptyParts), {}, tamanho};
        item.pastas.removeAll(QStringLiteral("."));
        if (item.pastas.isEmpty() && !nome.endsWith(u'/')) return danificado();
        if (!nome.endsWith(u'/')) item.folha = item.pastas.takeLast();
        itens.push_back(item);
    }

    const auto naoGrava = [&](const QString& onde) {
        return falha(FalhaGravacao, QStringLiteral("Não foi possível gravar em \"%1\": a pasta não pôde ser "
                                                   "criada ou é um atalho.")
                                        .arg(onde));
    };
    if (!QDir().mkpath(pasta)) return naoGrava(pasta);
    const Pasta destino(
        ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!destino.aberta()) return naoGrava(pasta);

    // A private folder made for this archive, in the destination so that its files move by renaming.
    QString nomeObra;
    for (int tentativa = 0; nomeObra.isEmpty() && tentativa < 100; ++tentativa) {
        const QString candidato =
            QStringLiteral(".extracao-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QChar(u'0'));
        if (::mkdirat(destino.fd(), QFile::encodeName(candidato).constData(), S_IRWXU) == 0)
            nomeObra = candidato;
        else if (errno != EEXIST)
            break;
    }
    if (nomeObra.isEmpty()) return naoGrava(pasta);
    const AoSair limpa([&] { QDir(QDir(pasta).filePath(nomeObra)).removeRecursively(); });
    const Pasta obra = abrePasta(destino.fd(), {nomeObra}, false);
    if (!obra.aberta()) return naoGrava(pasta);

    total = 0;
    for (qint64 i = 0; i < qint64(itens.size()); ++i) {
        const Item& item = itens[size_t(i)];
        const Pasta onde = abrePasta(obra.fd(), item.pastas, true);
        if (!onde.aberta()) return naoGrava(QDir(pasta).filePath(item.nome));
        if (item.folha.isEmpty()) continue;
        if (const int codigo = extraiEntrada(pacote.get(), i, item.nome, onde.fd(), item.tamanho, total))
            return codigo;
    }

    // Handed over only now that all arrived: first every folder (a link where one should be stops
    // everything before any file moves), then each file by renaming, which replaces a file or a
    // link of that name and never writes through it.
    for (const Item& item : itens)
        if (!abrePasta(destino.fd(), item.pastas, true).aberta())
            return naoGrava(QDir(pasta).filePath(item.nome));
    for (const Item& item : itens) {
        if (item.folha.isEmpty()) continue;
        const Pasta de = abrePasta(obra.fd(), item.pastas, false);
        const Pasta para = abrePasta(destino.fd(), item.pastas, false);
        const QByteArray folha = QFile::encodeName(item.folha);
        if (!de.aberta() || !para.aberta() ||
            ::renameat(de.fd(), folha.constData(), para.fd(), folha.constData()) != 0)
            return naoGrava(QDir(pasta).filePath(item.nome));
    }
    return Sucesso;
}

int ZipLeitor::extraiEntrada(zip* pacote, qint64 indice, const QString& nome, int pastaFd, qint64 declarado,
                             qint64& total)
{
    Entrada entrada(zip_fopen_index(pacote, zip_uint64_t(indice), 0));
    if (!entrada)
        return falha(PacoteIlegivel, QStringLiteral("A entrada \"%1\" do pacote não pôde ser lida (%2).")
                                         .arg(nome, QString::fromUtf8(zip_strerror(pacote))));
    const QByteArray folha = QFile::encodeName(nome.section(u'/', -1));
    const int fd = ::openat(pastaFd, folha.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0)
        return falha(FalhaGravacao, QStringLiteral("Não foi possível gravar \"%1\": %2")
                                        .arg(nome, QString::fromLocal8Bit(std::strerror(errno))));
    const AoSair fecha([fd] { ::close(fd); });
    QByteArray bloco(TamanhoBloco, Qt::Uninitialized);
    qint64 escritos = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada.get(), bloco.data(), zip_uint64_t(bloco.size()));
        if (lidos < 0)
            return falha(PacoteIlegivel, QStringLiteral("A entrada \"%1\" do pacote está danificada (%2).")
                                             .arg(nome, QString::fromUtf8(zip_file_strerror(entrada.get()))));
        if (lidos == 0) break;
        // Counted on what comes out, not on what the archive declares.
        escritos += lidos;
        total += lidos;
        if (escritos > declarado || total > TamanhoMaximoTotal)
            return falha(PacoteGrande, QStringLiteral("A entrada \"%1\" do pacote se expande além do tamanho "
                                                      "declarado; nenhum arquivo foi extraído.")
                                           .arg(nome));
        for (qsizetype feito = 0; feito < lidos;) {
            const ssize_t n = ::write(fd, bloco.constData() + feito, size_t(lidos - feito));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                return falha(FalhaGravacao, QStringLiteral("Não foi possível gravar \"%1\": %2")
                                                .arg(nome, QString::fromLocal8Bit(std::strerror(errno))));
            feito += n;
        }
    }
    return Sucesso;
}

} // namespace pdv
