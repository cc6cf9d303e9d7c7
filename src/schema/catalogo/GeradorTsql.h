#pragma once
// Turns catalogue definitions into T-SQL for SQL Server; the embedded backend runs the same text
// through its compatibility layer.

#include "schema/catalogo/CatalogoEsquema.h"

#include <QStringList>

namespace pdv {

// The lines of a table's creation batch: CREATE TABLE, then its keys, defaults, indexes and
// foreign keys in the order the definition lists them.
QStringList LoteCriacaoTabela(const TabelaExigida& tabela);

// The ALTER TABLE statement that adds a column, with the blanks the update has always written.
QString SqlAdicionaCampo(const CampoAdicionado& campo);
// The follow-up statements of an addition, for the branch and tax regime the run works for: the
// value given in the catalogue ("=v"), or the statements of complementos.txt ("f"); empty when the
// addition has none.
QString ComplementoValor(const CampoAdicionado& campo, int idEstabelecimento, int fiscoEnquadrado);

} // namespace pdv
