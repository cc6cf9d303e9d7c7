#pragma once
// The one INI reader/writer of the program. Section and key names compare without regard to
// case and surrounding blanks; a value is everything after the first "=" of its line; the first
// of duplicate sections or keys wins; a missing or unreadable file reads as empty. Each line is
// read as UTF-8 when it is valid UTF-8, else as Windows-1252 (the suite's older files). Saving
// rewrites the file through a temporary one renamed over it, so a failed write loses nothing;
// the lines that were not changed are written back byte for byte, the others in UTF-8.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pdv {

class IniFile {
public:
    // No settings file comes near this size; a bigger file is not read.
    static constexpr qsizetype TamanhoMaximo = 16 * 1024 * 1024;

    IniFile() = default;
    // Reads `caminho`; a missing file gives an empty one that `salva` will create. A file over
    // TamanhoMaximo raises ErroPdv naming it.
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

    // Writes the file; `permissoes`, when given, apply to a newly created file (e.g. 0600); a
    // file that is replaced keeps its mode. Returns false and leaves the old file intact on any
    // failure.
    bool salva(std::optional<QFileDevice::Permissions> permissoes = std::nullopt) const;
    QByteArray conteudo() const;
    const QString& caminho() const { return caminho_; }

private:
    struct Linha {
        QString bruto;                      // the line's text
        std::optional<QByteArray> original; // its bytes as read (line end excluded); none once changed
        QString chave;                      // trimmed key; empty for lines that are not entries
        QString valor;
    };
    struct Secao {
        QString nome; // empty for the lines before the first section
        bool temCabecalho = false;
        QString cabecalho; // the header line
        std::optional<QByteArray> cabecalhoOriginal;
        std::vector<Linha> linhas;
    };

    const Secao* achaSecao(QStringView nome) const;
    Secao* achaSecao(QStringView nome);
    void carrega(const QByteArray& conteudo);
    void acrescentaLinha(const QString& linha, QByteArray original);

    QString caminho_;
    std::vector<Secao> secoes_;
    bool bom_ = false;  // the file began with a UTF-8 byte order mark
    bool crlf_ = false; // its first line ended with CR LF: new lines do the same
};

} // namespace pdv
