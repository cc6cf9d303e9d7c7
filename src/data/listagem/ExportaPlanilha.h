#pragma once
// Saves a data set as a spreadsheet: the current branch's data on top, the visible fields'
// labels in row 3 and one row per record below, in the suite's colours and number formats.

#include <QString>

namespace pdv {

class DataSet;
class Planilha;

// The most visible fields a sheet takes: columns A to AZ.
inline constexpr int MaximoColunasPlanilha = 52;

// The name a workbook is saved under: a name ending in ".xls" gets an "x", since the file is
// an Office Open XML workbook.
QString NomeArquivoPlanilha(const QString& arquivo);

// Lays the data set out on `planilha` from its first record, then returns the data set to the
// row it was on, also when it fails. ErroPdv beyond MaximoColunasPlanilha visible fields.
void EscrevePlanilha(DataSet& dados, Planilha& planilha);

// Writes the data set to a workbook while the status window shows, closing it also when it
// fails; tells the user the final name when it is not `arquivo`. Returns the final name.
QString ExportaPlanilha(DataSet& dados, const QString& arquivo);

} // namespace pdv
