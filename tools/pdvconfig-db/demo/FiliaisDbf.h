#pragma once
// The off-line branch table FILIAIS.DBF, written with shapelib in the columns tDbfFilial reads and
// in the Windows code page the suite's stations use.

#include "demo/DadosDemo.h"

#include <QString>

namespace pdv::demo {

// Writes `arquivo` (replacing it) with one record per branch; ErroPdv naming the file on failure.
void GravaFiliaisDbf(const QString& arquivo, const DadosDemo& dados, int enquadramentoFiscal);

} // namespace pdv::demo
