#pragma once
// The embedded database: SQLite through Qt's QSQLITE driver, running the program's T-SQL through
// a compatibility layer, with SQL Server's catalogue shapes, and procedures run from their T-SQL text.

#include "data/sql/Backend.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pdv {

namespace embutido {
class Interpretador;
struct Execucao;
} // namespace embutido

class BackendEmbutido : public Backend {
public:
    explicit BackendEmbutido(QString arquivo, ArquivoBase abertura = ArquivoBase::Existente);
    ~BackendEmbutido() override;

    // The clock GETDATE() reads; the system clock when empty (tests fix it).
    static void DefineRelogio(std::function<QDateTime()> relogio);
    // Receives every SQLite statement the backend runs, with its bound values (benchmarks replay them).
    using Rastreio = std::function<void(const QString& sql, const QVariantList& valores)>;
    static void DefineRastreio(Rastreio rastreio);
    // How long a statement waits for another process's lock before failing.
    static inline int EsperaBloqueioMs = 10000;

    void abre() override;
    void fecha() override;
    bool aberto() const override;
    std::unique_ptr<Cursor> consulta(const QString& sql, int tempoLimiteS) override;
    int executa(const QString& sql, int tempoLimiteS) override;
    ResultadoLote lote(const QString& sql, int tempoLimiteS) override;
    ResultadoProcedimento procedimento(const QString& nome, const QList<QVariant>& parametros,
                                       int tempoLimiteS) override;
    void iniciaTransacao() override;
    void confirmaTransacao() override;
    void desfazTransacao() override;
    bool emTransacao() const override;
    std::unique_ptr<TravaBanco> trava(const QString& recurso) override;

private:
    // ErroBanco when the connection is not open.
    void exigeAberto() const;

    struct Estado;
    std::unique_ptr<Estado> e_;

    void executaLote(const QString& sql, embutido::Execucao& ex);
    embutido::Interpretador interpretador();
    // Runs `corpo` as one batch: on failure, the transaction the batch opened is undone.
    template <typename F> void emLote(F&& corpo);
    // The system procedures the embedded database carries out itself; none for others.
    std::optional<ResultadoProcedimento> nativo(const QString& nome, const QList<QVariant>& parametros);
    // sp_helptext: the lines of an object's text.
    ResultadoProcedimento textoDoObjeto(const QString& nome);
};

} // namespace pdv
