#include "data/embutido/CursorSqlite.h"

#include "data/embutido/FuncoesTsql.h"
#include "data/sql/Backend.h"

#include <QDateTime>

#include <sqlite3.h>

#include <cmath>

namespace pdv {

namespace {

QVariant valorBruto(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
}

QDateTime dataDe(const QVariant& v)
{
    const QString s = v.toString();
    QDateTime d = embutido::DataDeTexto(s);
    if (!d.isValid()) d = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!d.isValid()) d = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid()) d = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
    return d;
}

// The program's value for a raw SQLite value of a column typed `tipo`: stored dates become
// QDateTime, integers qlonglong; a value that does not fit the type stays as it is.
QVariant converte(QMetaType::Type tipo, const QVariant& bruto)
{
    if (bruto.isNull()) return QVariant();
    switch (tipo) {
    case QMetaType::QDateTime: {
        const QDateTime d = dataDe(bruto);
        return d.isValid() ? QVariant(d) : bruto;
    }
    case QMetaType::Double:
        return bruto.toDouble();
    case QMetaType::LongLong:
        return bruto.toLongLong();
    case QMetaType::Bool:
        return bruto.toLongLong() != 0;
    case QMetaType::QByteArray:
        return bruto.toByteArray();
    default:
        // An expression column: integers as qlonglong, stored dates as QDateTime.
        if (bruto.typeId() == QMetaType::Int || bruto.typeId() == QMetaType::LongLong)
            return bruto.toLongLong();
        if (bruto.typeId() == QMetaType::QString) {
            const QDateTime d = embutido::DataDeTexto(bruto.toString());
            if (d.isValid()) return d;
        }
        return bruto;
    }
}

} // namespace

CursorSqlite::CursorSqlite(sqlite3_stmt* instrucao, QList<DescricaoColuna> colunas)
    : instrucao_(instrucao), colunas_(std::move(colunas))
{
}

CursorSqlite::~CursorSqlite()
{
    sqlite3_finalize(instrucao_);
}

bool CursorSqlite::proxima(QList<QVariant>& linha)
{
    if (fim_) return false;
    if (primeira_) {
        primeira_ = false;
        fim_ = sqlite3_data_count(instrucao_) == 0;
    } else {
        // Never stepped again after the end: SQLite would start the query over.
        const int r = sqlite3_step(instrucao_);
        if (r != SQLITE_ROW) {
            fim_ = true;
            if (r != SQLITE_DONE)
                throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(instrucao_))));
        }
    }
    if (fim_) return false;
    linha.resize(colunas_.size());
    for (int i = 0; i < colunas_.size(); ++i) linha[i] = valor(i);
    return true;
}

QVariant CursorSqlite::valor(int i) const
{
    // The usual pairs of declared type and stored value go straight to the program's value.
    const int guardado = sqlite3_column_type(instrucao_, i);
    if (guardado == SQLITE_NULL) return {}; // most columns of a wide row: no second type read
    switch (colunas_.at(i).tipo) {
    case QMetaType::LongLong:
        if (guardado == SQLITE_INTEGER) return QVariant(qlonglong(sqlite3_column_int64(instrucao_, i)));
        if (guardado == SQLITE_FLOAT) {
            // An expression typed by its first row (1, then 1.5): a fraction is never rounded away.
            const double d = sqlite3_column_double(instrucao_, i);
            if (d != std::trunc(d)) return QVariant(d);
        }
        break;
    case QMetaType::Double:
        if (guardado == SQLITE_FLOAT || guardado == SQLITE_INTEGER)
            return QVariant(sqlite3_column_double(instrucao_, i));
        break;
    case QMetaType::QString:
        if (guardado == SQLITE_TEXT) {
            QString texto =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(instrucao_, i)),
                                  sqlite3_column_bytes(instrucao_, i));
            const QDateTime d = embutido::DataDeTexto(texto);
            return d.isValid() ? QVariant(d) : QVariant(std::move(texto));
        }
        break;
    default:
        break;
    }
    return converte(colunas_.at(i).tipo, valorBruto(instrucao_, i));
}

} // namespace pdv
