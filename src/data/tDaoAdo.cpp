/*
 * Runs statements for short-lived callers on the one shared connection. Abre fills a data set with
 * a SELECT, and Executa sends a command straight through the connection's backend. Both open the
 * connection first when it is closed and give the statement a 600-second time-out. On an ErroPdv,
 * both show an information box with the statement passed through MascaraSegredos, then rethrow so
 * the caller still sees the failure.
 */
#include "data/tDaoAdo.h"

#include "core/Caixas.h"
#include "data/BaseDados.h"
#include "data/sql/SqlTexto.h"

namespace pdv {

namespace {
constexpr int TempoLimite = 600;
}

tDaoAdo::tDaoAdo() : conexao_(BaseDados::Instancia().dbConnect)
{
    if (!conexao_.aberta()) conexao_.abre();
    consulta_.setObjectName(QStringLiteral("tDaoAdoConsulta"));
    consulta_.conexao = &conexao_;
    procedimento_.setObjectName(QStringLiteral("tDaoAdoProcedimento"));
    procedimento_.conexao = &conexao_;
}

int tDaoAdo::Abre(const QString& sql, DataSet* consulta)
{
    if (!conexao_.aberta()) conexao_.abre();
    DataSet& q = consulta ? *consulta : consulta_;
    // A caller's data set is closed and rebound to the shared connection as well, so any
    // connection, statement or time-out it had before is replaced.
    q.fecha();
    q.conexao = &conexao_;
    q.sql = sql;
    q.tempoLimiteS = TempoLimite;
    try {
        q.abre();
        q.primeiro();
        return q.numeroLinhas();
    } catch (const ErroPdv&) {
        CaixaInformacao(QStringLiteral("Falha ao carregar a seguinte instrução SQL: \n") +
                        MascaraSegredos(sql));
        throw;
    }
}

int tDaoAdo::Executa(const QString& sql)
{
    if (!conexao_.aberta()) {
        try {
            conexao_.abre();
        } catch (const ErroPdv&) {
            CaixaInformacao(QStringLiteral("Falha ao efetuar conexão a base de dados."));
            throw;
        }
    }
    try {
        return conexao_.backend().executa(sql, TempoLimite);
    } catch (const ErroPdv&) {
        CaixaInformacao(QStringLiteral("Falha ao executar a seguinte instrução SQL: \n") +
                        MascaraSegredos(sql));
        throw;
    }
}

QString tDaoAdo::Decimal(Currency valor) const
{
    return ValorSqlDecimal(valor);
}

} // namespace pdv
