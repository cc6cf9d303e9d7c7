#pragma once
// Files that come from outside the program (settings, the off-line cache and tables, certificates,
// the printer's results and control files, received files): opened without blocking, so that a
// FIFO or a device under one of their names never hangs the program; accepted only when the
// opened descriptor is a regular file (a link is followed to what it names, which must be a plain
// file); read up to a limit counted on the bytes read, not on the size the system reports (a
// device reports 0).

#include <QByteArray>
#include <QString>

#include <optional>

namespace pdv {

// What tells one version of a file from another: where it lives and when it last changed.
struct IdentidadeArquivo {
    quint64 dispositivo = 0, inode = 0;
    qint64 tamanho = 0;
    qint64 modificadoNs = 0, alteradoNs = 0; // mtime and ctime, nanoseconds since the epoch
    bool operator==(const IdentidadeArquivo&) const = default;
};

struct ArquivoExterno {
    enum class Situacao {
        Aberto,       // a regular file: `descritor` is open (reading blocks as usual)
        Ausente,      // no such file
        NaoEhArquivo, // a folder, a device, a FIFO, a socket
        Falha,        // it could not be opened (permissions, I/O): `erro` tells
    };
    Situacao situacao = Situacao::Falha;
    int descritor = -1;           // owned by the caller when Aberto
    int erro = 0;                 // errno of the failure
    IdentidadeArquivo identidade; // of the opened file

    // Opens `caminho` for reading as described above.
    static ArquivoExterno Abre(const QString& caminho);
};

struct LeituraExterna {
    enum class Situacao { Lido, Ausente, NaoEhArquivo, Grande, Falha };
    Situacao situacao = Situacao::Falha;
    QByteArray conteudo; // when Lido
    int erro = 0;
    IdentidadeArquivo identidade; // of the file read, as it was when opened
};

// The identity of what `caminho` names now (a link followed); none when it cannot be seen.
std::optional<IdentidadeArquivo> IdentidadeDe(const QString& caminho);

// Reads the whole of `caminho` when it is a regular file of at most `limite` bytes.
LeituraExterna LeArquivoExterno(const QString& caminho, qsizetype limite);

// What a failed reading was, in the user's words ("não é um arquivo comum...", "tem mais de 16 MB").
QString DescreveLeitura(const LeituraExterna& leitura, qsizetype limite);

} // namespace pdv
