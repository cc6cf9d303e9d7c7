#pragma once
// The program's one database connection (`dbConnect`): parameter DATABASE chooses the backend.

#include "data/sql/Backend.h"

#include <QString>

#include <memory>

namespace pdv {

class Conexao {
public:
    Conexao() = default;
    ~Conexao();

    void defineStringConexao(const QString& database);

    // Opens the backend the string names; ErroBanco with the driver's text when it cannot. An
    // embedded database's file is created only when `arquivo` allows it.
    void abre(ArquivoBase arquivo = ArquivoBase::Existente);
    void fecha();
    bool aberta() const;
    // The open backend; ErroBanco when the connection is closed.
    Backend& backend();

    // Puts an already built backend in place (tests use a scripted one); it is opened when closed.
    void usaBackend(std::unique_ptr<Backend> backend);

    // Name of the ODBC driver for SQL Server strings written the ADO way; FreeTDS when empty.
    QString driverOdbc;

private:
    QString stringConexao_;
    std::unique_ptr<Backend> backend_;
};

} // namespace pdv
