/*
 * Wraps an executed QSqlQuery as a forward Cursor, with column descriptions given by the caller or
 * read from the query's record.
 */
#include "data/sqlserver/CursorQt.h"

#include <QSqlField>
#include <QSqlRecord>

namespace pdv {

CursorQt::CursorQt(QSqlQuery consulta, QList<DescricaoColuna> colunas, Conversor converte)
    : consulta_(std::move(consulta)), colunas_(std::move(colunas)), converte_(std::move(converte))
{
    // Empty means none were given: the record's fields supply name, type and length, with a
    // non-positive length stored as 0.
    if (colunas_.isEmpty()) {
        const QSqlRecord registro = consulta_.record();
        for (int i = 0; i < registro.count(); ++i) {
            const QSqlField f = registro.field(i);
            colunas_.append({f.name(), QMetaType::Type(f.metaType().id()), f.length() > 0 ? f.length() : 0});
        }
    }
}

bool CursorQt::proxima(QList<QVariant>& linha)
{
    if (!consulta_.next()) return false;
    // The row ends up with exactly one value per column, whatever it held before.
    linha.resize(colunas_.size());
    for (int i = 0; i < colunas_.size(); ++i) {
        const QVariant bruto = consulta_.value(i);
        linha[i] = converte_ ? converte_(i, bruto) : bruto;
    }
    return true;
}

} // namespace pdv
