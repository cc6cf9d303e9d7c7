#pragma once
// Extracts a zip archive into a folder, refusing the whole archive when an entry would land
// outside it.

#include <QString>

struct zip;

namespace pdv {

class ZipLeitor {
public:
    enum Codigo {
        Sucesso = 0,
        PacoteIlegivel = 1,  // not found, not a zip archive, or an entry's data is damaged
        EntradaInsegura = 2, // an absolute name, a ".." component or an empty name; nothing extracted
        FalhaGravacao = 3,   // a folder or file of the destination could not be written
    };

    // Extracts every entry of `arquivo` into `pasta`, creating the sub-folders. Each file appears
    // under its name only once complete. Answers a Codigo; the message is in ultimoErro.
    int extrai(const QString& arquivo, const QString& pasta);
    // The last extraction's failure, for the user; empty after a success.
    QString ultimoErro() const { return ultimoErro_; }

private:
    int falha(Codigo codigo, const QString& mensagem);
    int extraiEntrada(zip* pacote, qint64 indice, const QString& nome, const QString& caminho);

    QString ultimoErro_;
};

} // namespace pdv
