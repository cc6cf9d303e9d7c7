/*
 * Converts between SQLite values and Qt types for the registered functions: texts are read and
 * written as UTF-8, errors are set as the statement's message, and date arguments are parsed from
 * several text forms or from a number of days since 1900-01-01. dataDe turns a raw argument into a
 * QDateTime, and an invalid result stands for an unreadable date.
 */
#include "data/embutido/ValoresSqlite.h"

#include "data/embutido/FuncoesTsql.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>

namespace pdv::embutido {

QString texto(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // The text is read with its byte count, so it is not cut at an embedded NUL; a null pointer,
    // as for a NULL value, gives an empty QString.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

bool nulo(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

void resultado(sqlite3_context* c, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the local QByteArray goes away.
    sqlite3_result_text(c, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void erro(sqlite3_context* c, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // The message length is passed in bytes, and SQLite copies the message.
    sqlite3_result_error(c, b.constData(), int(b.size()));
}

// Any date text the program may hold: the stored form, ISO with a blank, mm/dd/yyyy.
QDateTime leData(const QString& s)
{
    const QDateTime armazenada = DataDeTexto(s);
    if (armazenada.isValid()) return armazenada;
    // ISO (2019-03-05), day first (05/03/2019) or unseparated (20190305), each with an optional time.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(?:(\d{4})-(\d{1,2})-(\d{1,2})|(\d{1,2})/(\d{1,2})/(\d{4})|(\d{4})(\d{2})(\d{2}))(?:[ T]+(\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?\s*$)"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return {};
    // A missing group gives an empty capture, which toInt turns into 0.
    const auto n = [&m](int grupo) { return m.captured(grupo).toInt(); };
    // The slash form is read as month, day, year: 03/05/2019 gives March 5.
    const QDate d = m.hasCaptured(1)   ? QDate(n(1), n(2), n(3))
                    : m.hasCaptured(4) ? QDate(n(6), n(4), n(5))
                                       : QDate(n(7), n(8), n(9));
    // Missing time groups give midnight. The fraction is padded on the right, so ".5" is 500 ms
    // and ".05" is 50 ms.
    const QTime t(n(10), n(11), n(12), m.captured(13).leftJustified(3, u'0').toInt());
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

QDateTime dataDe(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT) {
        // A number is days since 1900-01-01, as SQL Server reads it.
        const double dias = sqlite3_value_double(v);
        // The fraction of a number is part of the day: 1.5 gives 1900-01-02 12:00, and rounding to
        // whole milliseconds keeps the arithmetic exact.
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addMSecs(qint64(std::llround(dias * 86400000.0)));
    }
    return leData(texto(v));
}

} // namespace pdv::embutido
