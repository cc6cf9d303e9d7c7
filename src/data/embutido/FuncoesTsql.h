#pragma once
// Functions and the collation registered on the SQLite connection so that translated T-SQL keeps
// SQL Server's meaning: the implementations that the function table (tsql/Funcoes.cpp) names,
// here and in FuncoesData, and the collation PDV_CI.

#include <QDateTime>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace pdv::embutido {

// Registers every implementation of the function table and the collation on a connection;
// ErroBanco when SQLite refuses.
void RegistraFuncoes(sqlite3* db);

// LEN, LEFT, RIGHT, DAY, MONTH, YEAR, UPPER, LOWER, LTRIM, RTRIM, REPLACE, CHARINDEX, SUBSTRING,
// ISNULL and GETDATE as SQL Server has them; PDV_ERRO raises its text as the statement's error.
void fLen(sqlite3_context* c, int n, sqlite3_value** a);
void fLeft(sqlite3_context* c, int n, sqlite3_value** a);
void fRight(sqlite3_context* c, int n, sqlite3_value** a);
void fDay(sqlite3_context* c, int n, sqlite3_value** a);
void fMonth(sqlite3_context* c, int n, sqlite3_value** a);
void fYear(sqlite3_context* c, int n, sqlite3_value** a);
void fUpper(sqlite3_context* c, int n, sqlite3_value** a);
void fLower(sqlite3_context* c, int n, sqlite3_value** a);
void fLTrim(sqlite3_context* c, int n, sqlite3_value** a);
void fRTrim(sqlite3_context* c, int n, sqlite3_value** a);
void fReplace(sqlite3_context* c, int n, sqlite3_value** a);
void fCharIndex(sqlite3_context* c, int n, sqlite3_value** a);
void fSubstring(sqlite3_context* c, int n, sqlite3_value** a);
void fIsNull(sqlite3_context* c, int n, sqlite3_value** a);
// ROUND(x, digits[, truncate]): digits may be negative; an integer stays an integer.
void fRound(sqlite3_context* c, int n, sqlite3_value** a);
void fGetDate(sqlite3_context* c, int n, sqlite3_value** a);
void fNewId(sqlite3_context* c, int n, sqlite3_value** a);
void fErro(sqlite3_context* c, int n, sqlite3_value** a);

// The clock GETDATE() reads; the system clock when empty.
void DefineRelogio(std::function<QDateTime()> relogio);
QDateTime Agora();

// Dates are stored as ISO-8601 text, "yyyy-MM-ddTHH:mm:ss" (".zzz" appended when there are
// milliseconds), so that they compare and sort as texts.
QString TextoDeData(const QDateTime& momento);
// The stored form back; invalid when the text is not one.
QDateTime DataDeTexto(const QString& texto);

} // namespace pdv::embutido
