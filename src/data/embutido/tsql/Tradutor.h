#pragma once
// The T-SQL compatibility layer: splits a batch into statements and runs each through the ordered
// chain of rewrite steps, giving the SQLite statements to execute in its place.

#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/Contexto.h"
#include "data/embutido/tsql/SeparadorLote.h"
#include "data/embutido/tsql/Token.h"
#include "data/embutido/tsql/passos/Passo.h"

#include <QPair>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <utility>

namespace pdv::tsql {

struct Traducao {
    QStringList sqlite;         // to run in order (none: nothing to do here)
    bool retornaLinhas = false; // the last statement is a query whose rows are the result
    ControleTransacao transacao = ControleTransacao::Nenhum; // BEGIN TRAN, COMMIT, ROLLBACK
    // Tables whose CREATE text the backend replaces, before `sqlite` runs (name, new text).
    QList<QPair<QString, QString>> definicoesNovas;
    QString tabelaComIdentidade;      // an INSERT into a table with an identity column
    bool identidadeInformada = false; // ... that gives the identity's value itself
    std::optional<std::pair<QString, bool>> identidadeExplicita; // SET IDENTITY_INSERT table ON|OFF
    std::optional<TabelaNoBanco> temporariaCriada;               // CREATE TABLE #t
    QString temporariaRemovida;                                  // DROP TABLE #t
};

class Tradutor {
public:
    // `variaveis`: the variables the statements may name, which stay in the SQLite text as named
    // parameters (@x) for the caller to bind.
    explicit Tradutor(const Catalogo& catalogo, const VariaveisDeclaradas* variaveis = nullptr)
        : catalogo_(catalogo), variaveis_(variaveis)
    {
    }

    // The statements of a batch. ErroBanco for an unclosed string, identifier or comment.
    static std::vector<Instrucao> separa(const QString& lote);
    // A statement (not an IF) of a batch. ErroBanco with SQL Server's message when
    // it cannot run (a missing object to drop, an existing one to create...).
    Traducao traduz(const Instrucao& instrucao) const;
    // The condition of an IF as a SQLite query returning 1 or 0.
    QString traduzCondicao(const Instrucao& instrucao) const;
    // An expression or query fragment through the expression steps only.
    QString traduzExpressao(const Tokens& tokens) const;
    // A column's default in DDL: the expression steps without collations.
    QString traduzPadrao(const Tokens& tokens) const;
    // Every statement of a batch translated in order, the conditions of IFs included (tests, fuzzing).
    QStringList traduzLote(const QString& lote);

    // The chain, in order: statement steps first, then the expression steps.
    static const std::vector<std::unique_ptr<Passo>>& passos();

private:
    const Catalogo& catalogo_;
    const VariaveisDeclaradas* variaveis_;
};

} // namespace pdv::tsql
