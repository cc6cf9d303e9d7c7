#pragma once
// Reading the arguments and setting the results of the functions registered on the SQLite
// connection, dates included, the way every one of them needs.

#include <QDateTime>
#include <QString>

struct sqlite3_context;
struct sqlite3_value;

namespace pdv::embutido {

QString texto(sqlite3_value* v);
bool nulo(sqlite3_value* v);
void resultado(sqlite3_context* c, const QString& s);
// Fails the statement with SQL Server's message.
void erro(sqlite3_context* c, const QString& s);

// Any date text the program may hold: the stored form, ISO with a blank, mm/dd/yyyy; invalid
// when it is none of them.
QDateTime leData(const QString& s);
// A date argument: a text as leData reads it, a number as days since 1900-01-01 (as SQL Server).
QDateTime dataDe(sqlite3_value* v);

} // namespace pdv::embutido
