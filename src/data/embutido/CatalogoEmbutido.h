#pragma once
// The emulated catalogue kept inside the database file: what T-SQL declared for each table (for the
// translator), and SQL Server's sp_columns and sp_helpindex result sets built from it.

#include "data/embutido/tsql/Catalogo.h"
#include "data/sql/Cursor.h"

#include <QSqlDatabase>

#include <memory>

namespace pdv::embutido {

class CatalogoEmbutido : public tsql::Catalogo {
public:
    // `banco`: the name sp_columns reports as TABLE_QUALIFIER.
    CatalogoEmbutido(QSqlDatabase db, QString banco) : db_(std::move(db)), banco_(std::move(banco)) {}

    std::optional<tsql::TabelaNoBanco> tabela(const QString& nome) const override;
    std::optional<tsql::ObjetoNoBanco> objeto(const QString& nome) const override;

    // sp_columns: the 19 columns in SQL Server's order; "_" and "%" in the name are wildcards.
    std::unique_ptr<Cursor> spColumns(const QString& tabela) const;
    // sp_helpindex: index_name, index_description, index_keys; ErroBanco for an unknown table or
    // one without indexes, as SQL Server.
    std::unique_ptr<Cursor> spHelpIndex(const QString& tabela) const;

private:
    QSqlDatabase db_;
    QString banco_;
};

} // namespace pdv::embutido
