#pragma once
// Date arithmetic registered on the SQLite connection, counted as SQL Server counts it: DATEADD,
// DATEDIFF (date-part boundaries crossed), DATEPART, and PDV_SOMADATA for "date + days".

struct sqlite3;

namespace pdv::embutido {

// ErroBanco when SQLite refuses.
void RegistraFuncoesData(sqlite3* db);

} // namespace pdv::embutido
