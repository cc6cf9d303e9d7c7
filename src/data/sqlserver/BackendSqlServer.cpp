#include "data/sqlserver/BackendSqlServer.h"

#include "data/sqlserver/CursorQt.h"
#include "data/sqlserver/LoteSqlServer.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace pdv {

struct BackendSqlServer::Estado {
    QString odbc;
    int tempoLimiteConexaoS = 0;
    QString nomeConexao = QStringLiteral("sqlserver-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool emTransacao = false;

    QSqlDatabase db() const { return QSqlDatabase::database(nomeConexao, false); }

    ErroBanco erroDe(const QSqlError& erro) const
    {
        const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
        return ErroBanco(LimpaMensagemDriver(texto, odbc));
    }

    // The error of a failed batch. A transaction the batch itself opened would stay open on the
    // session, and every later command would go into it and be lost: it is rolled back. One the
    // program opened is the program's to end.
    ErroBanco falhaDoLote(const QSqlError& erro) const
    {
        const ErroBanco e = erroDe(erro);
        if (!emTransacao && db().isOpen()) {
            QSqlQuery q(db());
            q.exec(QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION"));
        }
        return e;
    }

    QSqlDatabase aberta() const
    {
        QSqlDatabase d = db();
        if (!d.isOpen()) throw ErroBanco(QStringLiteral("A conexão com o SQL Server não está aberta."));
        return d;
    }

    // Forward-only: FreeTDS runs any other cursor type as a server cursor, which refuses batches.
    QSqlQuery executa(const QString& sql) const
    {
        VerificaTextoCodificavel(sql);
        QSqlQuery q(aberta());
        q.setForwardOnly(true);
        if (!q.exec(sql)) throw falhaDoLote(q.lastError());
        return q;
    }
};

BackendSqlServer::BackendSqlServer(QString odbc, int tempoLimiteConexaoS) : e_(std::make_unique<Estado>())
{
    e_->odbc = std::move(odbc);
    e_->tempoLimiteConexaoS = tempoLimiteConexaoS;
}

BackendSqlServer::~BackendSqlServer()
{
    fecha();
    QSqlDatabase::removeDatabase(e_->nomeConexao);
}

void BackendSqlServer::abre()
{
    if (aberto()) return;
    QSqlDatabase db = QSqlDatabase::contains(e_->nomeConexao)
                          ? e_->db()
                          : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), e_->nomeConexao);
    if (!db.isValid())
        throw ErroBanco(QStringLiteral("O driver ODBC do Qt (QODBC) não está instalado nesta estação."));
    // User and password travel inside the connection string: QODBC would append them unescaped.
    db.setDatabaseName(NomeBancoQodbc(e_->odbc, TempoLimiteComandoS));
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                             .arg(e_->tempoLimiteConexaoS));
    const bool ok = db.open();
    // The name holds the password; Qt needs it only while opening.
    db.setDatabaseName(QString());
    if (!ok) {
        const ErroBanco erro = e_->erroDe(db.lastError());
        db.close();
        throw erro;
    }
    e_->emTransacao = false;
}

void BackendSqlServer::fecha()
{
    if (QSqlDatabase::contains(e_->nomeConexao)) e_->db().close();
    e_->emTransacao = false;
}

bool BackendSqlServer::aberto() const
{
    return QSqlDatabase::contains(e_->nomeConexao) && e_->db().isOpen();
}

// The statement time-out is the one the driver manager sets on every statement when the connection
// opens (the program's 600 s); QODBC offers no way to change it per statement.
std::unique_ptr<Cursor> BackendSqlServer::consulta(const QString& sql, int)
{
    QSqlQuery q = e_->executa(sql);
    // A batch may start with statements that return no rows; its rows are in the first result set.
    while (!q.isSelect()) {
        if (!q.nextResult()) {
            if (q.lastError().isValid()) throw e_->falhaDoLote(q.lastError());
            return nullptr;
        }
    }
    return std::make_unique<CursorQt>(std::move(q));
}

int BackendSqlServer::executa(const QString& sql, int)
{
    QSqlQuery q = e_->executa(sql);
    const int linhas = q.numRowsAffected();
    // Later statements of a batch may still fail; draining the results brings their errors up.
    while (q.nextResult()) {
    }
    if (q.lastError().isValid()) throw e_->falhaDoLote(q.lastError());
    return linhas;
}

ResultadoLote BackendSqlServer::lote(const QString& sql, int)
{
    QSqlQuery q = e_->executa(sql);
    ResultadoLote r;
    do {
        if (q.isSelect()) {
            r.linhas = std::make_unique<CursorQt>(std::move(q));
            return r;
        }
        if (q.numRowsAffected() >= 0) r.afetadas = std::max(r.afetadas, 0) + q.numRowsAffected();
    } while (q.nextResult());
    if (q.lastError().isValid()) throw e_->falhaDoLote(q.lastError());
    return r;
}

ResultadoProcedimento BackendSqlServer::procedimento(const QString& nome, const QList<QVariant>& parametros,
                                                     int)
{
    const QString lote = LoteProcedimento(nome, parametros);
    VerificaTextoCodificavel(lote);
    QSqlQuery q(e_->aberta());
    q.setForwardOnly(true);
    // A batch that stops early leaves NOCOUNT on for the session.
    const auto falha = [&](const QSqlError& e) {
        q.finish();
        const ErroBanco erro = e_->falhaDoLote(e);
        QSqlQuery desliga(e_->db());
        desliga.exec(QStringLiteral("SET NOCOUNT OFF"));
        return erro;
    };
    if (!q.exec(lote)) throw falha(q.lastError());

    // Every result set in order: the procedure's own (if any) first, the batch's RETORNO last.
    struct Conjunto {
        QList<DescricaoColuna> colunas;
        std::vector<QList<QVariant>> linhas;
    };
    std::vector<Conjunto> conjuntos;
    do {
        if (!q.isSelect()) continue;
        Conjunto c;
        const QSqlRecord registro = q.record();
        for (int i = 0; i < registro.count(); ++i) {
            const QSqlField f = registro.field(i);
            c.colunas.append({f.name(), QMetaType::Type(f.metaType().id()), f.length() > 0 ? f.length() : 0});
        }
        while (q.next()) {
            QList<QVariant> linha;
            for (int i = 0; i < registro.count(); ++i) linha.append(q.value(i));
            c.linhas.push_back(std::move(linha));
        }
        conjuntos.push_back(std::move(c));
    } while (q.nextResult());
    if (q.lastError().isValid()) throw falha(q.lastError());
    if (conjuntos.empty())
        throw ErroBanco(QStringLiteral("O procedimento %1 não devolveu o seu retorno.").arg(nome));

    ResultadoProcedimento r;
    const Conjunto& retorno = conjuntos.back();
    if (!retorno.linhas.empty() && !retorno.linhas.front().isEmpty())
        r.retorno = retorno.linhas.front().front().toInt();
    if (conjuntos.size() > 1)
        r.linhas =
            std::make_unique<CursorMemoria>(conjuntos.front().colunas, std::move(conjuntos.front().linhas));
    return r;
}

void BackendSqlServer::iniciaTransacao()
{
    QSqlDatabase db = e_->aberta();
    if (!db.transaction()) throw e_->erroDe(db.lastError());
    e_->emTransacao = true;
}

void BackendSqlServer::confirmaTransacao()
{
    QSqlDatabase db = e_->aberta();
    const bool ok = db.commit();
    e_->emTransacao = false;
    if (!ok) throw e_->erroDe(db.lastError());
}

void BackendSqlServer::desfazTransacao()
{
    QSqlDatabase db = e_->aberta();
    const bool ok = db.rollback();
    e_->emTransacao = false;
    if (!ok) throw e_->erroDe(db.lastError());
}

bool BackendSqlServer::emTransacao() const
{
    return e_->emTransacao && aberto();
}

namespace {

// An application lock owned by the session: the server lets it go when the connection ends, also
// when the process dies.
class TravaAplicacao : public TravaBanco {
public:
    TravaAplicacao(QString nomeConexao, QString recurso)
        : nomeConexao_(std::move(nomeConexao)), recurso_(std::move(recurso))
    {
    }
    ~TravaAplicacao() override
    {
        QSqlDatabase db = QSqlDatabase::database(nomeConexao_, false);
        if (!db.isOpen()) return;
        QSqlQuery q(db);
        q.exec(SqlLiberaTrava(recurso_));
    }
    TravaAplicacao(const TravaAplicacao&) = delete;
    TravaAplicacao& operator=(const TravaAplicacao&) = delete;

private:
    QString nomeConexao_, recurso_;
};

} // namespace

std::unique_ptr<TravaBanco> BackendSqlServer::trava(const QString& recurso)
{
    VerificaNomeTrava(recurso);
    const std::unique_ptr<Cursor> c = consulta(SqlObtemTrava(recurso), 0);
    QList<QVariant> linha;
    // sp_getapplock: 0 or 1 granted, -1 time-out (another session holds it), below that an error.
    const int resultado = c && c->proxima(linha) && !linha.isEmpty() ? linha.front().toInt() : -999;
    if (resultado == -1) return nullptr;
    if (resultado < 0)
        throw ErroBanco(QStringLiteral("sp_getapplock recusou a trava %1 (%2).").arg(recurso).arg(resultado));
    return std::make_unique<TravaAplicacao>(e_->nomeConexao, recurso);
}

} // namespace pdv
