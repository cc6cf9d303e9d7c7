#pragma once
// Composing SQL text safely: the one quoting helper, checked numbers, the literal formats the
// suite's statements use, and the masking of secrets before a statement is shown or logged.

#include "core/Currency.h"

#include <QDateTime>
#include <QString>

namespace pdv {

// 'text' with every inner quote doubled: a value can never end the literal early.
QString QuotedStr(const QString& texto);
// QuotedStr for a password, PIN, token or other secret: the literal is registered, so that no
// message or log shows it, whatever the shape of the statement it goes into.
QString QuotedStrSegredo(const QString& segredo);
// [name] with every inner "]" doubled, as SQL Server delimits identifiers: a name can never end
// the brackets early.
QString NomeSql(const QString& nome);
// A value the statement writes bare: accepted only when it is a decimal number ("-12", "3.5");
// otherwise ErroPdv naming the value.
QString NumeroSql(const QString& texto);
// A number as a SQL decimal literal: shortest form, "." as separator (1234.5).
QString ValorSqlDecimal(Currency valor);
// 'mm/dd/yyyy' (modo 0), with " 00:00:00" (modo 1) or " 23:59:59" (modo 2).
QString DataSql(int modo, const QDateTime& momento);

// The statement with every registered secret replaced by '****', and, as a second line of
// defence, the values compared with or inserted into secret columns (rights text, PINs, tokens,
// passwords), for messages and sql.err.
QString MascaraSegredos(const QString& sql);

} // namespace pdv
