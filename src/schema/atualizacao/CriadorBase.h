#pragma once
// A new installation's database: the suite's base tables, the flag table and the columns a database
// of the given structure version already had, so that the update then brings it to the current one.

#include "schema/atualizacao/SaidaAtualizacao.h"
#include "schema/catalogo/CatalogoEsquema.h"

namespace pdv {

// Creates the base tables and records `versao` as the structure version, holding the update lock.
// Refuses (ErroPdv, nothing changed) a database that records a version or holds a base table.
void CriaBaseDados(const QString& versao, SaidaAtualizacao& saida,
                   const CatalogoEsquema& catalogo = CatalogoEsquema::Padrao());

} // namespace pdv
