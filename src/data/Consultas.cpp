/*
 * Runs the program's SQL on the single connection held by BaseDados. Queries land in a data set
 * (tQry1 by default), while commands and stored procedures go straight to the backend, and
 * transaction calls pass through to it. Each database call takes the backend from dbConnect at the
 * moment of use, so it raises ErroBanco while the connection is closed. Queries are normalised by
 * preparaSql before they open. A failing query is written to sql.err and shown with its secrets
 * masked before the error goes on.
 */
#include "data/Consultas.h"

#include "config/ArquivosPrivados.h"
#include "config/Globais.h"
#include "config/Mensagens.h"
#include "config/tConfig.h"
#include "config/tUtil.h"
#include "core/Excecoes.h"
#include "data/BaseDados.h"
#include "data/sql/SqlTexto.h"

#include <exception>
#include <utility>

namespace pdv {

namespace {

// Command time-out in seconds, applied to every query, command and procedure here whatever the
// callers pass.
constexpr int TempoLimite = 600;

// Only plain spaces are collapsed, and before the WHERE AND search, so "WHERE   AND x" first
// becomes "WHERE AND x"; removing the three characters from offset 6 then leaves "WHERE  x" with
// two blanks, and only the first occurrence is changed.
QString preparaSql(QString s)
{
    s = s.trimmed();
    if (s.contains(QStringLiteral("  "))) {
        // One pass over the text: the models' statements run to thousands of characters.
        QString junto(s.size(), Qt::Uninitialized);
        QChar* fim = junto.data();
        for (const QChar c : std::as_const(s))
            if (c != u' ' || fim == junto.constData() || fim[-1] != u' ') *fim++ = c;
        junto.truncate(fim - junto.constData());
        s = std::move(junto);
    }
    // Searched in the text itself: an upper-cased copy can be longer ("ß" becomes "SS").
    const qsizetype onde = s.indexOf(QStringLiteral("WHERE AND"), 0, Qt::CaseInsensitive);
    if (onde >= 0) s.remove(onde + 6, 3);
    return s;
}

bool depurando()
{
    // Statements are echoed to the user only in debug mode and only for user code 1.
    return Depuracao && CodUsuario == 1;
}

// Only for the technician's diagnosis: a statement that cannot be written there is no new error.
void gravaSqlErr(const QString& sql)
{
    try {
        GravaArquivoPrivado(ArquivoSqlErr(), (MascaraSegredos(sql) + u'\n').toUtf8());
    } catch (const ErroPdv&) {
    }
}

Backend& backend()
{
    return BaseDados::Instancia().dbConnect.backend();
}

} // namespace

QString ArquivoSqlErr()
{
    return PastaTempSistemaPrivada() + QStringLiteral("sql.err");
}

int AbreSql(const QString& sql, DataSet* consulta, int)
{
    const QString s = preparaSql(sql);
    BaseDados& base = BaseDados::Instancia();
    // A null target means the shared tQry1, so a later AbreSql without a data set replaces its
    // rows.
    DataSet& q = consulta ? *consulta : base.tQry1;
    // Closed first so the previous rows and cursor go before the new statement is bound to the
    // shared connection.
    q.fecha();
    q.conexao = &base.dbConnect;
    q.sql = s;
    try {
        if (depurando()) Mensagem(MascaraSegredos(s));
        q.tempoLimiteS = TempoLimite;
        q.abre();
        q.primeiro();
        // The count of rows fetched so far, which is the whole result only when the data set
        // fetches without a packet limit.
        return q.numeroLinhas();
    } catch (const ErroPdv&) {
        gravaSqlErr(s);
        Mensagem(QStringLiteral("Falha ao validar a seguinte instrução SQL: \n\n") + MascaraSegredos(s));
        throw;
    }
}

int ExecSql(const QString& sql, bool levantaErro)
{
    if (depurando()) Mensagem(MascaraSegredos(sql));
    try {
        // The text goes to the backend as given, without preparaSql's blank collapsing.
        return backend().executa(sql, TempoLimite);
    } catch (const ErroBanco& e) {
        const QString texto =
            QStringLiteral("Instrução SQL - ") + e.texto() + QStringLiteral("\n--\n") + MascaraSegredos(sql);
        if (levantaErro) throw ErroBanco(texto);
        return -1;
    }
}

QString FlagDb(const QString& nome, const QString& valor)
{
    BaseDados& base = BaseDados::Instancia();
    // Reading: tStoredProc is closed before the result is checked, so a procedure with no result
    // set leaves it closed.
    if (EhSentinela(valor)) {
        auto r = base.dbConnect.backend().procedimento(QStringLiteral("usp_rflagdb"), {nome}, TempoLimite);
        base.tStoredProc.fecha();
        if (!r.linhas) return {};
        base.tStoredProc.abre(std::move(r.linhas));
        // An empty result set, for a flag never written, gives the empty text.
        return base.tStoredProc.vazio() ? QString()
                                        : base.tStoredProc.campo(QStringLiteral("VALOR")).texto().trimmed();
    }
    // Writing: the procedure's result set and return value are discarded.
    base.dbConnect.backend().procedimento(QStringLiteral("usp_wflagdb"), {nome, valor}, TempoLimite);
    return {};
}

// The name is trimmed and upper-cased, so " nf " and "NF" draw from the same sequence.
int PegaNumero(const QString& nome)
{
    // The second argument stands for the procedure's output parameter; its return value is the number.
    return backend()
        .procedimento(QStringLiteral("usp_PegaNumero"), {nome.trimmed().toUpper(), QVariant()}, TempoLimite)
        .retorno;
}

void IniciaTransacao()
{
    // When a transaction is already open nothing new begins, and the later commit or rollback acts
    // on that open transaction.
    if (!backend().emTransacao()) backend().iniciaTransacao();
}

void ConfirmaTransacao()
{
    backend().confirmaTransacao();
}

void DesfazTransacao(bool avisa)
{
    backend().desfazTransacao();
    if (avisa) Mensagem(QStringLiteral("Falha no processamento da transação atual."));
}

// The count of exceptions in flight at construction lets the destructor tell a normal scope exit
// from unwinding caused by a new error.
Transacao::Transacao(Aviso aviso) : aviso_(aviso), errosAntes_(std::uncaught_exceptions())
{
    IniciaTransacao();
}

Transacao::~Transacao() noexcept(false)
{
    if (!aberta_) return;
    if (std::uncaught_exceptions() == errosAntes_) {
        // Left early, without an error: nothing was asked to stay.
        backend().desfazTransacao();
        return;
    }
    // Unwinding an error: any failure of the rollback or its message is dropped so the original
    // error keeps propagating; on the branch above a rollback failure does propagate, which
    // noexcept(false) allows.
    try {
        DesfazTransacao(aviso_ == Aviso::Avisa);
    } catch (...) {
    }
}

void Transacao::confirma()
{
    ConfirmaTransacao();
    // Cleared only after the commit returns, so a commit that throws leaves the scope to roll
    // back.
    aberta_ = false;
}

std::unique_ptr<TravaBanco> TravaExclusiva(const QString& recurso)
{
    return backend().trava(recurso);
}

void SincronizaRelogio()
{
    DataSet consulta;
    // AbreSql ignores the 60; a local data set is used so tQry1 keeps its rows.
    AbreSql(QStringLiteral("SELECT getdate()"), &consulta, 60);
    // No row leaves both the clock and DataSistema unchanged.
    if (consulta.vazio() || consulta.campos().empty()) return;
    const QDateTime servidor = consulta.campos().front()->dataHora();
    const bool ajustou = tUtil::AjustaRelogio(servidor);
    // DataSistema follows the server only when the clock was actually adjusted; otherwise it takes
    // the local date.
    DataSistema = ajustou ? servidor.date() : QDate::currentDate();
}

void FechaDatasets()
{
    BaseDados::Instancia().FechaDatasets();
}

QString OrigemEstoque()
{
    // The surrounding blanks let the text be spliced straight into a statement; the function form
    // takes the global IdEstabelecimento.
    if (tConfig::Booleano(u"CompraCustoPorFilial"))
        return QStringLiteral("function_estoque_auxiliar(") + QString::number(IdEstabelecimento) + u')';
    return QStringLiteral(" estoque ");
}

QString JuncaoEstoque(int codigoFilial)
{
    if (!tConfig::Booleano(u"CompraCustoPorFilial")) return {};
    return QStringLiteral(" LEFT JOIN estoque_aux estoque_aux ON estoque_aux.codigo = estoque.codigo  AND "
                          "estoque_aux.codfil = ") +
           QString::number(codigoFilial) + u' ';
}

} // namespace pdv
