#pragma once
// SQL Server's conversion of a value to a declared type, in its two forms: CAST and CONVERT
// (PDV_CONVERT), and the assignment of a value to a column (PDV_VALOR, which every INSERT and
// UPDATE wraps around the values it stores). Both round, pad and refuse as SQL Server does.

#include <QDateTime>

struct sqlite3_context;
struct sqlite3_value;

namespace pdv::embutido {

// PDV_CONVERT(type, value[, style]).
void fConvert(sqlite3_context* c, int n, sqlite3_value** a);
// PDV_VALOR(type, value): the value a column of that type stores.
void fValor(sqlite3_context* c, int n, sqlite3_value** a);
// PDV_CASAS(value, decimals): a number as text with that many decimals; any other value as it is.
void fCasas(sqlite3_context* c, int n, sqlite3_value** a);

// A value as text, the way SQL Server writes it implicitly: a number in digits, a stored date in
// the default style ("Mar  5 2019 10:20AM").
QString TextoDoValor(sqlite3_value* v);

// A datetime keeps 1/300 of a second: .000, .003 or .007, rounded.
QDateTime ArredondaDatetime(const QDateTime& d);
// A smalldatetime keeps the minute: 29.998 seconds round down, 29.999 up.
QDateTime ArredondaSmalldatetime(const QDateTime& d);

} // namespace pdv::embutido
