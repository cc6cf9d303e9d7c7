#pragma once
// A backend that records every statement and procedure call and answers from a script, for the
// logic above the backends (query helpers, caches) without a database.

#include "data/sql/Backend.h"

#include <QHash>
#include <QStringList>

#include <functional>

namespace pdv::teste {

class BackendRoteirizado : public Backend {
public:
    struct Chamada {
        QString tipo;  // "consulta", "executa", "procedimento"
        QString texto; // the statement or the procedure name
        QList<QVariant> parametros;
        int tempoLimiteS = 0;
    };
    std::vector<Chamada>* chamadas; // outlives the backend, which the connection owns

    // Answers: by procedure name, and for statements a function of the SQL (null: no rows).
    QHash<QString, std::function<ResultadoProcedimento(const QList<QVariant>&)>> procedimentos;
    std::function<std::unique_ptr<Cursor>(const QString&)> respostaConsulta;
    std::function<int(const QString&)> respostaExecuta;

    explicit BackendRoteirizado(std::vector<Chamada>* registro) : chamadas(registro) {}

    void abre() override { aberto_ = true; }
    void fecha() override { aberto_ = false; }
    bool aberto() const override { return aberto_; }
    std::unique_ptr<Cursor> consulta(const QString& sql, int t) override
    {
        chamadas->push_back({QStringLiteral("consulta"), sql, {}, t});
        return respostaConsulta ? respostaConsulta(sql) : nullptr;
    }
    int executa(const QString& sql, int t) override
    {
        chamadas->push_back({QStringLiteral("executa"), sql, {}, t});
        return respostaExecuta ? respostaExecuta(sql) : 0;
    }
    ResultadoLote lote(const QString& sql, int t) override
    {
        chamadas->push_back({QStringLiteral("lote"), sql, {}, t});
        ResultadoLote r;
        r.linhas = respostaConsulta ? respostaConsulta(sql) : nullptr;
        if (!r.linhas && respostaExecuta) r.afetadas = respostaExecuta(sql);
        return r;
    }
    ResultadoProcedimento procedimento(const QString& nome, const QList<QVariant>& p, int t) override
    {
        chamadas->push_back({QStringLiteral("procedimento"), nome, p, t});
        const auto f = procedimentos.constFind(nome);
        if (f == procedimentos.constEnd())
            throw ErroBanco(QStringLiteral("Could not find stored procedure '%1'.").arg(nome));
        return (*f)(p);
    }
    void iniciaTransacao() override
    {
        transacao_ = true;
        chamadas->push_back({QStringLiteral("inicia"), {}, {}, 0});
    }
    void confirmaTransacao() override
    {
        transacao_ = false;
        chamadas->push_back({QStringLiteral("confirma"), {}, {}, 0});
    }
    void desfazTransacao() override
    {
        transacao_ = false;
        chamadas->push_back({QStringLiteral("desfaz"), {}, {}, 0});
        if (falhaAoDesfazer) throw ErroBanco(QStringLiteral("Communication link failure"));
    }
    bool falhaAoDesfazer = false;
    bool emTransacao() const override { return transacao_; }
    std::unique_ptr<TravaBanco> trava(const QString& recurso) override
    {
        chamadas->push_back({QStringLiteral("trava"), recurso, {}, 0});
        return std::make_unique<TravaBanco>();
    }

private:
    bool aberto_ = false;
    bool transacao_ = false;
};

// Rows in memory, all columns text unless typed.
inline std::unique_ptr<Cursor> Linhas(const QStringList& colunas, std::vector<QList<QVariant>> linhas,
                                      QList<QMetaType::Type> tipos = {})
{
    QList<DescricaoColuna> d;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        d.append({colunas[i], i < tipos.size() ? tipos[i] : QMetaType::QString, 0});
    return std::make_unique<CursorMemoria>(d, std::move(linhas));
}

} // namespace pdv::teste
