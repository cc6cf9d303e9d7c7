#pragma once
// The one INI reader/writer of the program. Section and key names compare without regard to
// case and surrounding blanks; a value is everything after the first "=" of its line; the first
// of duplicate sections or keys wins; a missing or unreadable file reads as empty. Saving
// rewrites the file through a temporary one renamed over it, so a failed write loses nothing.
// Lines the reader does not understand are kept as they were.

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pdv {

class IniFile {
public:
    IniFile() = default;
    // Reads `caminho`; a missing file gives an empty one that `salva` will create.
    explicit IniFile(QString caminho);
    // Parses file contents (UTF-8, or Latin-1 when not valid UTF-8).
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

    // Writes the file; `permissoes`, when given, apply to a newly created file (e.g. 0600).
    // Returns false and leaves the old file intact on any failure.
    bool salva(std::optional<QFileDevice::Permissions> permissoes = std::nullopt) const;
    QByteArray conteudo() const;
    const QString& caminho() const { return caminho_; }

private:
    struct Linha {
        QString bruto; // the line as read, for lines that are not entries or were not changed
        QString chave; // trimmed key; empty for lines that are not entries
        QString valor;
    };
    struct Secao {
        QString nome; // empty for the lines before the first section
        bool temCabecalho = false;
        QString cabecalho; // the header line as read
        std::vector<Linha> linhas;
    };

    const Secao* achaSecao(QStringView nome) const;
    Secao* achaSecao(QStringView nome);
    void carrega(const QByteArray& conteudo);

    QString caminho_;
    std::vector<Secao> secoes_;
};

} // namespace pdv
