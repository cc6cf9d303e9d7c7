/*
 * Wraps one SQLite handle shared with a Qt connection. Statements run either through QSqlQuery or
 * as raw prepared statements cached by their SQL text, and each failure is turned into SQL
 * Server's wording before it is thrown. CatalogoMemorizado memoizes catalogue lookups per
 * upper-cased name until validaMemoria clears the memo, after another connection's commit or a
 * change this one marked. Session functions such as ERROR_MESSAGE, SCOPE_IDENTITY and
 * PDV_TRANCOUNT are registered with pointers to this object's fields, so SQL reads the
 * connection's current state. controla and desfazTudo keep a nesting count of T-SQL transactions
 * over SQLite's single transaction.
 */
#include "data/embutido/ConexaoEmbutida.h"

#include "data/embutido/CursorSqlite.h"
#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/tsql/ChaveEstrangeira.h"
#include "data/embutido/tsql/ChaveRepetida.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"

#include <QRegularExpression>
#include <QSqlError>

#include <sqlite3.h>

#include <algorithm>

namespace pdv::embutido {

namespace {

// Prefers the database's own text and falls back to Qt's text when the driver gave none.
ErroBanco erroDe(const QSqlError& erro)
{
    const QString texto = erro.databaseText().isEmpty() ? erro.text() : erro.databaseText();
    return ErroBanco(texto);
}

// A refusal that, with XACT_ABORT OFF, ends only the statement on SQL Server: a constraint, a
// duplicate key, a text too long. The batch goes on and reports it at its end.

bool terminaSoAInstrucao(const QString& texto)
{
    // SQLite's refusals are matched by their start, since the rest of the text names the
    // constraint or column.
    for (QStringView restricao : {u"CHECK constraint failed: ", u"NOT NULL constraint failed: ",
                                  u"UNIQUE constraint failed: ", u"FOREIGN KEY constraint failed"})
        if (texto.startsWith(restricao)) return true;
    // A truncation already in SQL Server's words also ends only the statement.
    return texto == tsql::TextoSqlServer(tsql::MensagemSqlServer::DadoTruncado);
}

// SQLite's refusal of a value that SQL Server refuses too, in SQL Server's words: the program and
// its users see the same message on both databases.
QString textoDoComando(const QString& texto, const QString& sql, const QString& banco,
                       const tsql::Catalogo& catalogo)
{
    const QString verificacao = QStringLiteral("CHECK constraint failed: ");
    // Esquema's two fixed names mark the size and precision CHECK constraints. A refusal by one of
    // them becomes SQL Server's truncation or arithmetic overflow message.
    if (texto.startsWith(verificacao + tsql::Esquema::VerificacaoTamanho))
        return tsql::TextoSqlServer(tsql::MensagemSqlServer::DadoTruncado);
    if (texto.startsWith(verificacao + tsql::Esquema::VerificacaoPrecisao))
        return tsql::TextoSqlServer(tsql::MensagemSqlServer::EstouroAritmetico);
    // Foreign-key and duplicate-key texts are rewritten by their own helpers, which return an
    // empty text when the message is not theirs.
    if (const QString chave = tsql::ErroDaChaveEstrangeira(texto, banco); !chave.isEmpty()) return chave;
    if (const QString chave = tsql::ErroDaChaveRepetida(texto, catalogo); !chave.isEmpty()) return chave;
    // For "NOT NULL constraint failed: PRODUTO.PRECO" the captures are PRODUTO and PRECO. The
    // message then names column, database and table, and says UPDATE when the statement starts
    // with it, INSERT otherwise.
    static const QRegularExpression nulo(QStringLiteral(R"(^NOT NULL constraint failed: ([^.]+)\.(\S+))"));
    if (const auto m = nulo.match(texto); m.hasMatch()) {
        const bool atualiza = sql.trimmed().startsWith(u"UPDATE", Qt::CaseInsensitive);
        return tsql::TextoSqlServer(tsql::MensagemSqlServer::NuloNaoPermitido, m.captured(2), banco,
                                    m.captured(1), atualiza ? u"UPDATE" : u"INSERT");
    }
    // Any other text goes on unchanged.
    return texto;
}

[[noreturn]] void falhaDoComando(const QString& texto, const QString& sql, const QSqlDatabase& db,
                                 const QString& banco)
{
    // A catalogue over the same connection is built here only for the duplicate-key lookup.
    const QString sqlServer = textoDoComando(texto, sql, banco, embutido::CatalogoEmbutido(db, banco));
    // Statement-level refusals, and any text that was rewritten, become ErroDeInstrucao;
    // everything else ends the batch as ErroBanco.
    if (terminaSoAInstrucao(texto) || sqlServer != texto) throw ErroDeInstrucao(sqlServer);
    throw ErroBanco(sqlServer);
}

[[noreturn]] void falhaDoComando(const QSqlError& erro, const QString& sql, const QSqlDatabase& db,
                                 const QString& banco)
{
    // Without a database text there is nothing to translate, so Qt's text is thrown as it is.
    if (erro.databaseText().isEmpty()) throw erroDe(erro);
    falhaDoComando(erro.databaseText(), sql, db, banco);
}

// Waits for another process's lock in short steps, so that two stations taking numbers one after

DescricaoColuna tipoDeclarado(const char* declarado)
{
    // Memoized per thread by the declared type text. Entries are stored with an empty name, which
    // the caller fills in for each column.
    thread_local QHash<QByteArray, DescricaoColuna> lidos;
    const QByteArray chave(declarado);
    if (const auto it = lidos.constFind(chave); it != lidos.cend()) return *it;
    DescricaoColuna c{QString(), QMetaType::QString, 0};
    const QString d = QString::fromUtf8(declarado);
    c.tipo = tsql::TipoQtDoTipo(d);
    if (c.tipo == QMetaType::QString) {
        // Only string types get a size. A precision from 1 to 99999 is taken as the length; a type
        // that fails to parse leaves 0.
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
    // consulta has already stepped the statement once, so a positive data count means the first
    // row is current and can be inspected.
    const bool temLinha = sqlite3_data_count(st) > 0;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        DescricaoColuna c{QString(), QMetaType::QString, 0};
        // A declared type wins. An expression column without one takes its type from the first
        // row's storage class; with no row it stays a string.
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
                // Text that parses as a date makes the column a QDateTime, so date expressions
                // keep their type in the program.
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

} // namespace

// Drains the cursor into memory with the same column descriptions, so the rows outlive the
// statement.
std::unique_ptr<Cursor> EmMemoria(std::unique_ptr<Cursor> c)
{
    std::vector<QList<QVariant>> linhas;
    QList<QVariant> linha;
    while (c->proxima(linha)) linhas.push_back(linha);
    return std::make_unique<CursorMemoria>(c->colunas(), std::move(linhas));
}

Rastreio& RastreioGlobal()
{
    // One trace for the whole process, shared by every connection; when it is empty nothing is
    // traced.
    static Rastreio r;
    return r;
}

int NumeroDoErro(const ErroBanco& erro)
{
    // An ErroDeInstrucao keeps its number when it is not 0, and an ErroDeLote always gives its
    // own. Otherwise the number is looked up from the SQL Server text.
    if (const auto* e = dynamic_cast<const ErroDeInstrucao*>(&erro); e && e->numero != 0) return e->numero;
    if (const auto* e = dynamic_cast<const ErroDeLote*>(&erro)) return e->numero;
    return tsql::NumeroDoTextoSqlServer(erro.texto());
}

std::optional<tsql::TabelaNoBanco> CatalogoMemorizado::tabela(const QString& nome) const
{
    // Names starting with # are temporary tables. They are looked up by upper-cased name in this
    // connection's own map and never sent to the database's catalogue.
    if (nome.startsWith(u'#')) {
        const auto t = temporarias_.constFind(nome.toUpper());
        return t == temporarias_.cend() ? std::nullopt : std::optional(*t);
    }
    const QString chave = nome.toUpper();
    auto it = tabelas_.constFind(chave);
    // Misses are cached too: a nullopt answer is stored, so an absent table is not queried again
    // until the memo is cleared. "produto" and "PRODUTO" share one entry.
    if (it == tabelas_.constEnd()) it = tabelas_.insert(chave, base_.tabela(nome));
    return *it;
}

std::optional<tsql::ObjetoNoBanco> CatalogoMemorizado::objeto(const QString& nome) const
{
    if (nome.startsWith(u'#')) {
        const auto t = temporarias_.constFind(nome.toUpper());
        if (t == temporarias_.cend()) return std::nullopt;
        // A temporary table is reported as an object of type U with only its name.
        return tsql::ObjetoNoBanco{t->nome, QStringLiteral("U"), {}, {}, {}};
    }
    const QString chave = nome.toUpper();
    auto it = objetos_.constFind(chave);
    if (it == objetos_.constEnd()) it = objetos_.insert(chave, base_.objeto(nome));
    return *it;
}

ConexaoEmbutida::~ConexaoEmbutida()
{
    esqueceInstrucoes();
}

void ConexaoEmbutida::validaMemoria()
{
    // PRAGMA data_version changes with other connections' commits only; this connection's own
    // changes to the catalogue mark the memo themselves.
    int versaoDados = 0;
    percorre(QStringLiteral("PRAGMA data_version"), nullptr,
             [&](sqlite3_stmt* st) { versaoDados = sqlite3_column_int(st, 0); });
    // All three memos are dropped together, and geracao advances so results taken in an earlier
    // generation can be told apart.
    if (memoria.suja || versaoDados != memoria.versaoDados) {
        memoria.tabelas.clear();
        memoria.objetos.clear();
        memoria.consultas.clear();
        ++memoria.geracao;
    }
    // The mark is cleared and the version stored after the check, so the next batch compares
    // against this one.
    memoria.suja = false;
    memoria.versaoDados = versaoDados;
}

QSqlQuery ConexaoEmbutida::executa(const QString& sql, const QVariantList& valores) const
{
    // The trace sees each statement with its bound values before it runs.
    if (RastreioGlobal()) RastreioGlobal()(sql, valores);
    QSqlQuery q(db());
    q.setForwardOnly(true);
    // A statement without values runs directly; with values it is prepared and bound by position.
    if (valores.isEmpty()) {
        if (!q.exec(sql)) falhaDoComando(q.lastError(), sql, db(), nomeBanco());
        return q;
    }
    // A prepare failure is thrown with the driver's text, untranslated; run failures go through
    // falhaDoComando.
    if (!q.prepare(sql)) throw erroDe(q.lastError());
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falhaDoComando(q.lastError(), sql, db(), nomeBanco());
    return q;
}

sqlite3_stmt* ConexaoEmbutida::prepara(const QString& sql)
{
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // An empty statement prepares without error but yields no statement, and is refused like a
    // failed prepare; finalize accepts null.
    if (sqlite3_prepare_v2(bruto, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        falhaDoComando(QString::fromUtf8(sqlite3_errmsg(bruto)), sql, db(), nomeBanco());
    }
    return st;
}

void ConexaoEmbutida::vincula(sqlite3_stmt* st, const QVariantList& valores,
                              const ValoresDeVariaveis* variaveis)
{
    const int n = sqlite3_bind_parameter_count(st);
    int posicional = 0;
    for (int i = 1; i <= n; ++i) {
        const char* nome = sqlite3_bind_parameter_name(st, i);
        const QVariant* v = nullptr;
        // Parameters named with @ are T-SQL variables, taken from variaveis by name. A name
        // missing there fails as undeclared, as does any @ parameter when no variables were given.
        if (nome && nome[0] == '@') {
            const QString variavel = QString::fromUtf8(nome);
            v = variaveis ? variaveis->valor(variavel) : nullptr;
            if (!v) tsql::FalhaSqlServer(tsql::MensagemSqlServer::VariavelNaoDeclarada, variavel);
        } else if (posicional < valores.size()) {
            v = &valores.at(posicional++);
        }
        if (!v || v->isNull()) {
            sqlite3_bind_null(st, i);
            continue;
        }
        // Integers and booleans go in as int64, floats as doubles, bytes as blobs and dates as
        // text in TextoDeData's format; anything else is bound as its string. SQLITE_TRANSIENT
        // makes SQLite copy the bytes, since the buffers are local.
        switch (v->typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
            sqlite3_bind_int64(st, i, v->toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            sqlite3_bind_double(st, i, v->toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v->toByteArray();
            sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime: {
            const QByteArray t = TextoDeData(v->toDateTime()).toUtf8();
            sqlite3_bind_text64(st, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            break;
        }
        default: {
            const QByteArray t = v->toString().toUtf8();
            sqlite3_bind_text64(st, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
            break;
        }
        }
    }
}

qint64 ConexaoEmbutida::executaPreparada(const QString& sql, const QVariantList& valores,
                                         const ValoresDeVariaveis* variaveis)
{
    // Runs the cached statement and ignores its rows. The change count is read right after, while
    // it still refers to this statement.
    percorre(
        sql, variaveis, [](sqlite3_stmt*) {}, valores);
    return sqlite3_changes64(bruto);
}

sqlite3_stmt* ConexaoEmbutida::preparada(const QString& sql)
{
    // Statements are cached by their exact SQL text. A cached statement that is still stepping
    // belongs to a caller further up the stack, and resetting it would break that caller.
    if (sqlite3_stmt* st = preparadas_.value(sql)) {
        if (!sqlite3_stmt_busy(st)) return st;
        // Stepping already, below a function that runs the same statement: a copy of its own.
        sqlite3_stmt* copia = prepara(sql);
        // Copies are tracked apart so that devolve finalizes them instead of keeping them.
        copias_.push_back(copia);
        return copia;
    }
    // Batches of DDL run each statement once: the cache keeps what repeats, not all. It is never
    // emptied under a function, whose caller's statements are stepping.
    if (preparadas_.size() >= 512) {
        // At 512 cached statements the cache is emptied only when none is stepping; otherwise it
        // keeps growing for now.
        bool algumaAtiva = false;
        for (sqlite3_stmt* st : std::as_const(preparadas_))
            algumaAtiva = algumaAtiva || sqlite3_stmt_busy(st);
        if (!algumaAtiva) esqueceInstrucoes();
    }
    sqlite3_stmt* st = prepara(sql);
    preparadas_.insert(sql, st);
    return st;
}

void ConexaoEmbutida::devolve(sqlite3_stmt* st)
{
    const auto copia = std::find(copias_.begin(), copias_.end(), st);
    if (copia == copias_.end()) {
        // A cached statement is only reset, so its next use steps from the start; vincula binds
        // every parameter again each time.
        sqlite3_reset(st);
        return;
    }
    sqlite3_finalize(st);
    copias_.erase(copia);
}

void ConexaoEmbutida::percorre(const QString& sql, const ValoresDeVariaveis* variaveis,
                               const std::function<void(sqlite3_stmt*)>& porLinha,
                               const QVariantList& valores)
{
    if (RastreioGlobal()) RastreioGlobal()(sql, valores);
    sqlite3_stmt* st = preparada(sql);
    try {
        vincula(st, valores, variaveis);
        // Each row is handed to porLinha while the statement is on it; the column values hold only
        // during that call.
        int r = sqlite3_step(st);
        while (r == SQLITE_ROW) {
            porLinha(st);
            r = sqlite3_step(st);
        }
        // Anything but SQLITE_DONE is an error, translated into SQL Server's words.
        if (r != SQLITE_DONE)
            falhaDoComando(QString::fromUtf8(sqlite3_errmsg(bruto)), sql, db(), nomeBanco());
    } catch (...) {
        // The statement is returned on every path, including exceptions from porLinha, so a cached
        // statement is never left stepping.
        devolve(st);
        throw;
    }
    devolve(st);
}

std::unique_ptr<Cursor> ConexaoEmbutida::consulta(const QString& sql, const QVariantList& valores,
                                                  const ValoresDeVariaveis* variaveis)
{
    if (RastreioGlobal()) RastreioGlobal()(sql, valores);
    // Prepared outside the cache, because the cursor keeps stepping it after this call returns.
    sqlite3_stmt* st = prepara(sql);
    try {
        vincula(st, valores, variaveis);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    // Stepped once here so that errors surface now and the first row is there to type the columns
    // from.
    const int r = sqlite3_step(st);
    if (r != SQLITE_ROW && r != SQLITE_DONE) {
        const QString erro = QString::fromUtf8(sqlite3_errmsg(bruto));
        sqlite3_finalize(st);
        falhaDoComando(erro, sql, db(), nomeBanco());
    }
    return cursorDe(st);
}

void ConexaoEmbutida::esqueceInstrucoes()
{
    // Cached statements and copies are all finalized; statements held by cursors from consulta are
    // not in either list.
    for (sqlite3_stmt* st : std::as_const(preparadas_)) sqlite3_finalize(st);
    preparadas_.clear();
    for (sqlite3_stmt* st : copias_) sqlite3_finalize(st);
    copias_.clear();
}

bool ConexaoEmbutida::semTransacao() const
{
    // Autocommit on means SQLite has no transaction open, whatever the T-SQL count says.
    return sqlite3_get_autocommit(bruto) != 0;
}

void ConexaoEmbutida::desfazAtomico(bool proprio)
{
    QSqlQuery q(db());
    // When proprio, the atomic step opened the whole transaction, so all of it is rolled back.
    // Otherwise only savepoint pdv_atomico is undone and released, and the outer transaction
    // stays. The commands' results are not checked.
    if (proprio) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        q.exec(QStringLiteral("ROLLBACK TO pdv_atomico"));
        q.exec(QStringLiteral("RELEASE pdv_atomico"));
    }
    // A rollback can drop temporary tables created inside it, so the map of temporary tables is
    // checked against SQLite.
    if (!temporarias.isEmpty()) conferaTemporarias();
}

void ConexaoEmbutida::redefineTabela(const QString& tabela, const QString& definicao)
{
    // The column names are read before the change, to check afterwards that existing positions
    // held.
    const QStringList antes = colunasNoArquivo(tabela);
    QSqlQuery versao = executa(QStringLiteral("PRAGMA schema_version"));
    // With no result the version reads as 0. The query is finished before the next statements so
    // it holds nothing open.
    const int atual = versao.next() ? versao.value(0).toInt() : 0;
    versao.finish();
    // writable_schema lets the CREATE text in sqlite_master be replaced without rebuilding the
    // table. Raising schema_version makes SQLite read the schema again, and on failure
    // writable_schema is reset before the error goes on.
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
    // The reset comes before the check, so the error below leaves writable_schema off. The check
    // passes when the old names lead the new list: A, B before and A, B, C after pass, while B, A,
    // C fails.
    executa(QStringLiteral("PRAGMA writable_schema = RESET"));
    // The rows are read by position: the columns already there must keep theirs.
    if (colunasNoArquivo(tabela).mid(0, antes.size()) != antes)
        throw ErroBanco(
            QStringLiteral("A estrutura gravada da tabela %1 difere do catálogo da base de dados; "
                           "a tabela não foi alterada.")
                .arg(tabela));
}

QStringList ConexaoEmbutida::colunasNoArquivo(const QString& tabela) const
{
    // Names are upper-cased, so comparisons with this list ignore case.
    QSqlQuery q = executa(QStringLiteral("SELECT upper(name) FROM pragma_table_info(?)"), {tabela});
    QStringList nomes;
    while (q.next()) nomes << q.value(0).toString();
    return nomes;
}

namespace {

// An int of the session (@@TRANCOUNT, @@ERROR).
void inteiroDaSessao(sqlite3_context* contexto, int, sqlite3_value**)
{
    // The user data is the address of an int field of the connection, read at each call, so SQL
    // sees the current value.
    sqlite3_result_int(contexto, *static_cast<const int*>(sqlite3_user_data(contexto)));
}

void linhasAfetadasDaSessao(sqlite3_context* contexto, int, sqlite3_value**)
{
    sqlite3_result_int64(contexto, *static_cast<const qint64*>(sqlite3_user_data(contexto)));
}

void ultimaIdentidadeDaSessao(sqlite3_context* contexto, int, sqlite3_value**)
{
    const auto& valor = *static_cast<const std::optional<qint64>*>(sqlite3_user_data(contexto));
    // An empty optional, meaning no identity yet in this session, gives NULL.
    if (valor) return sqlite3_result_int64(contexto, *valor);
    sqlite3_result_null(contexto);
}

// ERROR_MESSAGE(), ERROR_NUMBER()...: the innermost running CATCH's error; NULL outside one.
template <typename Campo> void erroCapturado(sqlite3_context* contexto, Campo campo)
{
    const auto& erros =
        *static_cast<const std::vector<ConexaoEmbutida::ErroCapturado>*>(sqlite3_user_data(contexto));
    // The last entry is the innermost CATCH; with no entries the result is NULL.
    if (erros.empty()) return sqlite3_result_null(contexto);
    campo(contexto, erros.back());
}

void mensagemDoErro(sqlite3_context* contexto, int, sqlite3_value**)
{
    erroCapturado(contexto, [](sqlite3_context* c, const ConexaoEmbutida::ErroCapturado& e) {
        const QByteArray texto = e.mensagem.toUtf8();
        sqlite3_result_text64(c, texto.constData(), sqlite3_uint64(texto.size()), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
    });
}

void numeroDoErro(sqlite3_context* contexto, int, sqlite3_value**)
{
    erroCapturado(contexto, [](sqlite3_context* c, const ConexaoEmbutida::ErroCapturado& e) {
        sqlite3_result_int(c, e.numero);
    });
}

void severidadeDoErro(sqlite3_context* contexto, int, sqlite3_value**)
{
    erroCapturado(contexto, [](sqlite3_context* c, const ConexaoEmbutida::ErroCapturado& e) {
        sqlite3_result_int(c, e.severidade);
    });
}

void estadoDoErro(sqlite3_context* contexto, int, sqlite3_value**)
{
    erroCapturado(contexto, [](sqlite3_context* c, const ConexaoEmbutida::ErroCapturado& e) {
        sqlite3_result_int(c, e.estado);
    });
}

// PDV_ATUALIZADA('col'): UPDATE(col) in the innermost running trigger.
void colunaAtualizada(sqlite3_context* contexto, int, sqlite3_value** a)
{
    const auto& pilha =
        *static_cast<const std::vector<std::optional<QStringList>>*>(sqlite3_user_data(contexto));
    // Outside any trigger the answer is 0.
    if (pilha.empty()) return sqlite3_result_int(contexto, 0);
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    const QString coluna = QString::fromUtf8(texto ? texto : "");
    // A trigger entry without a list counts every column as updated. Otherwise the name is looked
    // up without case, so PDV_ATUALIZADA('preco') is 1 when the list holds PRECO.
    sqlite3_result_int(contexto, !pilha.back() || pilha.back()->contains(coluna, Qt::CaseInsensitive));
}

} // namespace

QVariant ValorSqlite(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        // The length comes from sqlite3_value_bytes called after sqlite3_value_text, so it counts
        // the UTF-8 bytes.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default:
        // SQL NULL becomes an invalid QVariant.
        return {};
    }
}

namespace {

// PDV_FUNCAO('name', arguments...): a scalar function of the database, run from its T-SQL text.
void funcaoDoUsuario(sqlite3_context* contexto, int n, sqlite3_value** a)
{
    const auto& executa = *static_cast<const std::function<QVariant(const QString&, const QVariantList&)>*>(
        sqlite3_user_data(contexto));
    // Needs at least the name argument and a callback, which abre sets; otherwise SQL gets an
    // error.
    if (n < 1 || !executa) return sqlite3_result_error(contexto, "PDV_FUNCAO sem função", -1);
    QVariantList argumentos;
    // The arguments after the first, which is the function's name, are passed on as Qt values.
    for (int i = 1; i < n; ++i) argumentos << ValorSqlite(a[i]);
    QVariant r;
    try {
        r = executa(ValorSqlite(a[0]).toString(), argumentos);
    } catch (const std::exception& e) {
        const QByteArray texto = QString::fromUtf8(e.what()).toUtf8();
        return sqlite3_result_error(contexto, texto.constData(), int(texto.size()));
    }
    // Integers and doubles keep their SQLite types and bytes become blobs. A null value gives
    // NULL, and anything else is returned as text.
    switch (r.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return sqlite3_result_int64(contexto, r.toLongLong());
    case QMetaType::Double:
        return sqlite3_result_double(contexto, r.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = r.toByteArray();
        return sqlite3_result_blob64(contexto, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default:
        if (r.isNull()) return sqlite3_result_null(contexto);
        const QByteArray t = r.toString().toUtf8();
        return sqlite3_result_text64(contexto, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
    }
}

} // namespace

void ConexaoEmbutida::registraFuncoesDaSessao()
{
    // -1 lets PDV_FUNCAO take any number of arguments. Each function's user data is the address of
    // a field of this object, read at each call, so this object must stay at its address while the
    // handle can call these functions.
    sqlite3_create_function(bruto, "PDV_FUNCAO", -1, SQLITE_UTF8, &funcaoDoUsuario, embutido::funcaoDoUsuario,
                            nullptr, nullptr);
    sqlite3_create_function(bruto, "PDV_ATUALIZADA", 1, SQLITE_UTF8, &colunasAtualizadas, colunaAtualizada,
                            nullptr, nullptr);
    sqlite3_create_function(bruto, "PDV_ULTIMO_ERRO", 0, SQLITE_UTF8, &ultimoErro, inteiroDaSessao, nullptr,
                            nullptr);
    struct Funcao {
        const char* nome;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    };
    // The four ERROR_ functions share the stack of caught errors and differ only in the field they
    // return.
    for (const Funcao& f : {Funcao{"ERROR_MESSAGE", mensagemDoErro}, Funcao{"ERROR_NUMBER", numeroDoErro},
                            Funcao{"ERROR_SEVERITY", severidadeDoErro}, Funcao{"ERROR_STATE", estadoDoErro}})
        sqlite3_create_function(bruto, f.nome, 0, SQLITE_UTF8, &errosCapturados, f.f, nullptr, nullptr);
    sqlite3_create_function(bruto, "PDV_TRANCOUNT", 0, SQLITE_UTF8, &transacoes, inteiroDaSessao, nullptr,
                            nullptr);
    sqlite3_create_function(bruto, "PDV_ROWCOUNT", 0, SQLITE_UTF8, &linhasAfetadas, linhasAfetadasDaSessao,
                            nullptr, nullptr);
    sqlite3_create_function(bruto, "SCOPE_IDENTITY", 0, SQLITE_UTF8, &ultimaIdentidade,
                            ultimaIdentidadeDaSessao, nullptr, nullptr);
}

void ConexaoEmbutida::atualizaVisaoSysobjects()
{
    // The stored view text is compared with the current definition. The view is dropped and
    // recreated in one atomic step only when the texts differ or the view is missing.
    const QString atual = QStringLiteral("CREATE VIEW ") + tsql::Esquema::VisaoSysobjects;
    QSqlQuery q =
        executa(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'sysobjects'"));
    const bool igual = q.next() && q.value(0).toString() == atual;
    // The query is finished before any DDL, so it no longer holds a statement over sqlite_master.
    q.finish();
    if (igual) return;
    atomico([&] {
        executa(QStringLiteral("DROP VIEW IF EXISTS sysobjects"));
        executa(atual);
        return 0;
    });
}

void ConexaoEmbutida::controla(tsql::ControleTransacao controle)
{
    using C = tsql::ControleTransacao;
    switch (controle) {
    case C::Nenhum:
        return;
    case C::Inicia:
        // IMMEDIATE: the write lock at once, so a transaction never fails half-way on another's lock.
        if (transacoes == 0) executaPreparada(QStringLiteral("BEGIN IMMEDIATE"));
        // Nesting only counts: BEGIN runs at 0 and COMMIT at 1. BEGIN, BEGIN, COMMIT leaves one
        // level open with nothing committed until the second COMMIT.
        ++transacoes;
        return;
    case C::Confirma:
        // COMMIT without a transaction fails with SQL Server's message.
        if (transacoes == 0) tsql::FalhaSqlServer(tsql::MensagemSqlServer::ConfirmacaoSemInicio);
        if (transacoes == 1) executaPreparada(QStringLiteral("COMMIT"));
        --transacoes;
        return;
    case C::Desfaz:
        // A rollback fails only when neither the count nor SQLite shows a transaction. Otherwise
        // it undoes every level at once, whatever the nesting.
        if (transacoes == 0 && sqlite3_get_autocommit(bruto))
            tsql::FalhaSqlServer(tsql::MensagemSqlServer::DesfazimentoSemInicio);
        desfazTudo();
        return;
    }
}

void ConexaoEmbutida::conferaTemporarias()
{
    QStringList presentes;
    percorre(QStringLiteral("SELECT upper(name) FROM sqlite_temp_master WHERE type = 'table'"), nullptr,
             [&](sqlite3_stmt* st) {
                 presentes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
             });
    // Drops the entries whose table SQLite no longer has, comparing the map's keys with the
    // upper-cased names.
    temporarias.removeIf([&](const auto& t) { return !presentes.contains(t.key()); });
}

void ConexaoEmbutida::desfazTudo()
{
    // The count is zeroed before the ROLLBACK, so it is already 0 if the rollback throws.
    transacoes = 0;
    sujaMemoria(); // what the catalogue memo learnt inside the transaction is undone too
    // ROLLBACK runs only when SQLite has a transaction open. With none, this call only resets the
    // count, the memo and the temporary tables.
    if (!sqlite3_get_autocommit(bruto)) executaPreparada(QStringLiteral("ROLLBACK"));
    conferaTemporarias();
}

} // namespace pdv::embutido
