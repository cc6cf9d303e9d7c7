#pragma once
// Rows for tests on a database at the current structure: the values a test cares about, and
// something of the right type in every other column that may not be null.

#include <QString>
#include <QVariantHash>

namespace pdv::teste {

// Inserts one row into `tabela` through ExecSql. `valores` by column name (any case); a QString
// goes in quoted, a number bare, a QDate as a date literal.
void InsereLinha(const QString& tabela, const QVariantHash& valores);

// The value a column of the final structure gets when the test does not care: 1 for a number,
// 'X' for a text, a fixed date for a date.
QVariant ValorDeEnchimento(const QString& tipoDeclarado);

} // namespace pdv::teste
