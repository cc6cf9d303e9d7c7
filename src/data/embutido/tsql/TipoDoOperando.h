#pragma once
// The declared type of an operand, where the statement tells it: a column of its tables, a CAST or
// a CONVERT (before or after they become PDV_CONVERT), a decimal literal, or SUM/MIN/MAX of one of
// these. SQL Server types ISNULL's result and writes a decimal as text from it.

#include "data/embutido/tsql/Contexto.h"
#include "data/embutido/tsql/TipoDeclarado.h"

#include <optional>

namespace pdv::tsql {

// The type of the operand [de, ate) (exactly one operand); nothing when it cannot be told.
std::optional<TipoDeclarado> TipoDoOperando(Contexto& ctx, size_t de, size_t ate);

// The decimals SQL Server writes when the operand [de, ate) becomes a text in `estilo`: the scale
// of a numeric, 2 (style 2: 4) for money; 0 when it writes the value's own digits.
int CasasNoTexto(Contexto& ctx, size_t de, size_t ate, int estilo);

} // namespace pdv::tsql
