#include "data/embutido/BackendEmbutido.h"

#include "data/conexao/CursorQt.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace pdv {

namespace {
std::function<QDateTime()>& relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

ErroBanco erroDe(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return ErroBanco(texto);
}
}  // namespace

struct BackendEmbutido::Estado {
    QString arquivo;
    QString nomeConexao = QStringLiteral("embutido-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool emTransacao = false;

    QSqlDatabase db() const { return QSqlDatabase::database(nomeConexao, false); }
};

BackendEmbutido::BackendEmbutido(QString arquivo) : e_(std::make_unique<Estado>())
{
    e_->arquivo = std::move(arquivo);
}

BackendEmbutido::~BackendEmbutido()
{
    fecha();
    QSqlDatabase::removeDatabase(e_->nomeConexao);
}

void BackendEmbutido::DefineRelogio(std::function<QDateTime()> r)
{
    relogio() = std::move(r);
}

void BackendEmbutido::abre()
{
    QSqlDatabase db = QSqlDatabase::contains(e_->nomeConexao)
                          ? QSqlDatabase::database(e_->nomeConexao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), e_->nomeConexao);
    db.setDatabaseName(e_->arquivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open()) throw erroDe(db.lastError());
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

void BackendEmbutido::fecha()
{
    if (QSqlDatabase::contains(e_->nomeConexao)) e_->db().close();
    e_->emTransacao = false;
}

bool BackendEmbutido::aberto() const
{
    return QSqlDatabase::contains(e_->nomeConexao) && e_->db().isOpen();
}

std::unique_ptr<Cursor> BackendEmbutido::consulta(const QString& sql, int)
{
    QSqlQuery q(e_->db());
    q.setForwardOnly(true);
    if (!q.exec(sql)) throw erroDe(q.lastError());
    if (!q.isSelect()) return nullptr;
    return std::make_unique<CursorQt>(std::move(q));
}

int BackendEmbutido::executa(const QString& sql, int)
{
    QSqlQuery q(e_->db());
    if (!q.exec(sql)) throw erroDe(q.lastError());
    return q.numRowsAffected();
}

ResultadoProcedimento BackendEmbutido::procedimento(const QString& nome, const QList<QVariant>&, int)
{
    throw ErroBanco(QStringLiteral("Could not find stored procedure '%1'.").arg(nome));
}

void BackendEmbutido::iniciaTransacao()
{
    if (!e_->db().transaction()) throw erroDe(e_->db().lastError());
    e_->emTransacao = true;
}

void BackendEmbutido::confirmaTransacao()
{
    e_->emTransacao = false;
    if (!e_->db().commit()) throw erroDe(e_->db().lastError());
}

void BackendEmbutido::desfazTransacao()
{
    e_->emTransacao = false;
    if (!e_->db().rollback()) throw erroDe(e_->db().lastError());
}

bool BackendEmbutido::emTransacao() const
{
    return e_->emTransacao;
}

}  // namespace pdv
