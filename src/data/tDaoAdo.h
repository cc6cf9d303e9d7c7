#pragma once
// A small query object on the shared connection, with its own query and procedure data sets.
// Callers create it, use it and destroy it.

#include "config/tUtil.h"
#include "data/dataset/DataSet.h"

namespace pdv {

class Conexao;

class tDaoAdo : public tUtil {
public:
    // Takes the shared connection and opens it when closed (an error propagates).
    tDaoAdo();
    // Its query is closed when it goes: a look-up keeps no rows around.
    ~tDaoAdo() { Fecha(); }
    tDaoAdo(const tDaoAdo&) = delete;
    tDaoAdo& operator=(const tDaoAdo&) = delete;

    // Runs a SELECT on `consulta` (its own query when null) and opens it on the first row; the
    // number of rows. On error: an information box with the statement, then the error propagates.
    int Abre(const QString& sql, DataSet* consulta = nullptr);
    // Runs a command on a temporary query; the rows affected. On error: an information box, then
    // the error propagates.
    int Executa(const QString& sql);
    // `ValorSqlDecimal`.
    QString Decimal(Currency valor) const;

    DataSet& Consulta() { return consulta_; }
    DataSet& Procedimento() { return procedimento_; }
    void Fecha() { consulta_.fecha(); }

private:
    Conexao& conexao_;
    DataSet consulta_;
    DataSet procedimento_;
};

} // namespace pdv
