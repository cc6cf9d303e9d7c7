#pragma once
// Microsoft SQL Server through Qt's QODBC driver (unixODBC with FreeTDS). Procedures are called
// through a T-SQL batch (DECLARE ... EXEC @r = proc ... SELECT @r), which avoids the driver's weak
// output-parameter support.

#include "data/sql/Backend.h"

#include <QString>

#include <memory>

namespace pdv {

class BackendSqlServer : public Backend {
public:
    // `odbc`: the ODBC connection string (it holds the password: never shown or logged).
    BackendSqlServer(QString odbc, int tempoLimiteConexaoS);
    ~BackendSqlServer() override;

    void abre() override;
    void fecha() override;
    bool aberto() const override;
    std::unique_ptr<Cursor> consulta(const QString& sql, int tempoLimiteS) override;
    int executa(const QString& sql, int tempoLimiteS) override;
    ResultadoLote lote(const QString& sql, int tempoLimiteS) override;
    ResultadoProcedimento procedimento(const QString& nome, const QList<QVariant>& parametros,
                                       int tempoLimiteS) override;
    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    bool emTransacao() const override;
    std::unique_ptr<TravaBanco> trava(const QString& recurso) override;

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

} // namespace pdv
