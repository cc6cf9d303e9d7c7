#pragma once
// What the triggers need around the statement that fires them: the table and event of an INSERT,
// UPDATE or DELETE, the temporary tables that catch its rows (SQL Server's `inserted` and
// `deleted`), and the body's names rewritten to them.

#include "data/embutido/tsql/Catalogo.h"
#include "data/embutido/tsql/Token.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace pdv::embutido {

// The table an INSERT, UPDATE or DELETE writes and the event it is for its triggers.
struct AlvoDml {
    QString tabela;
    QString evento; // "INSERT", "UPDATE" or "DELETE"
    // The columns UPDATE(col) finds changed: those of SET; every one for an INSERT.
    std::optional<QStringList> colunas;
};

// The target of the statement `t`; nothing when it is no INSERT, UPDATE or DELETE.
std::optional<AlvoDml> AlvoDaInstrucao(const tsql::Tokens& t);

// The names of the tables that hold the rows of the statement that fired the triggers at
// `profundidade` (0 for a statement outside any trigger).
QString TabelaInseridos(int profundidade);
QString TabelaRemovidos(int profundidade);

// The statements that make the tables of `profundidade` and the SQLite trigger that fills them
// while one `evento` statement runs on `tabela` (whose columns are `colunas`), and those that take
// the SQLite trigger away once it ran, and the tables once the triggers ran.
QStringList CriaCaptura(const QString& tabela, const QStringList& colunas, const QString& evento,
                        int profundidade);
QStringList EncerraCaptura(int profundidade);
// The tables alone, empty: what a trigger's body is checked against when it is created.
QStringList CriaTabelasDeCaptura(const QString& tabela, int profundidade);
QStringList RemoveCaptura(int profundidade);

// A trigger's statement as it runs at `profundidade`: `inserted` and `deleted` name the tables of
// that depth, and UPDATE(col) asks PDV_ATUALIZADA('col').
void ReescreveParaGatilho(tsql::Tokens& t, int profundidade);

// The catalogue a trigger's statements are translated with: the tables of its depth have the
// columns of the trigger's table.
class CatalogoDoGatilho : public tsql::Catalogo {
public:
    CatalogoDoGatilho(const tsql::Catalogo& base, const QString& tabela, int profundidade)
        : base_(base), tabela_(tabela), profundidade_(profundidade)
    {
    }
    std::optional<tsql::TabelaNoBanco> tabela(const QString& nome) const override;
    std::optional<tsql::ObjetoNoBanco> objeto(const QString& nome) const override
    {
        return base_.objeto(nome);
    }

private:
    const tsql::Catalogo& base_;
    QString tabela_;
    int profundidade_;
};

} // namespace pdv::embutido
