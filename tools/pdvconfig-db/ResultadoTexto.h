#pragma once
// A batch's result as a technician reads it on a terminal: the rows as an aligned table (or as
// tab-separated values for other programs), or the number of rows the batch changed.

#include "data/sql/Backend.h"

#include <QTextStream>

namespace pdv {

enum class FormatoResultado { Tabela, Tsv };

// Reads every row of `resultado` and writes it to `saida`.
void EscreveResultado(ResultadoLote& resultado, FormatoResultado formato, QTextStream& saida);

// One value as text: NULL for null, dates as yyyy-MM-dd hh:mm:ss, binary as 0x hexadecimal.
QString TextoDoValor(const QVariant& valor);

} // namespace pdv
