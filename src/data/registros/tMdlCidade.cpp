/*
 * Resets a city's fields to zero or empty; a bare city record refuses to load and raises ErroPdv
 * instead.
 */
#include "data/registros/tMdlCidade.h"

#include "core/Excecoes.h"

namespace pdv {

void tMdlCidade::Limpar()
{
    codigo_ = 0;
    nome_.clear();
    codigoIbge_ = 0;
    uf_.clear();
}

void tMdlCidade::Carregar(int)
{
    throw ErroPdv(QStringLiteral("Registro de cidade sem origem de dados: não pode ser carregado."));
}

} // namespace pdv
