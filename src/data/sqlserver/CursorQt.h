#pragma once
// Rows of a QSqlQuery, read forward one at a time.

#include "data/sql/Cursor.h"

#include <QSqlQuery>

#include <functional>

namespace pdv {

class CursorQt : public Cursor {
public:
    // Reads an executed, active query. `converte`, when given, turns each raw value of a column
    // into the program's type for that column (a backend that stores dates as text uses it).
    using Conversor = std::function<QVariant(int coluna, const QVariant& bruto)>;
    explicit CursorQt(QSqlQuery consulta, QList<DescricaoColuna> colunas = {}, Conversor converte = {});

    const QList<DescricaoColuna>& colunas() const override { return colunas_; }
    bool proxima(QList<QVariant>& linha) override;

private:
    QSqlQuery consulta_;
    QList<DescricaoColuna> colunas_;
    Conversor converte_;
};

} // namespace pdv
