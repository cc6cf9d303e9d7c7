/*
 * Opens an SQLite file through Qt's QSQLITE driver, takes its raw sqlite3 handle and prepares it:
 * session functions, busy handler, WAL, catalogue tables and the sysobjects view. T-SQL batches
 * and procedures then run through an Interpretador built per call over the shared connection
 * state. Each batch goes through emLote, which on failure drops the catalogue memo and undoes a
 * transaction the batch itself opened; the translation of a single plain query is memoized by its
 * exact text. abre must succeed before the other calls, as exigeAberto enforces. trava is
 * separate: it holds an flock on a file beside the database.
 */
#include "data/embutido/BackendEmbutido.h"

#include "data/embutido/ConexaoEmbutida.h"
#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/procedural/Interpretador.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tradutor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

// Waits for another process's lock in short steps, so that two stations taking numbers one after
// the other do not sleep whole milliseconds at every turn.
int esperaBloqueio(void* inicio, int tentativas)
{
    // Registered as SQLite's busy handler with the connection's timer as user data. SQLite passes
    // how many times it has already called the handler for this wait, so 0 marks a new wait and
    // restarts the timer.
    auto* relogio = static_cast<QElapsedTimer*>(inicio);
    if (tentativas == 0) relogio->start();
    // Returning 0 makes SQLite give up and report the database as busy once EsperaBloqueioMs
    // milliseconds have passed.
    if (relogio->elapsed() > BackendEmbutido::EsperaBloqueioMs) return 0;
    // The sleep is in microseconds: 20 for the first 20 calls, 200 up to call 199, then 1000. For
    // example the first 20 retries cost about 0.4 ms and the next 180 about 36 ms before each step
    // reaches a whole millisecond.
    QThread::usleep(tentativas < 20 ? 20 : (tentativas < 200 ? 200 : 1000));
    return 1;
}

// flock on a file beside the database: every process that opens the database sees it, and the
// system lets it go when the process dies.
class TravaArquivo : public TravaBanco {
public:
    // Owns a descriptor that already holds LOCK_EX; the destructor unlocks and closes it, so the
    // lock lasts exactly as long as this object.
    explicit TravaArquivo(int descritor) : descritor_(descritor) {}
    ~TravaArquivo() override
    {
        ::flock(descritor_, LOCK_UN);
        ::close(descritor_);
    }
    // Copies are refused because two owners would unlock and close the same descriptor.
    TravaArquivo(const TravaArquivo&) = delete;
    TravaArquivo& operator=(const TravaArquivo&) = delete;

private:
    int descritor_;
};

} // namespace

// The connection state plus the cache of procedural code, shared by every Interpretador this
// backend makes.
struct BackendEmbutido::Estado : embutido::ConexaoEmbutida {
    embutido::CacheProcedural procedural;
};

// Only stores the path and the open mode; nothing touches the file until abre.
BackendEmbutido::BackendEmbutido(QString arquivo, ArquivoBase abertura) : e_(std::make_unique<Estado>())
{
    e_->arquivo = std::move(arquivo);
    e_->abertura = abertura;
}

BackendEmbutido::~BackendEmbutido()
{
    // Closing first finalizes the statements and closes the QSqlDatabase, so removeDatabase drops
    // a closed connection.
    fecha();
    QSqlDatabase::removeDatabase(e_->nomeConexao);
}

void BackendEmbutido::DefineRastreio(Rastreio r)
{
    embutido::RastreioGlobal() = std::move(r);
}

void BackendEmbutido::DefineRelogio(std::function<QDateTime()> r)
{
    embutido::DefineRelogio(std::move(r));
}

void BackendEmbutido::abre()
{
    // Reuses the named Qt connection registered by an earlier abre, without opening it yet;
    // otherwise registers a new QSQLITE connection under that name.
    QSqlDatabase db = QSqlDatabase::contains(e_->nomeConexao)
                          ? QSqlDatabase::database(e_->nomeConexao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), e_->nomeConexao);
    // An empty name or ":memory:" is a database in memory and is opened by that name as it stands.
    const bool emArquivo = !e_->arquivo.isEmpty() && e_->arquivo != u":memory:";
    if (emArquivo && e_->abertura == ArquivoBase::CriaSeFaltar) {
        // The database holds the users' rights texts: a new one is created for this user only, and
        // SQLite gives its journal files the same mode.
        const int novo = ::open(QFile::encodeName(e_->arquivo).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // O_EXCL makes the call fail when the file already exists, and that failure is ignored so
        // the existing file is used. Either way SQLite then opens the plain name and may create
        // it.
        if (novo >= 0) ::close(novo);
        db.setConnectOptions({});
        db.setDatabaseName(e_->arquivo);
    } else if (emArquivo) {
        // Without CriaSeFaltar a missing file is an error naming its absolute path, not a new
        // empty database.
        if (!QFileInfo::exists(e_->arquivo))
            throw ErroBanco(QStringLiteral("A base de dados %1 não existe. Confira o caminho em Data Source "
                                           "no parâmetro DATABASE.")
                                .arg(QFileInfo(e_->arquivo).absoluteFilePath()));
        // Read-write without create, also if the file goes between the check and the open.
        QUrl endereco = QUrl::fromLocalFile(QFileInfo(e_->arquivo).absoluteFilePath());
        // mode=rw in a file: URI makes SQLite open read-write and refuse to create the file. The
        // driver reads the name as a URI only with QSQLITE_OPEN_URI.
        endereco.setQuery(QStringLiteral("mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(endereco.toString(QUrl::FullyEncoded));
    } else {
        db.setDatabaseName(e_->arquivo);
    }
    if (!db.open())
        throw ErroBanco(db.lastError().databaseText().isEmpty() ? db.lastError().text()
                                                                : db.lastError().databaseText());
    // The driver's handle comes as a QVariant. Only when its type name is exactly "sqlite3*" is
    // its content read as the raw pointer the rest of the backend uses.
    const QVariant h = db.driver()->handle();
    sqlite3* bruto = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0
                         ? *static_cast<sqlite3* const*>(h.constData())
                         : nullptr;
    // From here a failure undoes the partial setup: statements prepared so far are finalized,
    // bruto is cleared so aberto() is false, and the Qt connection is closed before the error goes
    // on.
    try {
        if (!bruto)
            throw ErroBanco(QStringLiteral("O driver do SQLite não forneceu a conexão com a base embutida."));
        embutido::RegistraFuncoes(bruto);
        e_->bruto = bruto;
        // PDV_FUNCAO calls reach the database's scalar functions through this callback,
        // interpreted from their T-SQL text.
        e_->funcaoDoUsuario = [this](const QString& nome, const QVariantList& valores) {
            return interpretador().funcao(nome, valores);
        };
        e_->registraFuncoesDaSessao();
        // The timer handed here is the one esperaBloqueio restarts at each new wait.
        sqlite3_busy_handler(bruto, esperaBloqueio, &e_->esperaBloqueio);
        e_->executa(QStringLiteral("PRAGMA journal_mode = WAL"));
        // With WAL, NORMAL keeps the file consistent and spares a disk flush per commit.
        e_->executa(QStringLiteral("PRAGMA synchronous = NORMAL"));
        // Usually finds the catalogue there and only reads: no write lock to wait for.
        e_->atomico(
            [&] {
                for (const QString& s : tsql::Esquema::criaCatalogo()) e_->executa(s);
                return 0;
            },
            false);
        e_->atualizaVisaoSysobjects();
    } catch (...) {
        e_->esqueceInstrucoes();
        e_->bruto = nullptr;
        db.close();
        throw;
    }
}

void BackendEmbutido::fecha()
{
    // Statements are finalized before the database closes. The transaction count goes back to 0
    // because closing ends any open transaction.
    e_->esqueceInstrucoes();
    e_->temporarias.clear();
    if (QSqlDatabase::contains(e_->nomeConexao)) e_->db().close();
    e_->bruto = nullptr;
    e_->transacoes = 0;
}

bool BackendEmbutido::aberto() const
{
    return e_->bruto != nullptr;
}

void BackendEmbutido::exigeAberto() const
{
    if (!aberto()) throw ErroBanco(QStringLiteral("A base de dados embutida não está aberta."));
}

embutido::Interpretador BackendEmbutido::interpretador()
{
    // Builds a new Interpretador for each call, over the shared connection state and procedural
    // cache. The callback is nativo, which answers sp_columns, sp_helptext and sp_helpindex and
    // returns nullopt for any other name.
    return embutido::Interpretador(
        *e_, e_->procedural,
        [this](const QString& nome, const QList<QVariant>& valores) { return nativo(nome, valores); });
}

template <typename F> void BackendEmbutido::emLote(F&& corpo)
{
    // The count before the batch tells whether a transaction now open was opened by the batch
    // itself or by the caller. A transaction the caller opened is left as it is.
    const int transacoesAntes = e_->transacoes;
    try {
        corpo();
    } catch (...) {
        e_->sujaMemoria(); // a failed batch may have changed the catalogue half-way
        // Clearing the caught errors makes ERROR_MESSAGE() and its kin return NULL again after a
        // batch that failed inside a CATCH.
        e_->errosCapturados.clear();
        // A transaction the batch opened goes with it: left open, every later command would seem to
        // succeed and be lost when the program ends.
        if (transacoesAntes == 0 && e_->transacoes > 0) {
            // A failure while rolling back is swallowed so that the batch's own error is the one
            // rethrown.
            try {
                e_->desfazTudo();
            } catch (const std::exception&) {
            }
        }
        throw;
    }
}

void BackendEmbutido::executaLote(const QString& sql, embutido::Execucao& ex)
{
    exigeAberto();
    VerificaTextoCodificavel(sql);
    // validaMemoria runs before the lookup, so a memoized translation is dropped after another
    // connection's commit or after a catalogue change by this one.
    e_->validaMemoria();
    // The memo is keyed by the exact batch text. A hit runs the stored translation directly and
    // skips separation and interpretation.
    if (const auto feita = e_->memoria.consultas.constFind(sql); feita != e_->memoria.consultas.cend()) {
        ex.linhas = e_->consulta(*feita);
        return;
    }
    const std::vector<tsql::Instrucao> instrucoes = tsql::Tradutor::separa(sql);
    emLote([&] {
        interpretador().lote(instrucoes, ex);
        // Errors held back until the end of the batch are rethrown inside emLote, so the rollback
        // of a transaction the batch opened applies to them too.
        if (ex.erroAdiado) std::rethrow_exception(ex.erroAdiado);
        // One plain query: its translation serves the same batch again.
        const bool simples =
            instrucoes.size() == 1 && instrucoes.front().forma == tsql::FormaInstrucao::Simples &&
            !instrucoes.front().tokens.empty() && !instrucoes.front().tokens.front().ehPalavra(u"EXEC") &&
            !instrucoes.front().tokens.front().ehPalavra(u"EXECUTE");
        // A procedure call by EXEC or EXECUTE, like anything other than one simple statement, is
        // never memoized and is interpreted again each time.
        if (simples && !ex.consultaSimples.isEmpty()) e_->memoria.consultas.insert(sql, ex.consultaSimples);
    });
}

// The time limit is not used here. consulta, executa and lote differ only in which parts of the
// Execucao they return.
std::unique_ptr<Cursor> BackendEmbutido::consulta(const QString& sql, int)
{
    embutido::Execucao ex;
    executaLote(sql, ex);
    return std::move(ex.linhas);
}

int BackendEmbutido::executa(const QString& sql, int)
{
    embutido::Execucao ex;
    executaLote(sql, ex);
    return ex.afetadas;
}

ResultadoLote BackendEmbutido::lote(const QString& sql, int)
{
    embutido::Execucao ex;
    executaLote(sql, ex);
    return {std::move(ex.linhas), ex.afetadas};
}

ResultadoProcedimento BackendEmbutido::procedimento(const QString& nome, const QList<QVariant>& parametros,
                                                    int)
{
    exigeAberto();
    VerificaTextoCodificavel(nome);
    // Besides the name, only string parameters are checked for encodable text.
    for (const QVariant& p : parametros)
        if (p.typeId() == QMetaType::QString) VerificaTextoCodificavel(p.toString());
    embutido::Execucao ex;
    ResultadoProcedimento r;
    emLote([&] {
        r.retorno = interpretador().chama(nome, parametros, ex);
        if (ex.erroAdiado) std::rethrow_exception(ex.erroAdiado);
    });
    r.linhas = std::move(ex.linhas);
    return r;
}

ResultadoProcedimento BackendEmbutido::textoDoObjeto(const QString& nome)
{
    QString n = nome.trimmed();
    // Keeps the part after the last dot and drops the brackets, so "dbo.[Venda]" gives "Venda". A
    // name without a dot is kept whole, because lastIndexOf gives -1 and the cut starts at 0.
    n = n.mid(n.lastIndexOf(u'.') + 1).remove(u'[').remove(u']');
    const auto o = e_->catalogo().objeto(n);
    // An unknown object fails with SQL Server's invalid-object message. An object without text
    // fails with SQL Server's own message for that case.
    if (!o) tsql::FalhaSqlServer(tsql::MensagemSqlServer::ObjetoInvalidoNaBase, n, e_->nomeBanco());
    if (o->texto.isEmpty()) tsql::FalhaSqlServer(tsql::MensagemSqlServer::ObjetoSemTexto, o->nome);
    // WITH ENCRYPTION hides the text, as on SQL Server; the embedded database keeps it to run it.
    if (embutido::TextoCriptografado(o->texto))
        tsql::FalhaSqlServer(tsql::MensagemSqlServer::TextoCriptografado, o->nome);
    std::vector<QList<QVariant>> linhas;
    // Splits the text into rows that keep their newline. For two lines, the first row ends with
    // its newline and the second runs to the end; a text ending in a newline yields no empty last
    // row.
    for (qsizetype de = 0; de < o->texto.size();) {
        qsizetype fim = o->texto.indexOf(u'\n', de);
        fim = fim < 0 ? o->texto.size() : fim + 1;
        linhas.push_back({o->texto.mid(de, fim - de)});
        de = fim;
    }
    return ResultadoProcedimento{
        std::make_unique<CursorMemoria>(
            QList<DescricaoColuna>{{QStringLiteral("Text"), QMetaType::QString, 255}}, std::move(linhas)),
        0};
}

std::optional<ResultadoProcedimento> BackendEmbutido::nativo(const QString& nome, const QList<QVariant>& p)
{
    const auto objeto = [&](const QString& parametro) {
        // The first parameter names the object. With no parameters the call fails with SQL
        // Server's missing-parameter message, naming the procedure and the parameter.
        if (p.isEmpty())
            tsql::FalhaSqlServer(tsql::MensagemSqlServer::ParametroNaoInformado, nome, parametro);
        return p.first().toString();
    };
    // Procedure names are compared without regard to case.
    if (nome.compare(u"sp_columns", Qt::CaseInsensitive) == 0)
        return ResultadoProcedimento{e_->catalogo().spColumns(objeto(QStringLiteral("@table_name"))), 0};
    if (nome.compare(u"sp_helptext", Qt::CaseInsensitive) == 0)
        return textoDoObjeto(objeto(QStringLiteral("@objname")));
    if (nome.compare(u"sp_helpindex", Qt::CaseInsensitive) == 0)
        return ResultadoProcedimento{e_->catalogo().spHelpIndex(objeto(QStringLiteral("@objname"))), 0};
    return std::nullopt;
}

void BackendEmbutido::iniciaTransacao()
{
    exigeAberto();
    e_->controla(tsql::ControleTransacao::Inicia);
}

void BackendEmbutido::confirmaTransacao()
{
    exigeAberto();
    e_->controla(tsql::ControleTransacao::Confirma);
}

void BackendEmbutido::desfazTransacao()
{
    exigeAberto();
    e_->controla(tsql::ControleTransacao::Desfaz);
}

bool BackendEmbutido::emTransacao() const
{
    return e_->transacoes > 0;
}

std::unique_ptr<TravaBanco> BackendEmbutido::trava(const QString& recurso)
{
    VerificaNomeTrava(recurso);
    // No other process can open a database held in memory.
    if (e_->arquivo.isEmpty() || e_->arquivo == u":memory:") return std::make_unique<TravaBanco>();
    // Each resource has its own lock file next to the database, so "base.db" with the resource
    // "numero" gives "base.db.numero.lock". O_NOFOLLOW refuses a symbolic link at that path.
    const QString caminho = e_->arquivo + u'.' + recurso + QStringLiteral(".lock");
    const int descritor =
        ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descritor < 0)
        throw ErroBanco(QStringLiteral("Não foi possível abrir o arquivo de trava %1: %2.")
                            .arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
    // LOCK_NB returns at once. When another process holds the lock the result is null instead of a
    // wait; any other failure throws with the system's message.
    if (::flock(descritor, LOCK_EX | LOCK_NB) != 0) {
        const int erro = errno;
        ::close(descritor);
        if (erro == EWOULDBLOCK) return nullptr;
        throw ErroBanco(QStringLiteral("Não foi possível travar o arquivo %1: %2.")
                            .arg(caminho, QString::fromLocal8Bit(std::strerror(erro))));
    }
    return std::make_unique<TravaArquivo>(descritor);
}

} // namespace pdv
