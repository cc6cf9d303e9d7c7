#include "data/embutido/BackendEmbutido.h"

#include "data/embutido/CatalogoEmbutido.h"
#include "data/embutido/CursorSqlite.h"
#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/tsql/ChaveEstrangeira.h"
#include "data/embutido/tsql/ChaveRepetida.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Tradutor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdv {

namespace {

BackendEmbutido::Rastreio& rastreio()
{
    static BackendEmbutido::Rastreio r;
    return r;
}

ErroBanco erroDe(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return ErroBanco(texto);
}

// A refusal that, with XACT_ABORT OFF, ends only the statement on SQL Server: a constraint, a
// duplicate key, a text too long. The batch goes on and reports it at its end.
class ErroDeInstrucao : public ErroBanco {
public:
    using ErroBanco::ErroBanco;
};

bool terminaSoAInstrucao(const QString& texto)
{
    for (QStringView restricao : {u"CHECK constraint failed: ", u"NOT NULL constraint failed: ",
                                  u"UNIQUE constraint failed: ", u"FOREIGN KEY constraint failed"})
        if (texto.startsWith(restricao)) return true;
    return texto == tsql::TextoSqlServer(tsql::MensagemSqlServer::DadoTruncado);
}

// SQLite's refusal of a value that SQL Server refuses too, in SQL Server's words: the program and
// its users see the same message on both databases.
QString textoDoComando(const QString& texto, const QString& sql, const QString& banco,
                       const tsql::Catalogo& catalogo)
{
    const QString verificacao = QStringLiteral("CHECK constraint failed: ");
    if (texto.startsWith(verificacao + tsql::Esquema::VerificacaoTamanho))
        return tsql::TextoSqlServer(tsql::MensagemSqlServer::DadoTruncado);
    if (texto.startsWith(verificacao + tsql::Esquema::VerificacaoPrecisao))
        return tsql::TextoSqlServer(tsql::MensagemSqlServer::EstouroAritmetico);
    if (const QString chave = tsql::ErroDaChaveEstrangeira(texto, banco); !chave.isEmpty()) return chave;
    if (const QString chave = tsql::ErroDaChaveRepetida(texto, catalogo); !chave.isEmpty()) return chave;
    static const QRegularExpression nulo(QStringLiteral(R"(^NOT NULL constraint failed: ([^.]+)\.(\S+))"));
    if (const auto m = nulo.match(texto); m.hasMatch()) {
        const bool atualiza = sql.trimmed().startsWith(u"UPDATE", Qt::CaseInsensitive);
        return tsql::TextoSqlServer(tsql::MensagemSqlServer::NuloNaoPermitido, m.captured(2), banco,
                                    m.captured(1), atualiza ? u"UPDATE" : u"INSERT");
    }
    return texto;
}

[[noreturn]] void falhaDoComando(const QString& texto, const QString& sql, const QSqlDatabase& db,
                                 const QString& banco)
{
    const QString sqlServer = textoDoComando(texto, sql, banco, embutido::CatalogoEmbutido(db, banco));
    if (terminaSoAInstrucao(texto) || sqlServer != texto) throw ErroDeInstrucao(sqlServer);
    throw ErroBanco(sqlServer);
}

[[noreturn]] void falhaDoComando(const QSqlError& erro, const QString& sql, const QSqlDatabase& db,
                                 const QString& banco)
{
    if (erro.databaseText().isEmpty()) throw erroDe(erro);
    falhaDoComando(erro.databaseText(), sql, db, banco);
}

// Waits for another process's lock in short steps, so that two stations taking numbers one after
// the other do not sleep whole milliseconds at every turn.
int esperaBloqueio(void* inicio, int tentativas)
{
    auto* relogio = static_cast<QElapsedTimer*>(inicio);
    if (tentativas == 0) relogio->start();
    if (relogio->elapsed() > BackendEmbutido::EsperaBloqueioMs) return 0;
    QThread::usleep(tentativas < 20 ? 20 : (tentativas < 200 ? 200 : 1000));
    return 1;
}

// The program's type (and text size) of a declared column type; screens read the same few types
// over and over, so each text is read once.
DescricaoColuna tipoDeclarado(const char* declarado)
{
    thread_local QHash<QByteArray, DescricaoColuna> lidos;
    const QByteArray chave(declarado);
    if (const auto it = lidos.constFind(chave); it != lidos.cend()) return *it;
    DescricaoColuna c{QString(), QMetaType::QString, 0};
    const QString d = QString::fromUtf8(declarado);
    c.tipo = tsql::TipoQtDoTipo(d);
    if (c.tipo == QMetaType::QString) {
        try {
            const auto t = tsql::TipoDeclarado::le(d);
            c.tamanho = t.precisao > 0 && t.precisao < 100000 ? t.precisao : 0;
        } catch (const ErroBanco&) {
        }
    }
    lidos.insert(chave, c);
    return c;
}

// Types the columns of a query stepped once from their declared types (or, for expressions, from
// the first row); the cursor then converts each value to the program's type.
std::unique_ptr<Cursor> cursorDe(sqlite3_stmt* st)
{
    QList<DescricaoColuna> colunas;
    const bool temLinha = sqlite3_data_count(st) > 0;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        DescricaoColuna c{QString(), QMetaType::QString, 0};
        if (const char* declarado = sqlite3_column_decltype(st, i)) {
            c = tipoDeclarado(declarado);
        } else if (temLinha) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                c.tipo = QMetaType::LongLong;
                break;
            case SQLITE_FLOAT:
                c.tipo = QMetaType::Double;
                break;
            case SQLITE_BLOB:
                c.tipo = QMetaType::QByteArray;
                break;
            case SQLITE_TEXT: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                if (p && embutido::DataDeTexto(QString::fromUtf8(p)).isValid()) c.tipo = QMetaType::QDateTime;
                break;
            }
            default:
                break;
            }
        }
        c.nome = QString::fromUtf8(sqlite3_column_name(st, i));
        colunas.append(c);
    }
    return std::make_unique<CursorSqlite>(st, std::move(colunas));
}

std::unique_ptr<Cursor> emMemoria(std::unique_ptr<Cursor> c)
{
    std::vector<QList<QVariant>> linhas;
    QList<QVariant> linha;
    while (c->proxima(linha)) linhas.push_back(linha);
    return std::make_unique<CursorMemoria>(c->colunas(), std::move(linhas));
}

// flock on a file beside the database: every process that opens the database sees it, and the
// system lets it go when the process dies.
class TravaArquivo : public TravaBanco {
public:
    explicit TravaArquivo(int descritor) : descritor_(descritor) {}
    ~TravaArquivo() override
    {
        ::flock(descritor_, LOCK_UN);
        ::close(descritor_);
    }
    TravaArquivo(const TravaArquivo&) = delete;
    TravaArquivo& operator=(const TravaArquivo&) = delete;

private:
    int descritor_;
};

} // namespace

namespace {
// The catalogue as the translator sees it, answered from memory while the file is unchanged.
class CatalogoMemorizado : public tsql::Catalogo {
public:
    template <class Memoria>
    CatalogoMemorizado(const embutido::CatalogoEmbutido& base, Memoria& m)
        : base_(base), tabelas_(m.tabelas), objetos_(m.objetos)
    {
    }
    std::optional<tsql::TabelaNoBanco> tabela(const QString& nome) const override
    {
        const QString chave = nome.toUpper();
        auto it = tabelas_.constFind(chave);
        if (it == tabelas_.constEnd()) it = tabelas_.insert(chave, base_.tabela(nome));
        return *it;
    }
    std::optional<tsql::ObjetoNoBanco> objeto(const QString& nome) const override
    {
        const QString chave = nome.toUpper();
        auto it = objetos_.constFind(chave);
        if (it == objetos_.constEnd()) it = objetos_.insert(chave, base_.objeto(nome));
        return *it;
    }

private:
    const embutido::CatalogoEmbutido& base_;
    QHash<QString, std::optional<tsql::TabelaNoBanco>>& tabelas_;
    QHash<QString, std::optional<tsql::ObjetoNoBanco>>& objetos_;
};
} // namespace

struct BackendEmbutido::Estado {
    QString arquivo;
    ArquivoBase abertura = ArquivoBase::Existente;
    QString nomeConexao = QStringLiteral("embutido-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // SQL Server's @@TRANCOUNT: BEGIN TRAN (or IniciaTransacao) adds one, COMMIT takes one and
    // commits at zero, ROLLBACK undoes everything.
    int transacoes = 0;
    qint64 linhasAfetadas = 0;              // @@ROWCOUNT of the last INSERT, UPDATE or DELETE
    std::optional<qint64> ultimaIdentidade; // @@IDENTITY and SCOPE_IDENTITY()
    QString identidadeExplicita;            // the table with IDENTITY_INSERT ON, one at most
    QElapsedTimer esperaBloqueio;
    sqlite3* bruto = nullptr;

    // What the translator asked of the catalogue, kept while nothing in the file changed: reading
    // it costs several statements per table, and most batches name the same tables again.
    struct Memoria {
        std::int64_t mudancas = -1; // this connection's changes
        int versaoDados = -1;       // other connections' commits
        QHash<QString, std::optional<tsql::TabelaNoBanco>> tabelas;
        QHash<QString, std::optional<tsql::ObjetoNoBanco>> objetos;
        // Batches that were one plain query, and the SQLite query they became: screens run the
        // same few queries over and over, and their translation depends only on the catalogue.
        QHash<QString, QString> consultas;
    } memoria;

    // Other connections' changes are seen through the data version as of this connection's last
    // statement: a schema another station changed meanwhile is read again by the next batch.
    void validaMemoria()
    {
        int versaoDados = 0;
        sqlite3_file_control(bruto, "main", SQLITE_FCNTL_DATA_VERSION, &versaoDados);
        const std::int64_t mudancas = sqlite3_total_changes64(bruto);
        if (mudancas != memoria.mudancas || versaoDados != memoria.versaoDados) {
            memoria.tabelas.clear();
            memoria.objetos.clear();
            memoria.consultas.clear();
        }
        memoria.mudancas = mudancas;
        memoria.versaoDados = versaoDados;
    }
    void sujaMemoria() { memoria.mudancas = -1; }

    // A file made by an older version of this program has an older sysobjects view.
    void atualizaVisaoSysobjects();

    void controla(tsql::ControleTransacao controle);
    // Rolls back whatever is open, however it was opened.
    void desfazTudo();

    QSqlDatabase db() const { return QSqlDatabase::database(nomeConexao, false); }

    QSqlQuery executa(const QString& sql, const QVariantList& valores = {}) const
    {
        if (rastreio()) rastreio()(sql, valores);
        QSqlQuery q(db());
        q.setForwardOnly(true);
        if (valores.isEmpty()) {
            if (!q.exec(sql)) falhaDoComando(q.lastError(), sql, db(), nomeBanco());
            return q;
        }
        if (!q.prepare(sql)) throw erroDe(q.lastError());
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) falhaDoComando(q.lastError(), sql, db(), nomeBanco());
        return q;
    }

    // Runs a query on the connection itself and gives its rows. Prepared here rather than through
    // the Qt driver: SQLite prepares a statement again when another connection changed the schema,
    // and only the statement itself then knows how many columns it has.
    std::unique_ptr<Cursor> consulta(const QString& sql, const QVariantList& valores = {})
    {
        if (rastreio()) rastreio()(sql, valores);
        const QByteArray texto = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(bruto, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK ||
            !st) {
            sqlite3_finalize(st);
            falhaDoComando(QString::fromUtf8(sqlite3_errmsg(bruto)), sql, db(), nomeBanco());
        }
        for (int i = 0; i < valores.size(); ++i) {
            const QByteArray v = valores.at(i).toString().toUtf8();
            if (valores.at(i).isNull())
                sqlite3_bind_null(st, i + 1);
            else
                sqlite3_bind_text(st, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        const int r = sqlite3_step(st);
        if (r != SQLITE_ROW && r != SQLITE_DONE) {
            const QString erro = QString::fromUtf8(sqlite3_errmsg(bruto));
            sqlite3_finalize(st);
            falhaDoComando(erro, sql, db(), nomeBanco());
        }
        return cursorDe(st);
    }

    // Replaces a table's CREATE text when the rows stored under the old one are just as valid under
    // the new one, the way SQLite documents for such changes: no row moves. The schema version goes
    // up so that every connection reads the new text.
    void redefineTabela(const QString& tabela, const QString& definicao)
    {
        const QStringList antes = colunasNoArquivo(tabela);
        QSqlQuery versao = executa(QStringLiteral("PRAGMA schema_version"));
        const int atual = versao.next() ? versao.value(0).toInt() : 0;
        versao.finish();
        executa(QStringLiteral("PRAGMA writable_schema = ON"));
        try {
            executa(QStringLiteral(
                        "UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                    {definicao, tabela});
            executa(QStringLiteral("PRAGMA schema_version = %1").arg(atual + 1));
        } catch (...) {
            QSqlQuery(db()).exec(QStringLiteral("PRAGMA writable_schema = RESET"));
            throw;
        }
        executa(QStringLiteral("PRAGMA writable_schema = RESET"));
        // The rows are read by position: the columns already there must keep theirs.
        if (colunasNoArquivo(tabela).mid(0, antes.size()) != antes)
            throw ErroBanco(
                QStringLiteral("A estrutura gravada da tabela %1 difere do catálogo da base de dados; "
                               "a tabela não foi alterada.")
                    .arg(tabela));
    }

    QStringList colunasNoArquivo(const QString& tabela) const
    {
        QSqlQuery q = executa(QStringLiteral("SELECT upper(name) FROM pragma_table_info(?)"), {tabela});
        QStringList nomes;
        while (q.next()) nomes << q.value(0).toString();
        return nomes;
    }

    // The database's name, as SQL Server's messages and catalogue give it: the file's.
    QString nomeBanco() const { return QFileInfo(arquivo).completeBaseName(); }

    embutido::CatalogoEmbutido catalogo() const { return embutido::CatalogoEmbutido(db(), nomeBanco()); }

    // Runs `corpo` all-or-nothing, inside the caller's transaction when there is one. Its own
    // transaction is IMMEDIATE for bodies that write: only a transaction that holds the write lock
    // from its start waits for other processes instead of failing "database is locked".
    template <typename F> auto atomico(F&& corpo, bool escreve = true)
    {
        const bool proprio = transacoes == 0;
        executa(proprio ? (escreve ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))
                        : QStringLiteral("SAVEPOINT pdv_atomico"));
        try {
            auto r = corpo();
            executa(proprio ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE pdv_atomico"));
            return r;
        } catch (...) {
            QSqlQuery q(db());
            if (proprio) {
                q.exec(QStringLiteral("ROLLBACK"));
            } else {
                q.exec(QStringLiteral("ROLLBACK TO pdv_atomico"));
                q.exec(QStringLiteral("RELEASE pdv_atomico"));
            }
            throw;
        }
    }
};

namespace {

void transacoesAbertas(sqlite3_context* contexto, int, sqlite3_value**)
{
    sqlite3_result_int(contexto, *static_cast<const int*>(sqlite3_user_data(contexto)));
}

void linhasAfetadas(sqlite3_context* contexto, int, sqlite3_value**)
{
    sqlite3_result_int64(contexto, *static_cast<const qint64*>(sqlite3_user_data(contexto)));
}

void ultimaIdentidade(sqlite3_context* contexto, int, sqlite3_value**)
{
    const auto& valor = *static_cast<const std::optional<qint64>*>(sqlite3_user_data(contexto));
    if (valor) return sqlite3_result_int64(contexto, *valor);
    sqlite3_result_null(contexto);
}

} // namespace

void BackendEmbutido::Estado::atualizaVisaoSysobjects()
{
    const QString atual = QStringLiteral("CREATE VIEW ") + tsql::Esquema::VisaoSysobjects;
    QSqlQuery q =
        executa(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'sysobjects'"));
    const bool igual = q.next() && q.value(0).toString() == atual;
    q.finish();
    if (igual) return;
    atomico([&] {
        executa(QStringLiteral("DROP VIEW IF EXISTS sysobjects"));
        executa(atual);
        return 0;
    });
}

void BackendEmbutido::Estado::controla(tsql::ControleTransacao controle)
{
    using C = tsql::ControleTransacao;
    switch (controle) {
    case C::Nenhum:
        return;
    case C::Inicia:
        // IMMEDIATE: the write lock at once, so a transaction never fails half-way on another's lock.
        if (transacoes == 0) executa(QStringLiteral("BEGIN IMMEDIATE"));
        ++transacoes;
        return;
    case C::Confirma:
        if (transacoes == 0) tsql::FalhaSqlServer(tsql::MensagemSqlServer::ConfirmacaoSemInicio);
        if (transacoes == 1) executa(QStringLiteral("COMMIT"));
        --transacoes;
        return;
    case C::Desfaz:
        if (transacoes == 0 && sqlite3_get_autocommit(bruto))
            tsql::FalhaSqlServer(tsql::MensagemSqlServer::DesfazimentoSemInicio);
        desfazTudo();
        return;
    }
}

void BackendEmbutido::Estado::desfazTudo()
{
    transacoes = 0;
    sujaMemoria(); // what the catalogue memo learnt inside the transaction is undone too
    if (!sqlite3_get_autocommit(bruto)) executa(QStringLiteral("ROLLBACK"));
}

struct BackendEmbutido::Execucao {
    std::unique_ptr<Cursor> linhas; // the last query's rows
    int afetadas = -1;
    QString consultaSimples;       // the SQLite query, when the batch was one plain query
    std::exception_ptr erroAdiado; // the first statement refused: raised when the batch ends
};

BackendEmbutido::BackendEmbutido(QString arquivo, ArquivoBase abertura) : e_(std::make_unique<Estado>())
{
    e_->arquivo = std::move(arquivo);
    e_->abertura = abertura;
}

BackendEmbutido::~BackendEmbutido()
{
    fecha();
    QSqlDatabase::removeDatabase(e_->nomeConexao);
}

void BackendEmbutido::DefineRastreio(Rastreio r)
{
    rastreio() = std::move(r);
}

void BackendEmbutido::DefineRelogio(std::function<QDateTime()> r)
{
    embutido::DefineRelogio(std::move(r));
}

void BackendEmbutido::abre()
{
    QSqlDatabase db = QSqlDatabase::contains(e_->nomeConexao)
                          ? QSqlDatabase::database(e_->nomeConexao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), e_->nomeConexao);
    const bool emArquivo = !e_->arquivo.isEmpty() && e_->arquivo != u":memory:";
    if (emArquivo && e_->abertura == ArquivoBase::CriaSeFaltar) {
        // The database holds the users' rights texts: a new one is created for this user only, and
        // SQLite gives its journal files the same mode.
        const int novo = ::open(QFile::encodeName(e_->arquivo).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (novo >= 0) ::close(novo);
        db.setConnectOptions({});
        db.setDatabaseName(e_->arquivo);
    } else if (emArquivo) {
        if (!QFileInfo::exists(e_->arquivo))
            throw ErroBanco(QStringLiteral("A base de dados %1 não existe. Confira o caminho em Data Source "
                                           "no parâmetro DATABASE.")
                                .arg(QFileInfo(e_->arquivo).absoluteFilePath()));
        // Read-write without create, also if the file goes between the check and the open.
        QUrl endereco = QUrl::fromLocalFile(QFileInfo(e_->arquivo).absoluteFilePath());
        endereco.setQuery(QStringLiteral("mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        db.setDatabaseName(endereco.toString(QUrl::FullyEncoded));
    } else {
        db.setDatabaseName(e_->arquivo);
    }
    if (!db.open()) throw erroDe(db.lastError());
    const QVariant h = db.driver()->handle();
    sqlite3* bruto = h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0
                         ? *static_cast<sqlite3* const*>(h.constData())
                         : nullptr;
    try {
        if (!bruto)
            throw ErroBanco(QStringLiteral("O driver do SQLite não forneceu a conexão com a base embutida."));
        embutido::RegistraFuncoes(bruto);
        sqlite3_create_function(bruto, "PDV_TRANCOUNT", 0, SQLITE_UTF8, &e_->transacoes, transacoesAbertas,
                                nullptr, nullptr);
        sqlite3_create_function(bruto, "PDV_ROWCOUNT", 0, SQLITE_UTF8, &e_->linhasAfetadas, linhasAfetadas,
                                nullptr, nullptr);
        sqlite3_create_function(bruto, "SCOPE_IDENTITY", 0, SQLITE_UTF8, &e_->ultimaIdentidade,
                                ultimaIdentidade, nullptr, nullptr);
        e_->bruto = bruto;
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
        e_->bruto = nullptr;
        db.close();
        throw;
    }
}

void BackendEmbutido::fecha()
{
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

void BackendEmbutido::executaInstrucoes(const std::vector<tsql::Instrucao>& instrucoes, Execucao& ex)
{
    for (const tsql::Instrucao& i : instrucoes) {
        // Rows of an earlier query are kept in memory: the statements after it may change them.
        if (ex.linhas && !dynamic_cast<CursorMemoria*>(ex.linhas.get()))
            ex.linhas = emMemoria(std::move(ex.linhas));
        const embutido::CatalogoEmbutido catalogo = e_->catalogo();
        e_->validaMemoria();
        const CatalogoMemorizado memorizado(catalogo, e_->memoria);
        tsql::Tradutor tradutor(memorizado);
        if (i.condicional) {
            QSqlQuery q = e_->executa(tradutor.traduzCondicao(i));
            const bool verdade = q.next() && q.value(0).toInt() == 1;
            q.finish();
            executaInstrucoes(verdade ? i.entao : i.senao, ex);
            continue;
        }
        const tsql::Traducao t = tradutor.traduz(i);
        try {
            executaTraducao(i, t, instrucoes.size() == 1, ex);
        } catch (const ErroDeInstrucao&) {
            // The statement is undone (its own transaction or savepoint); the batch goes on.
            if (!ex.erroAdiado) ex.erroAdiado = std::current_exception();
        }
    }
}

void BackendEmbutido::executaTraducao(const tsql::Instrucao& i, const tsql::Traducao& t, bool unica,
                                      Execucao& ex)
{
    // Anything but one plain query may change the catalogue, also without changing rows.
    if (!t.retornaLinhas || t.sqlite.size() != 1 || !t.procedimento.isEmpty()) e_->sujaMemoria();
    if (!t.procedimento.isEmpty()) {
        ResultadoProcedimento r = procedimento(t.procedimento, t.parametros, 0);
        if (r.linhas && !ex.linhas) ex.linhas = std::move(r.linhas); // the batch's first result set
        return;
    }
    e_->controla(t.transacao);
    if (t.identidadeExplicita) {
        const auto& [tabela, ligada] = *t.identidadeExplicita;
        QString& atual = e_->identidadeExplicita;
        if (ligada && !atual.isEmpty() && atual.compare(tabela, Qt::CaseInsensitive) != 0)
            tsql::FalhaSqlServer(tsql::MensagemSqlServer::IdentidadeJaLigada, atual, tabela);
        if (ligada)
            atual = tabela;
        else if (atual.compare(tabela, Qt::CaseInsensitive) == 0)
            atual.clear();
    }
    if (t.identidadeInformada &&
        e_->identidadeExplicita.compare(t.tabelaComIdentidade, Qt::CaseInsensitive) != 0)
        throw ErroDeInstrucao(
            tsql::TextoSqlServer(tsql::MensagemSqlServer::IdentidadeDesligada, t.tabelaComIdentidade));
    if (t.sqlite.isEmpty()) return;
    if (t.sqlite.size() > 1 || !t.definicoesNovas.isEmpty() || !t.retornaLinhas) {
        // Writes take the write lock before reading: a transaction that starts by reading cannot
        // wait for another process's write in WAL mode, and would fail "database is locked".
        const int afetadas = e_->atomico([&] {
            for (const auto& [tabela, definicao] : t.definicoesNovas) e_->redefineTabela(tabela, definicao);
            int n = 0;
            for (const QString& s : t.sqlite) n = e_->executa(s).numRowsAffected();
            return n;
        });
        if (t.sqlite.size() == 1 && !i.tokens.empty() &&
            (i.tokens[0].ehPalavra(u"INSERT") || i.tokens[0].ehPalavra(u"UPDATE") ||
             i.tokens[0].ehPalavra(u"DELETE"))) {
            ex.afetadas = std::max(ex.afetadas, 0) + afetadas;
            e_->linhasAfetadas = afetadas;
        }
        if (!t.tabelaComIdentidade.isEmpty() && afetadas > 0) {
            QSqlQuery q = e_->executa(QStringLiteral("SELECT atual FROM pdvcat_identidade WHERE tabela = ?"),
                                      {t.tabelaComIdentidade});
            if (q.next()) e_->ultimaIdentidade = q.value(0).toLongLong();
        }
        return;
    }
    std::unique_ptr<Cursor> linhas = e_->consulta(t.sqlite.first());
    if (unica) ex.consultaSimples = t.sqlite.first();
    // As on SQL Server, the batch's result is its first result set.
    if (!ex.linhas) ex.linhas = std::move(linhas);
}

void BackendEmbutido::executaLote(const QString& sql, Execucao& ex)
{
    exigeAberto();
    VerificaTextoCodificavel(sql);
    e_->validaMemoria();
    if (const auto feita = e_->memoria.consultas.constFind(sql); feita != e_->memoria.consultas.cend()) {
        ex.linhas = e_->consulta(*feita);
        return;
    }
    const embutido::CatalogoEmbutido catalogo = e_->catalogo();
    const CatalogoMemorizado memorizado(catalogo, e_->memoria);
    const std::vector<tsql::Instrucao> instrucoes = tsql::Tradutor(memorizado).separa(sql);
    const int transacoesAntes = e_->transacoes;
    try {
        executaInstrucoes(instrucoes, ex);
        if (ex.erroAdiado) std::rethrow_exception(ex.erroAdiado);
        if (!ex.consultaSimples.isEmpty() && !instrucoes.front().condicional)
            e_->memoria.consultas.insert(sql, ex.consultaSimples);
    } catch (...) {
        e_->sujaMemoria(); // a failed batch may have changed the catalogue half-way
        // A transaction the batch opened goes with it: left open, every later command would seem to
        // succeed and be lost when the program ends.
        if (transacoesAntes == 0 && e_->transacoes > 0) {
            try {
                e_->desfazTudo();
            } catch (const std::exception&) {
            }
        }
        throw;
    }
}

std::unique_ptr<Cursor> BackendEmbutido::consulta(const QString& sql, int)
{
    Execucao ex;
    executaLote(sql, ex);
    return std::move(ex.linhas);
}

int BackendEmbutido::executa(const QString& sql, int)
{
    Execucao ex;
    executaLote(sql, ex);
    return ex.afetadas;
}

ResultadoLote BackendEmbutido::lote(const QString& sql, int)
{
    Execucao ex;
    executaLote(sql, ex);
    return {std::move(ex.linhas), ex.afetadas};
}

ResultadoProcedimento BackendEmbutido::procedimento(const QString& nome, const QList<QVariant>& parametros,
                                                    int)
{
    exigeAberto();
    VerificaTextoCodificavel(nome);
    for (const QVariant& p : parametros)
        if (p.typeId() == QMetaType::QString) VerificaTextoCodificavel(p.toString());
    QString n = nome.trimmed();
    const qsizetype ponto = n.lastIndexOf(u'.');
    if (ponto >= 0) n = n.mid(ponto + 1);
    n.remove(u'[').remove(u']');
    if (auto r = nativo(n, parametros)) return std::move(*r);
    const auto o = e_->catalogo().objeto(n);
    if (o && o->xtype == u"P")
        throw ErroBanco(
            QStringLiteral("O procedimento '%1' não pode ser executado na base de dados embutida.").arg(n));
    tsql::FalhaSqlServer(tsql::MensagemSqlServer::ProcedimentoInexistente, n);
}

std::optional<ResultadoProcedimento> BackendEmbutido::nativo(const QString& nome, const QList<QVariant>& p)
{
    const auto parametro = [&](int i) -> QVariant {
        if (i >= p.size())
            tsql::FalhaSqlServer(tsql::MensagemSqlServer::ParametroFaltando, nome, QString::number(i + 1));
        return p[i];
    };
    using Parametro = decltype(parametro);
    struct Nativo {
        QStringView nome;
        ResultadoProcedimento (*executa)(Estado& e, const Parametro& parametro);
    };
    static const Nativo nativos[] = {
        {u"sp_columns",
         [](Estado& e, const Parametro& parametro) {
             return ResultadoProcedimento{e.catalogo().spColumns(parametro(0).toString()), 0};
         }},
        {u"sp_helpindex",
         [](Estado& e, const Parametro& parametro) {
             return ResultadoProcedimento{e.catalogo().spHelpIndex(parametro(0).toString()), 0};
         }},
        {u"usp_rflagdb",
         [](Estado& e, const Parametro& parametro) {
             return ResultadoProcedimento{
                 e.consulta(QStringLiteral("SELECT valor AS VALOR FROM flags_in WHERE codigo = ?"),
                            {parametro(0).toString()}),
                 0};
         }},
        {u"usp_wflagdb",
         [](Estado& e, const Parametro& parametro) {
             const QString codigo = parametro(0).toString();
             const QVariant valor = parametro(1);
             // A null value changes nothing; an empty one is written.
             if (!valor.isNull()) {
                 e.atomico([&] {
                     e.executa(QStringLiteral("DELETE FROM flags_in WHERE codigo = ?"), {codigo});
                     // An empty text stays a text: the driver would bind a null QString as NULL.
                     const QString texto = valor.toString();
                     e.executa(QStringLiteral("INSERT INTO flags_in (codigo, valor) VALUES (?, ?)"),
                               {codigo, texto.isNull() ? QStringLiteral("") : texto});
                     return 0;
                 });
             }
             return ResultadoProcedimento{};
         }},
        {u"usp_PegaNumero",
         [](Estado& e, const Parametro& parametro) {
             // The write lock is taken before the read, so that no two processes ever hand out the
             // same number.
             const QString tabela = parametro(0).toString();
             ResultadoProcedimento r;
             r.retorno = e.atomico([&] {
                 QSqlQuery q =
                     e.executa(QStringLiteral("SELECT codigo FROM ultreg WHERE tabela = ?"), {tabela});
                 if (!q.next()) {
                     q.finish();
                     e.executa(QStringLiteral("INSERT INTO ultreg (tabela, codigo) VALUES (?, 2)"), {tabela});
                     return 1;
                 }
                 const int numero = q.value(0).toInt();
                 q.finish();
                 e.executa(QStringLiteral("UPDATE ultreg SET codigo = codigo + 1 WHERE tabela = ?"),
                           {tabela});
                 return numero;
             });
             return r;
         }},
    };
    for (const Nativo& n : nativos)
        if (nome.compare(n.nome, Qt::CaseInsensitive) == 0) return n.executa(*e_, parametro);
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
    const QString caminho = e_->arquivo + u'.' + recurso + QStringLiteral(".lock");
    const int descritor =
        ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descritor < 0)
        throw ErroBanco(QStringLiteral("Não foi possível abrir o arquivo de trava %1: %2.")
                            .arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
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
