#pragma once
// The one INI reader/writer of the program. Section and key names compare without regard to
// case and surrounding blanks; a value is everything after the first "=" of its line; the first
// of duplicate sections or keys wins; a missing or unreadable file reads as empty. Each line is
// read as UTF-8 when it is valid UTF-8, else as Windows-1252 (the suite's older files). Saving
// rewrites the file through a temporary one renamed over it, so a failed write loses nothing;
// the lines that were not changed are written back byte for byte, the others in UTF-8.
//
// The file's bytes are kept as read and only the positions of its section headers and entries
// are noted, so that reading takes time and memory in proportion to the file, whatever it holds
// (millions of blank lines or of one-letter entries); lines are decoded when asked for. A file
// read again unchanged since the last time is not parsed again.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pdv {

class IniFile {
public:
    // No settings file comes near this size; a bigger file is not read.
    static constexpr qsizetype TamanhoMaximo = 16 * 1024 * 1024;

    // Who may read the file once saved.
    enum class Acesso {
        Comum,  // a new file gets the usual mode; a replaced one keeps its mode
        Privado // the station's user only (0600), also when the file was readable by others; a link
                // in its place is replaced, never written through
    };

    IniFile() = default;
    // Reads `caminho`; a missing file gives an empty one that `salva` will create. A file over
    // TamanhoMaximo, or one that is not a plain file (a folder, a device, a FIFO), raises ErroPdv
    // naming it.
    explicit IniFile(QString caminho);
    // Parses file contents.
    static IniFile deConteudo(const QByteArray& conteudo);

    std::optional<QString> valor(QStringView secao, QStringView chave) const;
    QString le(QStringView secao, QStringView chave, const QString& padrao = {}) const;
    bool temSecao(QStringView secao) const;
    QStringList secoes() const;
    QStringList chaves(QStringView secao) const;

    // Sets a key, creating its section when needed; the file changes only on `salva`. Names and
    // values that would change the file's structure (line breaks, "=" in a key, brackets in a
    // section name) raise ErroPdv.
    void escreve(const QString& secao, const QString& chave, const QString& valor);

    // Writes the file. Returns false and leaves the old file intact on any failure.
    bool salva(Acesso acesso = Acesso::Comum) const;
    QByteArray conteudo() const;
    const QString& caminho() const { return caminho_; }

private:
    // A line of dados_: where it starts and how long it is, its line end excluded.
    struct Trecho {
        qsizetype inicio = 0;
        qsizetype tamanho = 0;
    };
    // A section as read: three numbers, whatever the file holds (millions of sections included).
    // Its lines run from after its header to the next section's header; its entries are those of
    // entradas_ from its first to the next section's first.
    struct Secao {
        quint32 cabecalho = 0;       // where its header line starts
        quint32 hashNome = 0;        // of its name, trimmed and case-folded
        quint32 primeiraEntrada = 0; // in entradas_
    };
    // What `escreve` changed in a section.
    struct Mudancas {
        std::map<quint32, QString> novas; // entries rewritten: their new line, by where they start
        QStringList acrescentadas;        // lines added after the section's last line that is not blank
    };
    // A section added by `escreve`.
    struct SecaoNova {
        QString nome;
        QStringList linhas;
    };
    // A section as `achaSecao` finds it: one of secoes_, or one of novasSecoes_.
    struct Referencia {
        bool nova = false;
        size_t indice = 0;
    };
    struct Entrada {
        QString chave; // trimmed
        QString valor;
    };

    void carrega(QByteArray conteudo);
    Trecho trechoDaLinha(qsizetype inicio) const;
    QString linha(qsizetype inicio) const;
    QString nomeDaSecao(const Secao& s) const;
    // Where the lines of section i (after its header) start and end, and where its entries end.
    qsizetype corpoInicio(size_t i) const;
    qsizetype corpoFim(size_t i) const;
    quint32 fimEntradas(size_t i) const;
    static std::optional<Entrada> entrada(const QString& linha);
    // The entries of a section as they read now, in order.
    std::vector<Entrada> entradasDe(Referencia r) const;
    std::optional<Referencia> achaSecao(QStringView nome) const;

    // The file as read, shared by the copies of this object (those the reader keeps of unchanged
    // files included): never changed once made.
    struct Leitura {
        QByteArray dados; // the file's bytes, byte order mark excluded
        // Sections as read; the first holds the lines before any header (never read, written
        // back). Deques grow without copying: a file of millions of lines never needs twice their size.
        std::deque<Secao> secoes;
        std::deque<quint32> entradas; // where each line with "=" starts, in file order
        bool bom = false;             // the file began with a UTF-8 byte order mark
        bool crlf = false;            // its first line ended with CR LF: new lines do the same
    };
    const Leitura& lido() const;

    QString caminho_;
    std::shared_ptr<const Leitura> lido_;
    std::map<size_t, Mudancas> mudancas_;
    std::vector<SecaoNova> novasSecoes_;
};

} // namespace pdv
