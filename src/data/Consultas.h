#pragma once
// The operations every window uses to run SQL on the shared connection: queries, commands,
// database flags, sequence numbers, transactions and the clock. Every statement runs with the
// 600-second command time-out.

#include "data/dataset/DataSet.h"
#include "data/sql/Backend.h"

#include <QString>

#include <memory>

namespace pdv {

// Opens `sql` on `consulta` (tQry1 when null) on its first row; the number of rows fetched.
// Runs of blanks become one blank and "WHERE AND" loses its AND. On error the statement goes to
// sql.err and a message, and the error propagates. `tempoLimiteS` is accepted for the callers'
// sake: every statement runs with 600 seconds.
int AbreSql(const QString& sql, DataSet* consulta = nullptr, int tempoLimiteS = 60);
// Runs a command; the rows affected. A database error raises a rewritten error when
// `levantaErro`, else gives -1 silently.
int ExecSql(const QString& sql, bool levantaErro);

// With the sentinel value reads flag `nome` (trimmed VALOR, empty when never written); with any
// other value, the empty text included, writes it and returns the empty text.
QString FlagDb(const QString& nome, const QString& valor);
// The next number of sequence `nome`.
int PegaNumero(const QString& nome);

void IniciaTransacao();
void ConfirmaTransacao();
// Rolls back; with `avisa`, then tells the user "Falha no processamento da transação atual.".
void DesfazTransacao(bool avisa);

// A transaction for a scope: begun here (or joined, when one is open), committed by `confirma`,
// rolled back when the scope ends without it. On an error's way out the rollback never replaces
// that error, and `Aviso::Avisa` then tells the user "Falha no processamento da transação atual.".
class Transacao {
public:
    enum class Aviso { Calado, Avisa };
    explicit Transacao(Aviso aviso = Aviso::Calado);
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;
    ~Transacao() noexcept(false);

    void confirma();

private:
    Aviso aviso_;
    int errosAntes_;
    bool aberta_ = true;
};

// Takes the exclusive lock `recurso` shared by every station of the database, without waiting;
// null when another station holds it. It ends with the object or with the process.
std::unique_ptr<TravaBanco> TravaExclusiva(const QString& recurso);

// The computer's clock (and DataSistema) take the server's time.
void SincronizaRelogio();
// Closes every data set of the data module.
void FechaDatasets();

// "function_estoque_auxiliar(<branch>)" when CompraCustoPorFilial, else " estoque ".
QString OrigemEstoque();
// The join with the branch's stock costs when CompraCustoPorFilial, else empty.
QString JuncaoEstoque(int codigoFilial);

// The file failing statements are written to: "sql.err" in the program's own temporary folder
// (PastaTempSistemaPrivada), 0600, never through a link.
QString ArquivoSqlErr();

} // namespace pdv
