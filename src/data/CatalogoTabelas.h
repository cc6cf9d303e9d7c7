#pragma once
// What the program knows of the server's tables: column catalogues and index keys, read once per
// table and process and kept in caches that start-up empties.

#include <QString>

namespace pdv {

// Runs sp_columns for the table into tStoredProc (left open for the caller) with the display the
// catalogue window uses, and caches the table's columns.
void ColunasTabela(const QString& tabela);
// Precision of a text ("C") or numeric ("N") column from the cache; 0 otherwise.
int PrecisaoColuna(const QString& tabela, const QString& coluna);
// Type letter of a cached column ("D", "C", "M", "N" or the type name); empty when not cached.
QString TipoColuna(const QString& tabela, const QString& coluna);

// Runs sp_helpindex for the table into tStoredProc; a table the server rejects leaves it closed.
void IndicesTabela(const QString& tabela);
// True when the table has an index whose key list is `chaves` ("A, B").
bool TemIndice(const QString& tabela, const QString& chaves);
// The key list of the table's primary key, or empty.
QString ChavePrimaria(const QString& tabela);

// Empties the catalogue and index caches (start-up).
void LimpaCachesCatalogo();

} // namespace pdv
