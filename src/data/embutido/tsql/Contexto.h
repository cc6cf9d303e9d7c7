#pragma once
// What the rewrite steps share while one T-SQL statement is translated (one context per statement).

#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/embutido/tsql/Token.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace pdv::tsql {

// A statement that begins, commits or rolls back a transaction: the backend runs it itself.
enum class ControleTransacao { Nenhum, Inicia, Confirma, Desfaz };

// The variables a statement may name (a batch's, a routine's parameters) with their types.
class VariaveisDeclaradas {
public:
    virtual ~VariaveisDeclaradas() = default;
    // The declared type of `nome` ("@x", in any case); null when it is not declared.
    virtual const TipoDeclarado* tipo(const QString& nome) const = 0;
};

class Contexto {
public:
    Contexto(Tokens tokens, QString original, const Catalogo& catalogo)
        : tokens(std::move(tokens)), original(std::move(original)), catalogo(catalogo)
    {
    }

    Tokens tokens;    // the statement without blanks or comments, edited in place
    QString original; // the batch text the tokens' positions refer to
    const Catalogo& catalogo;
    const VariaveisDeclaradas* variaveis = nullptr;

    // Set by a step that takes the whole statement over: the SQLite statements to run in order
    // (possibly none: a statement with no effect here). Later steps leave the statement alone.
    bool tratado = false;
    QStringList saida;
    // Tables whose CREATE text changes without moving rows (table name, new text): the backend
    // edits the schema, before `saida` runs.
    QList<QPair<QString, QString>> definicoesNovas;
    ControleTransacao transacao = ControleTransacao::Nenhum;
    // An INSERT into a table with an identity: the backend reads the value it took (@@IDENTITY).
    QString tabelaComIdentidade;
    // An INSERT that names the identity column: refused unless IDENTITY_INSERT is ON for the table.
    bool identidadeInformada = false;
    // CREATE TABLE #t and DROP TABLE #t: the backend keeps the temporary tables of the connection.
    std::optional<TabelaNoBanco> temporariaCriada;
    QString temporariaRemovida;
    // SET IDENTITY_INSERT table ON|OFF: the backend keeps it for the connection.
    std::optional<std::pair<QString, bool>> identidadeExplicita;

    // The declared type of a variable the statement names; nothing when it is not declared.
    std::optional<TipoDeclarado> tipoDaVariavel(const QString& nome) const
    {
        const TipoDeclarado* t = variaveis ? variaveis->tipo(nome) : nullptr;
        return t ? std::optional(*t) : std::nullopt;
    }

    // Translates a column's default in DDL with the expression steps.
    std::function<QString(const Tokens&)> traduzPadrao;

    void assume(QStringList sqlite)
    {
        tratado = true;
        saida = std::move(sqlite);
    }

    // The class of a column named in the statement (`qualificador` is a table name or alias,
    // empty when the column is bare); nothing when no table of the statement declares it.
    std::optional<ClasseTipo> classeDaColuna(const QString& qualificador, const QString& coluna);
    // The same column as declared; null when no table of the statement declares it.
    const ColunaNoBanco* colunaDeclarada(const QString& qualificador, const QString& coluna);

private:
    bool tabelasLidas_ = false;
    QHash<QString, TabelaNoBanco> porNome_; // upper-case table name or alias
    std::vector<QString> ordem_;
    void leTabelas();
};

} // namespace pdv::tsql
