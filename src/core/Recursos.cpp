/*
 * Reads a compiled-in resource as UTF-8 text and throws ErroPdv naming the path when it cannot be
 * opened.
 */
#include "core/Recursos.h"

#include "core/Excecoes.h"

#include <QFile>

namespace pdv {

QString TextoDoRecurso(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroPdv(QStringLiteral("Catálogo ausente do programa: %1.").arg(caminho));
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace pdv
