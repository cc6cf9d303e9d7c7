#pragma once
// Date arithmetic on the SQLite connection, counted as SQL Server counts it: DATEADD, DATEDIFF
// (date-part boundaries crossed), DATEPART, and PDV_SOMADATA for "date + days". The function
// table (tsql/Funcoes.cpp) names them.

struct sqlite3_context;
struct sqlite3_value;

namespace pdv::embutido {

void fDateAdd(sqlite3_context* c, int n, sqlite3_value** a);
void fDateDiff(sqlite3_context* c, int n, sqlite3_value** a);
void fDatePart(sqlite3_context* c, int n, sqlite3_value** a);
void fSomaData(sqlite3_context* c, int n, sqlite3_value** a);

} // namespace pdv::embutido
