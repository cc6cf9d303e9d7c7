#pragma once
// T-SQL's text functions that SQLite lacks (REPLICATE, STUFF, SPACE, CONCAT, DATALENGTH), and the
// check that makes a division by zero fail as on SQL Server. The function table (tsql/Funcoes.cpp)
// names them.

#include <QString>

struct sqlite3_context;
struct sqlite3_value;

namespace pdv::embutido {

void fReplicate(sqlite3_context* c, int n, sqlite3_value** a);
void fStuff(sqlite3_context* c, int n, sqlite3_value** a);
void fSpace(sqlite3_context* c, int n, sqlite3_value** a);
// Registered for any number of arguments: SQL Server's message when they are not 2 to 254.
void fConcat(sqlite3_context* c, int n, sqlite3_value** a);
void fDataLength(sqlite3_context* c, int n, sqlite3_value** a);
// PDV_DIVISOR(x): x itself, or SQL Server's error when x is zero; what the divisor of "/" and "%"
// becomes.
void fDivisor(sqlite3_context* c, int n, sqlite3_value** a);

} // namespace pdv::embutido
