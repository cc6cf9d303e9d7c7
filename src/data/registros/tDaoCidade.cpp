/*
 * Loads one city by querying cidades for its code and copying the result's four columns into the
 * model through its setters.
 */
#include "data/registros/tDaoCidade.h"

#include "data/tDaoAdo.h"

namespace pdv {

void tDaoCidade::Carregar(int codigo)
{
    Limpar();
    tDaoAdo dao;

    // The code is an int, so the condition holds only digits.
    dao.Abre(QStringLiteral(" SELECT codigo , nome , IBGE , UF  FROM cidades  WHERE codigo = ") +
             QString::number(codigo));
    const DataSet& q = dao.Consulta();
    // An empty result reads as 0 and empty texts.
    SetCodigo(q.campo(QStringLiteral("CODIGO")).inteiro());
    SetNome(q.campo(QStringLiteral("NOME")).texto());
    SetCodigoIbge(q.campo(QStringLiteral("IBGE")).inteiro());
    SetUf(q.campo(QStringLiteral("UF")).texto());
}

} // namespace pdv
