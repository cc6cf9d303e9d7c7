/*
 * Holds at most one backend for the connection string: abre builds an embedded or SQL Server
 * backend from the parsed string, and backend() hands it out only while it reports open.
 */
#include "data/conexao/Conexao.h"

#include "data/embutido/BackendEmbutido.h"
#include "data/sql/StringConexao.h"
#include "data/sqlserver/BackendSqlServer.h"

namespace pdv {

Conexao::~Conexao() = default;

void Conexao::defineStringConexao(const QString& database)
{
    fecha();
    stringConexao_ = database;
}

void Conexao::abre(ArquivoBase arquivo)
{
    // An open connection is left as is, so a new string applies only after fecha, which
    // defineStringConexao calls.
    if (aberta()) return;
    const StringConexao s = InterpretaStringConexao(stringConexao_, driverOdbc);
    std::unique_ptr<Backend> novo;
    if (s.tipo == StringConexao::Tipo::Embutido)
        novo = std::make_unique<BackendEmbutido>(s.arquivo, arquivo);
    else
        novo = std::make_unique<BackendSqlServer>(s.odbc, TempoLimiteConexaoS);
    novo->abre();
    // Stored only after a successful open, so a failure leaves the connection closed.
    backend_ = std::move(novo);
}

void Conexao::usaBackend(std::unique_ptr<Backend> backend)
{
    fecha();
    if (!backend->aberto()) backend->abre();
    backend_ = std::move(backend);
}

void Conexao::fecha()
{
    if (backend_) backend_->fecha();
    backend_.reset();
}

bool Conexao::aberta() const
{
    return backend_ && backend_->aberto();
}

Backend& Conexao::backend()
{
    if (!aberta()) throw ErroBanco(QStringLiteral("A conexão com a base de dados não está aberta."));
    return *backend_;
}

} // namespace pdv
