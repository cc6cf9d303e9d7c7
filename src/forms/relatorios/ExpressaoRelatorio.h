#pragma once
// The small expression language of report expressions: numbers, 'texts', field names (the
// current row's value), + - * / and parentheses, and the aggregates SUM, COUNT, AVG (AVERAGE),
// MIN and MAX over a range of rows. Integers and money stay exact (qlonglong, Currency); numbers
// print through masks such as "###,###,##0.00".

#include <QString>
#include <QVariant>

namespace pdv {

class DataSet;

// The value of `expressao`; aggregates run over the rows [primeira, ultima] of `dados`, which
// ends on the row it was on. An invalid QVariant when the expression cannot be read.
QVariant AvaliaExpressao(const QString& expressao, DataSet* dados, int primeira, int ultima);

// A number through a Delphi-style mask in the process-wide formats: "," in the integer part
// asks for thousands separators, the zeros after "." are the decimals. An empty mask prints
// whole numbers plainly and others with their shortest decimals.
QString FormataMascara(const QString& mascara, double valor);
// Also for the exact numbers expressions give (integers, money): they round on their decimal
// value, halves away from zero, and print without an exponent however large.
QString FormataMascara(const QString& mascara, const QVariant& valor);
// Is a value an expression gave a number?
bool ResultadoNumerico(const QVariant& valor);

} // namespace pdv
