#pragma once
// Extracts a zip archive into a folder. The whole archive is first extracted into a private
// folder made for it (never through a link, within limits of size and compression ratio), and
// its files are handed over to the destination only when all of them arrived; a refused or
// damaged archive leaves the destination as it was.

#include <QString>

struct zip;

namespace pdv {

class ZipLeitor {
public:
    enum Codigo {
        Sucesso = 0,
        PacoteIlegivel = 1,  // not found, not a zip archive, or an entry's data is damaged
        EntradaInsegura = 2, // an absolute name, a ".." component or an empty name; nothing extracted
        FalhaGravacao = 3,   // a folder or file of the destination could not be written (or is a link)
        PacoteGrande = 4,    // more than the limits below once expanded; nothing extracted
    };

    // The most an archive may expand to, in all; and how many times its compressed size an entry
    // of more than a megabyte may expand to (text compresses about ten times; a zip bomb, a
    // thousand).
    static constexpr qint64 TamanhoMaximoTotal = 256LL * 1024 * 1024;
    static constexpr qint64 RazaoMaxima = 200;

    // Extracts every entry of `arquivo` into `pasta`, creating the sub-folders. Answers a Codigo;
    // the message is in ultimoErro.
    int extrai(const QString& arquivo, const QString& pasta);
    // The last extraction's failure, for the user; empty after a success.
    QString ultimoErro() const { return ultimoErro_; }

private:
    int falha(Codigo codigo, const QString& mensagem);
    int extraiEntrada(zip* pacote, qint64 indice, const QString& nome, int pastaFd, qint64 declarado,
                      qint64& total);

    QString ultimoErro_;
};

} // namespace pdv
