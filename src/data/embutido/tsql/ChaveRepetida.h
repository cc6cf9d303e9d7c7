#pragma once
// A duplicate key in SQL Server's words: SQLite names the unique index's columns, SQL Server the
// constraint (primary key or unique key, 2627) or the unique index (2601) that refused the row.

#include "data/embutido/tsql/Catalogo.h"

namespace pdv::tsql {

// SQL Server's message for SQLite's "UNIQUE constraint failed: T.A, T.B"; empty when `texto` is
// not one or no index of the table has those keys.
QString ErroDaChaveRepetida(const QString& texto, const Catalogo& catalogo);

} // namespace pdv::tsql
