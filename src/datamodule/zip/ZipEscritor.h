#pragma once
// Packs a list of files into one zip archive, each under its base name.

#include <QString>
#include <QStringList>

namespace pdv {

class ZipEscritor {
public:
    // The files to pack, as paths.
    QStringList arquivos;

    // Writes `destino` with every file of `arquivos` (deflate). The archive only takes the name
    // `destino` once it is complete, so after a failure an older one there is intact. ErroPdv when
    // the list is empty, a listed file is missing, two share a base name or the archive cannot be
    // written.
    void compacta(const QString& destino) const;
};

} // namespace pdv
