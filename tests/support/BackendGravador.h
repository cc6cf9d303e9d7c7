#pragma once
// A backend that passes everything on to another one, keeping every statement it was given, and
// that can be told to fail a statement (a server error in the middle of a run).

#include "data/sql/Backend.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace pdv::teste {

class BackendGravador : public Backend {
public:
    explicit BackendGravador(std::unique_ptr<Backend> real) : real_(std::move(real)) {}

    QStringList instrucoes;   // statements and batches, in order (procedures as "EXEC name")
    QStringList modificacoes; // those given to `executa`
    // Returns true for a statement that must fail instead of running.
    std::function<bool(const QString&)> falha;

    void abre() override { real_->abre(); }
    void fecha() override { real_->fecha(); }
    bool aberto() const override { return real_->aberto(); }
    std::unique_ptr<Cursor> consulta(const QString& sql, int tempoLimiteS) override
    {
        registra(sql);
        return real_->consulta(sql, tempoLimiteS);
    }
    int executa(const QString& sql, int tempoLimiteS) override
    {
        registra(sql);
        modificacoes << sql;
        return real_->executa(sql, tempoLimiteS);
    }
    ResultadoLote lote(const QString& sql, int tempoLimiteS) override
    {
        registra(sql);
        modificacoes << sql;
        return real_->lote(sql, tempoLimiteS);
    }
    ResultadoProcedimento procedimento(const QString& nome, const QList<QVariant>& parametros,
                                       int tempoLimiteS) override
    {
        registra(QStringLiteral("EXEC ") + nome);
        return real_->procedimento(nome, parametros, tempoLimiteS);
    }
    void iniciaTransacao() override { real_->iniciaTransacao(); }
    void confirmaTransacao() override { real_->confirmaTransacao(); }
    void desfazTransacao() override { real_->desfazTransacao(); }
    bool emTransacao() const override { return real_->emTransacao(); }
    std::unique_ptr<TravaBanco> trava(const QString& recurso) override
    {
        registra(QStringLiteral("TRAVA ") + recurso);
        return real_->trava(recurso);
    }

private:
    void registra(const QString& sql)
    {
        instrucoes << sql;
        if (falha && falha(sql)) throw ErroBanco(QStringLiteral("Falha provocada pelo teste."));
    }

    std::unique_ptr<Backend> real_;
};

} // namespace pdv::teste
