#pragma once
// Rows of an executed query read straight from its SQLite statement, each value converted once to
// the program's type. The cursor owns the statement and finalizes it.

#include "data/sql/Cursor.h"

#include <vector>

struct sqlite3_stmt;

namespace pdv {

class CursorSqlite : public Cursor {
public:
    // `instrucao` is the query's statement, already stepped once.
    CursorSqlite(sqlite3_stmt* instrucao, QList<DescricaoColuna> colunas);
    ~CursorSqlite() override;
    CursorSqlite(const CursorSqlite&) = delete;
    CursorSqlite& operator=(const CursorSqlite&) = delete;

    const QList<DescricaoColuna>& colunas() const override { return colunas_; }
    bool proxima(QList<QVariant>& linha) override;

private:
    QVariant valor(int coluna) const;

    sqlite3_stmt* instrucao_;
    QList<DescricaoColuna> colunas_;
    bool primeira_ = true;
    bool fim_ = false;
};

} // namespace pdv
