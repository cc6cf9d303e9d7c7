#pragma once
// Each user's column layout of a model: the order and the last visible column stored in
// fieldsCon by the lookup window, applied once per table and process.

#include <QSet>
#include <QString>

namespace pdv {

class DataSet;

class LayoutColunas {
public:
    // Reads the current user's layout of the model's table the first time the table is seen
    // (recorded even when the user has none) and moves and shows the fields by it.
    void aplica(DataSet& modelo);

private:
    QSet<QString> aplicados_; // upper-case table names
};

} // namespace pdv
