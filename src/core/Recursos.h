#pragma once
// The catalogues compiled into the program as Qt resources.

#include <QString>

namespace pdv {

// The UTF-8 text of the resource (":/datamodule/modelos.txt"); ErroPdv naming it when missing.
QString TextoDoRecurso(const QString& caminho);

} // namespace pdv
