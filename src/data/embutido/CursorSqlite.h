#pragma once
// Rows of an executed query read straight from its SQLite statement, each value converted once to
// the program's type. The query keeps owning the statement; its own row fetching is not used again.

#include "data/conexao/Cursor.h"

#include <QSqlQuery>

#include <vector>

struct sqlite3_stmt;

namespace pdv {

class CursorSqlite : public Cursor {
public:
    // `instrucao` is the query's statement, already stepped once by the query's execution.
    CursorSqlite(QSqlQuery consulta, sqlite3_stmt* instrucao, QList<DescricaoColuna> colunas);

    const QList<DescricaoColuna>& colunas() const override { return colunas_; }
    bool proxima(QList<QVariant>& linha) override;

private:
    QVariant valor(int coluna) const;

    QSqlQuery consulta_;
    sqlite3_stmt* instrucao_;
    QList<DescricaoColuna> colunas_;
    bool primeira_ = true;
    bool fim_ = false;
};

} // namespace pdv
