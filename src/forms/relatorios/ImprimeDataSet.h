#pragma once
// The columnar listing of any data set: one column per visible field, totals under the columns
// named in the totals list, the row count, and the page turned or the columns wrapped when they
// do not fit.

#include <QString>

namespace pdv {

class DataSet;

// Report pixels per character of a field's display width.
inline constexpr double PixelsPorCaracter = 6.44;
// A column's width: the display width × 6.44, rounded to the nearest integer.
int LarguraColuna(int larguraExibicao);

// Builds the listing and previews or prints it as the listing settings say, then puts the
// settings back (the printer used stays) and the data set back on its row, also on error.
// `titulo` may hold several lines; `camposTotais` holds ";FIELD;" (sum) and ";FIELD|expression;"
// entries.
void ImprimeDataSet(const QString& titulo, DataSet& dados, const QString& camposTotais);

} // namespace pdv
