#pragma once
// Runs T-SQL with variables and control flow on the embedded database: batches, and procedures
// from their own CREATE text. Each plain statement goes through the translator with its variables
// left as named parameters that SQLite binds (never pasted into the SQL); control flow,
// assignments, EXEC, RAISERROR, THROW and TRY ... CATCH are carried out here.

#include "data/embutido/ConexaoEmbutida.h"
#include "data/embutido/procedural/Gatilhos.h"
#include "data/embutido/procedural/Rotina.h"
#include "data/embutido/procedural/Variaveis.h"
#include "data/embutido/tsql/Tradutor.h"

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace pdv::embutido {

// Translations kept per statement of a text that runs many times (a procedure, a loop's body),
// valid while the catalogue they were made from holds.
class MemoDeTraducoes {
public:
    // The translation made by `gera` for part `parte` of `instrucao`, made once per catalogue.
    // Shared, so that a caller keeps it while a nested run of the same text empties the memo.
    std::shared_ptr<const tsql::Traducao> traducao(const void* instrucao, int parte, std::uint64_t geracao,
                                                   const std::function<tsql::Traducao()>& gera);

private:
    std::uint64_t geracao_ = 0;
    QHash<QPair<quintptr, int>, std::shared_ptr<const tsql::Traducao>> feitas_;
};

// A procedure or trigger ready to run: its text read once, its statements' translations kept.
struct RotinaCompilada {
    QString texto;
    Rotina rotina;
    MemoDeTraducoes memo;
};

// What the procedural layer keeps for the connection between batches.
struct CacheProcedural {
    QHash<QString, std::shared_ptr<RotinaCompilada>> rotinas; // by upper-case name
    // The triggers of each table (upper-case name), in creation order, while the catalogue holds.
    std::uint64_t geracao = 0;
    QHash<QString, std::vector<std::shared_ptr<RotinaCompilada>>> gatilhos;
};

class Interpretador {
public:
    // The procedures the embedded database carries out itself (sp_columns...): none for others.
    using Nativo = std::function<std::optional<ResultadoProcedimento>(const QString& nome,
                                                                      const QList<QVariant>& valores)>;

    Interpretador(ConexaoEmbutida& conexao, CacheProcedural& cache, Nativo nativo)
        : c_(conexao), cache_(cache), nativo_(std::move(nativo))
    {
    }

    // Runs a batch, the connection's memo validated; its rows, counts and the first refused
    // statement go to `ex`.
    void lote(const std::vector<tsql::Instrucao>& instrucoes, Execucao& ex);
    // Calls a procedure with values by position (the program's own calls); its first result set
    // goes to `ex`.
    int chama(const QString& nome, const QList<QVariant>& valores, Execucao& ex);
    // Runs the scalar function `nome` with its arguments by position; the value it returns.
    QVariant funcao(const QString& nome, const QVariantList& valores);

private:
    enum class Fluxo { Segue, Interrompe, Continua, Retorna };
    struct Quadro;
    struct Argumento;

    Fluxo executa(const std::vector<tsql::Instrucao>& instrucoes, Quadro& q);
    Fluxo executa(const tsql::Instrucao& i, Quadro& q);
    Fluxo simples(const tsql::Instrucao& i, Quadro& q);
    Fluxo tente(const tsql::Instrucao& i, Quadro& q);

    // A CREATE or ALTER of a procedure, trigger or scalar function, whose body is checked first.
    static bool criaRotina(const tsql::Tokens& t);
    // Refuses, with SQL Server's message, a body that does not parse or names a column, variable
    // or clause wrongly; a table that does not exist yet is let through (deferred name resolution).
    void verificaRotina(const tsql::Instrucao& i);
    // Walks every branch once, translating and preparing each query and write without running it.
    void ensaia(const std::vector<tsql::Instrucao>& instrucoes, Quadro& q);
    void ensaiaSql(const QString& sql, Quadro& q);

    void declara(const tsql::Instrucao& i, Quadro& q);
    void atribui(const tsql::Instrucao& i, Quadro& q);
    void atribuiPorConsulta(const tsql::Instrucao& i, Quadro& q);
    void levanta(const tsql::Instrucao& i, Quadro& q);
    void lanca(const tsql::Instrucao& i, Quadro& q);
    void executaProcedimento(const tsql::Instrucao& i, Quadro& q);
    void instrucaoSql(const tsql::Instrucao& i, Quadro& q);
    void executaTraducao(const tsql::Instrucao& i, const tsql::Traducao& t, Quadro& q);

    // Calls `nome` with the arguments as given; the return value. OUTPUT arguments get their values.
    int chamaRotina(const QString& nome, std::vector<Argumento>& argumentos, int nivel);
    // The functions running, one inside the other.
    static int& chamadasDeFuncao();
    // ErroDeLote 217 past SQL Server's 32 levels of calls.
    static void exigeNivel(int nivel);
    // The routine `nome` of the catalogue when it is one of kind `xtype` ("P", "FN"); null otherwise.
    std::shared_ptr<RotinaCompilada> doCatalogo(const QString& nome, QStringView xtype);
    // The routine of the object `nome` with text `texto`, read once.
    std::shared_ptr<RotinaCompilada> compilada(const QString& nome, const QString& texto);
    // The triggers of `alvo`'s table for its event, in creation order.
    std::vector<std::shared_ptr<RotinaCompilada>> gatilhos(const AlvoDml& alvo);
    // Runs the statements of a write `t` on `alvo`'s table with its triggers after it; the rows it
    // changed. `disparou` turns true when the triggers start.
    qint64 escreveComGatilhos(const tsql::Traducao& t, const AlvoDml& alvo,
                              const std::vector<std::shared_ptr<RotinaCompilada>>& disparados, Quadro& q,
                              bool& disparou);

    bool condicao(const tsql::Instrucao& i, Quadro& q);
    // The values of `sql`'s first row (none: no row), the frame's variables bound.
    std::optional<QVariantList> primeiraLinha(const QString& sql, Quadro& q);
    // The first row of the query `consulta` makes, translated once per part of `i`.
    std::optional<QVariantList> avalia(const tsql::Instrucao& i, int parte, Quadro& q,
                                       const std::function<tsql::Tokens()>& consulta);
    // The values of the comma-separated expressions `partes` of `i` (RAISERROR's, THROW's).
    QVariantList argumentos(const tsql::Instrucao& i, const std::vector<std::pair<size_t, size_t>>& partes,
                            Quadro& q);
    // `valor` converted to `tipo` as CAST does.
    QVariant converte(const QVariant& valor, const QString& tipo);
    std::shared_ptr<const tsql::Traducao> traducao(const tsql::Instrucao& i, int parte, Quadro& q,
                                                   const std::function<tsql::Instrucao()>& instrucao);

    ConexaoEmbutida& c_;
    CacheProcedural& cache_;
    Nativo nativo_;
    Execucao* ex_ = nullptr;
    int tentativas_ = 0;     // TRY blocks open: a refused statement goes to their CATCH
    int gatilhosAtivos_ = 0; // triggers running, one inside the other
    int ensaio_ = 0;         // checking a routine's body: statements are prepared, never run
    QStringList mensagens_;  // RAISERROR messages below severity 11, for the error that follows
};

} // namespace pdv::embutido
