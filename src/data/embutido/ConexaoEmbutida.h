#pragma once
// One open SQLite connection of the embedded database with what SQL Server keeps per session (open
// transactions, @@ROWCOUNT, identities), the catalogue memo, and the statement runners that the
// backend and the procedural layer share.

#include "data/embutido/CatalogoEmbutido.h"
#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/Contexto.h"
#include "data/sql/Backend.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace pdv::embutido {

// A refusal that, with XACT_ABORT OFF, ends only the statement on SQL Server: a constraint, a
// duplicate key, a text too long, a RAISERROR. The batch goes on and reports it at its end.
class ErroDeInstrucao : public ErroBanco {
public:
    explicit ErroDeInstrucao(const QString& texto, int numero = 0) : ErroBanco(texto), numero(numero) {}
    int numero; // SQL Server's error number when known; 0 to read it from the text
};

// A refusal that ends the batch (THROW, a ROLLBACK in a trigger), with its error number.
class ErroDeLote : public ErroBanco {
public:
    ErroDeLote(const QString& texto, int numero) : ErroBanco(texto), numero(numero) {}
    int numero;
};

// SQL Server's error number of a refusal: its own, or the one of the message it holds.
int NumeroDoErro(const ErroBanco& erro);

// Receives every SQLite statement run, with its bound values.
using Rastreio = std::function<void(const QString& sql, const QVariantList& valores)>;
Rastreio& RastreioGlobal();

// A value as SQLite holds it: an integer, a double, a text, bytes or null.
QVariant ValorSqlite(sqlite3_value* v);

// The rows of a cursor read into memory, so that later statements may change their tables.
std::unique_ptr<Cursor> EmMemoria(std::unique_ptr<Cursor> c);

// The values of the variables a statement names, bound to its @name parameters.
class ValoresDeVariaveis {
public:
    virtual ~ValoresDeVariaveis() = default;
    // The value of `nome` ("@x", in any case); null when no such variable is declared.
    virtual const QVariant* valor(QStringView nome) const = 0;
};

class ConexaoEmbutida {
public:
    QString arquivo;
    ArquivoBase abertura = ArquivoBase::Existente;
    QString nomeConexao = QStringLiteral("embutido-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // SQL Server's @@TRANCOUNT: BEGIN TRAN (or IniciaTransacao) adds one, COMMIT takes one and
    // commits at zero, ROLLBACK undoes everything.
    int transacoes = 0;
    qint64 linhasAfetadas = 0;              // @@ROWCOUNT of the last statement
    std::optional<qint64> ultimaIdentidade; // @@IDENTITY and SCOPE_IDENTITY()
    QString identidadeExplicita;            // the table with IDENTITY_INSERT ON, one at most
    QElapsedTimer esperaBloqueio;
    sqlite3* bruto = nullptr;
    int ultimoErro = 0; // @@ERROR: the number of the last statement's error, 0 when it ran

    // The errors whose CATCH blocks are running, innermost last: ERROR_MESSAGE() and its kin read it.
    struct ErroCapturado {
        int numero = 0;
        QString mensagem;
        int severidade = 16, estado = 1;
        std::exception_ptr excecao; // THROW without arguments raises it again
    };
    std::vector<ErroCapturado> errosCapturados;
    // The columns the statement of each running trigger changed, innermost last (UPDATE(col));
    // nothing stands for all of them (an INSERT).
    std::vector<std::optional<QStringList>> colunasAtualizadas;
    // Runs a scalar function of the database from its text (PDV_FUNCAO in translated statements).
    std::function<QVariant(const QString& nome, const QVariantList& argumentos)> funcaoDoUsuario;
    // The connection's temporary tables (#t), by upper-case name: SQLite keeps their rows in its temp
    // schema, the definitions stay here, away from the catalogue every station shares.
    QHash<QString, tsql::TabelaNoBanco> temporarias;
    // Forgets the temporary tables that a rollback took away.
    void conferaTemporarias();

    // What the translator asked of the catalogue, kept while nothing in it changed: reading it
    // costs several statements per table, and most batches name the same tables again.
    struct Memoria {
        int versaoDados = -1; // other connections' commits
        bool suja = true;     // this connection changed the catalogue
        std::uint64_t geracao = 0;
        QHash<QString, std::optional<tsql::TabelaNoBanco>> tabelas;
        QHash<QString, std::optional<tsql::ObjetoNoBanco>> objetos;
        // Batches that were one plain query, and the SQLite query they became: screens run the
        // same few queries over and over, and their translation depends only on the catalogue.
        QHash<QString, QString> consultas;
    } memoria;

    ConexaoEmbutida() = default;
    ~ConexaoEmbutida();
    ConexaoEmbutida(const ConexaoEmbutida&) = delete;
    ConexaoEmbutida& operator=(const ConexaoEmbutida&) = delete;

    // Other connections' changes are seen through the data version: a schema another station
    // changed meanwhile is read again by the next batch.
    void validaMemoria();
    // This connection changed (or may have changed) the catalogue.
    void sujaMemoria() { memoria.suja = true; }
    // Changes whenever the memo is emptied: translations kept elsewhere are valid while it holds.
    std::uint64_t geracaoDoCatalogo() const { return memoria.geracao; }

    // The functions that read this session's state (@@TRANCOUNT, @@ROWCOUNT...), on the open
    // connection.
    void registraFuncoesDaSessao();
    // A file made by an older version of this program has an older sysobjects view.
    void atualizaVisaoSysobjects();

    void controla(tsql::ControleTransacao controle);
    // Rolls back whatever is open, however it was opened.
    void desfazTudo();
    // Finalizes the statements kept prepared: before the connection closes.
    void esqueceInstrucoes();

    QSqlDatabase db() const { return QSqlDatabase::database(nomeConexao, false); }

    // Runs a statement through the Qt driver (transaction control, pragmas, DDL).
    QSqlQuery executa(const QString& sql, const QVariantList& valores = {}) const;
    // Runs a statement that returns no rows, with its ? and @name parameters bound; the rows it
    // changed. The statement stays prepared for the next time.
    qint64 executaPreparada(const QString& sql, const QVariantList& valores = {},
                            const ValoresDeVariaveis* variaveis = nullptr);
    // Steps a query kept prepared, calling `porLinha` on each row; `porLinha` runs no SQL.
    void percorre(const QString& sql, const ValoresDeVariaveis* variaveis,
                  const std::function<void(sqlite3_stmt*)>& porLinha, const QVariantList& valores = {});
    // Runs a query on the connection itself and gives its rows. Prepared here rather than through
    // the Qt driver: SQLite prepares a statement again when another connection changed the schema,
    // and only the statement itself then knows how many columns it has.
    std::unique_ptr<Cursor> consulta(const QString& sql, const QVariantList& valores = {},
                                     const ValoresDeVariaveis* variaveis = nullptr);

    // Replaces a table's CREATE text when the rows stored under the old one are just as valid under
    // the new one, the way SQLite documents for such changes: no row moves. The schema version goes
    // up so that every connection reads the new text.
    void redefineTabela(const QString& tabela, const QString& definicao);
    QStringList colunasNoArquivo(const QString& tabela) const;

    // The database's name, as SQL Server's messages and catalogue give it: the file's.
    QString nomeBanco() const { return QFileInfo(arquivo).completeBaseName(); }

    CatalogoEmbutido catalogo() const { return CatalogoEmbutido(db(), nomeBanco()); }

    // Runs `corpo` all-or-nothing, inside the caller's transaction when there is one. Its own
    // transaction is IMMEDIATE for bodies that write: only a transaction that holds the write lock
    // from its start waits for other processes instead of failing "database is locked".
    template <typename F> auto atomico(F&& corpo, bool escreve = true)
    {
        // Inside another atomic body too (a trigger's statement): a savepoint.
        const bool proprio = semTransacao();
        executaPreparada(proprio ? (escreve ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))
                                 : QStringLiteral("SAVEPOINT pdv_atomico"));
        try {
            auto r = corpo();
            executaPreparada(proprio ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE pdv_atomico"));
            return r;
        } catch (...) {
            desfazAtomico(proprio);
            throw;
        }
    }

private:
    bool semTransacao() const;
    void desfazAtomico(bool proprio);
    sqlite3_stmt* prepara(const QString& sql);
    // The statement kept prepared for `sql`, or a copy when it is stepping already.
    sqlite3_stmt* preparada(const QString& sql);
    // Resets a statement `preparada` gave, or finalizes it when it was a copy.
    void devolve(sqlite3_stmt* st);
    void vincula(sqlite3_stmt* st, const QVariantList& valores, const ValoresDeVariaveis* variaveis);
    QHash<QString, sqlite3_stmt*> preparadas_;
    std::vector<sqlite3_stmt*> copias_; // in use, finalized when given back
};

// The catalogue as the translator sees it, answered from the connection's memo while it holds.
class CatalogoMemorizado : public tsql::Catalogo {
public:
    CatalogoMemorizado(const CatalogoEmbutido& base, ConexaoEmbutida& c)
        : base_(base), tabelas_(c.memoria.tabelas), objetos_(c.memoria.objetos), temporarias_(c.temporarias)
    {
    }
    std::optional<tsql::TabelaNoBanco> tabela(const QString& nome) const override;
    std::optional<tsql::ObjetoNoBanco> objeto(const QString& nome) const override;

private:
    const CatalogoEmbutido& base_;
    QHash<QString, std::optional<tsql::TabelaNoBanco>>& tabelas_;
    QHash<QString, std::optional<tsql::ObjetoNoBanco>>& objetos_;
    const QHash<QString, tsql::TabelaNoBanco>& temporarias_;
};

// What a running batch reports back to the caller.
struct Execucao {
    std::unique_ptr<Cursor> linhas; // the batch's first result set
    int afetadas = -1;
    QString consultaSimples;       // the SQLite query, when the batch was one plain query
    std::exception_ptr erroAdiado; // the first statement refused: raised when the batch ends
};

} // namespace pdv::embutido
