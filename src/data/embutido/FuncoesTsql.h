#pragma once
// Functions and the collation registered on the SQLite connection so that translated T-SQL keeps
// SQL Server's meaning: LEN, LEFT, RIGHT, DAY, MONTH, YEAR, UPPER, LOWER, LTRIM, RTRIM, REPLACE,
// CHARINDEX, SUBSTRING, ISNULL, GETDATE, the CONVERT/CAST helper PDV_CONVERT, the date arithmetic
// of FuncoesData, and PDV_CI.

#include <QDateTime>
#include <QString>

#include <functional>

struct sqlite3;

namespace pdv::embutido {

// Registers everything on a connection; ErroBanco when SQLite refuses.
void RegistraFuncoes(sqlite3* db);

// The clock GETDATE() reads; the system clock when empty.
void DefineRelogio(std::function<QDateTime()> relogio);
QDateTime Agora();

// Dates are stored as ISO-8601 text, "yyyy-MM-ddTHH:mm:ss" (".zzz" appended when there are
// milliseconds), so that they compare and sort as texts.
QString TextoDeData(const QDateTime& momento);
// The stored form back; invalid when the text is not one.
QDateTime DataDeTexto(const QString& texto);

// Compares two UTF-8 texts as Latin1_General_CI_AS does: letter case and trailing blanks ignored,
// accents significant, accented letters next to their base letter.
int ComparaColacao(const char* a, int na, const char* b, int nb);

} // namespace pdv::embutido
