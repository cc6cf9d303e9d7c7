#include "data/sqlserver/BackendSqlServer.h"

namespace pdv {

// Placeholder until the ODBC backend lands: every call reports that SQL Server is not reachable.
struct BackendSqlServer::Estado {};

namespace {
[[noreturn]] void indisponivel()
{
    throw ErroBanco(QStringLiteral("Conexão com o SQL Server ainda não disponível nesta versão."));
}
}  // namespace

BackendSqlServer::BackendSqlServer(QString, int) : e_(std::make_unique<Estado>()) {}
BackendSqlServer::~BackendSqlServer() = default;
void BackendSqlServer::abre() { indisponivel(); }
void BackendSqlServer::fecha() {}
bool BackendSqlServer::aberto() const { return false; }
std::unique_ptr<Cursor> BackendSqlServer::consulta(const QString&, int) { indisponivel(); }
int BackendSqlServer::executa(const QString&, int) { indisponivel(); }
ResultadoProcedimento BackendSqlServer::procedimento(const QString&, const QList<QVariant>&, int) { indisponivel(); }
void BackendSqlServer::iniciaTransacao() { indisponivel(); }
void BackendSqlServer::confirmaTransacao() { indisponivel(); }
void BackendSqlServer::desfazTransacao() { indisponivel(); }
bool BackendSqlServer::emTransacao() const { return false; }

}  // namespace pdv
