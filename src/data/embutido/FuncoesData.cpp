/*
 * Implements SQL Server's DATEADD, DATEDIFF, DATEPART and "date + days" as SQLite scalar
 * functions. Each function returns null when a date or number argument is null, then reads the
 * date part through lePart and each date through dataDe. If either read fails, SQL Server's error
 * text is set on the context and the function returns with no other result. Dates are handled as
 * QDateTime with Qt's calendar arithmetic. DATEADD and PDV_SOMADATA write their result back as
 * stored date text through TextoDeData, while DATEPART and DATEDIFF return integers.
 */
#include "data/embutido/FuncoesData.h"

#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/ValoresSqlite.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/sql/Backend.h"

#include <sqlite3.h>

#include <cmath>

namespace pdv::embutido {

namespace {

// The date parts once their aliases are resolved; DiaDoAno and DiaDaSemana count as plain days in
// DATEDIFF and DATEADD.
enum class Parte {
    Ano,
    Trimestre,
    Mes,
    DiaDoAno,
    Dia,
    Semana,
    DiaDaSemana,
    Hora,
    Minuto,
    Segundo,
    Milissegundo
};

// SQL Server's names and abbreviations of the date parts.
bool lePart(const QString& nome, Parte& parte)
{
    // Each part has up to four spellings; nullptr fills the unused slots and is skipped in the
    // search.
    static const struct {
        const char* nomes[4];
        Parte parte;
    } partes[] = {
        {{"year", "yy", "yyyy", nullptr}, Parte::Ano},
        {{"quarter", "qq", "q", nullptr}, Parte::Trimestre},
        {{"month", "mm", "m", nullptr}, Parte::Mes},
        {{"dayofyear", "dy", "y", nullptr}, Parte::DiaDoAno},
        {{"day", "dd", "d", nullptr}, Parte::Dia},
        {{"week", "wk", "ww", nullptr}, Parte::Semana},
        {{"weekday", "dw", "w", nullptr}, Parte::DiaDaSemana},
        {{"hour", "hh", nullptr, nullptr}, Parte::Hora},
        {{"minute", "mi", "n", nullptr}, Parte::Minuto},
        {{"second", "ss", "s", nullptr}, Parte::Segundo},
        {{"millisecond", "ms", nullptr, nullptr}, Parte::Milissegundo},
    };
    // The name is trimmed and lowercased first, so " Yyyy " matches year.
    const QString n = nome.trimmed().toLower();
    for (const auto& p : partes)
        for (const char* nomeParte : p.nomes)
            if (nomeParte && n == QLatin1String(nomeParte)) {
                parte = p.parte;
                return true;
            }
    return false;
}

bool argumentos(sqlite3_context* c, sqlite3_value* parteValor, Parte& parte)
{
    // On an unknown part, the error text quotes the name as it was given.
    if (lePart(texto(parteValor), parte)) return true;
    erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::ParteDeDataDesconhecida, texto(parteValor)));
    return false;
}

bool data(sqlite3_context* c, sqlite3_value* v, QDateTime& d)
{
    // A stored value that cannot be read as a date ends the call with SQL Server's invalid-date
    // error.
    d = dataDe(v);
    if (d.isValid()) return true;
    erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::DataInvalida));
    return false;
}

// The Sunday that starts the week of `d`: SQL Server counts weeks from Sunday in DATEDIFF.
QDate domingo(const QDate& d)
{
    // dayOfWeek is 1 for Monday to 7 for Sunday, so % 7 gives the days back to Sunday: a Wednesday
    // (3) steps back 3 days, and a Sunday (7 % 7 = 0) stays.
    return d.addDays(-(d.dayOfWeek() % 7));
}

} // namespace

// date + days, with the fraction of a day kept, as datetime arithmetic does.
void fSomaData(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1])) return sqlite3_result_null(c);
    QDateTime d;
    if (!data(c, a[0], d)) return;
    // The day count becomes milliseconds, rounded: 1.5 adds 129600000 ms, that is 36 hours.
    resultado(c, TextoDeData(d.addMSecs(qint64(std::llround(sqlite3_value_double(a[1]) * 86400000.0)))));
}

void fDatePart(sqlite3_context* c, int, sqlite3_value** a)
{
    // Only a null date yields null here; the part name is still checked before the date.
    if (nulo(a[1])) return sqlite3_result_null(c);
    Parte parte;
    QDateTime d;
    if (!argumentos(c, a[0], parte) || !data(c, a[1], d)) return;
    int r = 0;
    switch (parte) {
    case Parte::Ano:
        r = d.date().year();
        break;
    case Parte::Trimestre:
        r = (d.date().month() - 1) / 3 + 1;
        break;
    case Parte::Mes:
        r = d.date().month();
        break;
    case Parte::DiaDoAno:
        r = d.date().dayOfYear();
        break;
    case Parte::Dia:
        r = d.date().day();
        break;
    case Parte::Semana:
        // Week 1 holds January 1st; weeks start on Sunday.
        r = int(domingo(QDate(d.date().year(), 1, 1)).daysTo(domingo(d.date())) / 7) + 1;
        break;
    case Parte::DiaDaSemana:
        r = d.date().dayOfWeek() % 7 + 1; // Sunday is 1, as with SET DATEFIRST 7
        break;
    case Parte::Hora:
        r = d.time().hour();
        break;
    case Parte::Minuto:
        r = d.time().minute();
        break;
    case Parte::Segundo:
        r = d.time().second();
        break;
    case Parte::Milissegundo:
        r = d.time().msec();
        break;
    }
    sqlite3_result_int(c, r);
}

void fDateDiff(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[1]) || nulo(a[2])) return sqlite3_result_null(c);
    Parte parte;
    QDateTime de, ate;
    if (!argumentos(c, a[0], parte) || !data(c, a[1], de) || !data(c, a[2], ate)) return;
    // The number of boundaries of the part crossed between the two dates.
    const qint64 dias = de.date().daysTo(ate.date());
    // Each unit is the coarser count plus the difference of its own field, so only boundaries
    // count: from 23:59 to 00:01 the next day, dias is 1, horas is 24+0-23=1 and minutos is
    // 60+1-59=2.
    const qint64 horas = dias * 24 + ate.time().hour() - de.time().hour();
    const qint64 minutos = horas * 60 + ate.time().minute() - de.time().minute();
    const qint64 segundos = minutos * 60 + ate.time().second() - de.time().second();
    qint64 r = 0;
    switch (parte) {
    case Parte::Ano:
        r = ate.date().year() - de.date().year();
        break;
    case Parte::Trimestre:
        r = (ate.date().year() * 4 + (ate.date().month() - 1) / 3) -
            (de.date().year() * 4 + (de.date().month() - 1) / 3);
        break;
    case Parte::Mes:
        // Months are counted from year zero: 2019-12-31 to 2020-01-01 gives 24241-24240=1.
        r = (ate.date().year() * 12 + ate.date().month()) - (de.date().year() * 12 + de.date().month());
        break;
    case Parte::DiaDoAno:
    case Parte::Dia:
    case Parte::DiaDaSemana:
        r = dias;
        break;
    case Parte::Semana:
        // Sundays crossed, whatever the days between: from a Saturday to the next day, a Sunday,
        // gives 1.
        r = domingo(de.date()).daysTo(domingo(ate.date())) / 7;
        break;
    case Parte::Hora:
        r = horas;
        break;
    case Parte::Minuto:
        r = minutos;
        break;
    case Parte::Segundo:
        r = segundos;
        break;
    case Parte::Milissegundo:
        r = segundos * 1000 + ate.time().msec() - de.time().msec();
        break;
    }
    sqlite3_result_int64(c, r);
}

void fDateAdd(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[1]) || nulo(a[2])) return sqlite3_result_null(c);
    Parte parte;
    QDateTime d;
    if (!argumentos(c, a[0], parte) || !data(c, a[2], d)) return;
    // SQL Server drops the fraction of the number.
    const qint64 n = qint64(std::trunc(sqlite3_value_double(a[1])));
    switch (parte) {
    case Parte::Ano:
        d = d.addYears(int(n));
        break;
    case Parte::Trimestre:
        // Qt's addMonths moves a day past the month's end back to its last valid day: January 31,
        // 2019 plus 1 month is February 28.
        d = d.addMonths(int(n * 3));
        break;
    case Parte::Mes:
        d = d.addMonths(int(n));
        break;
    case Parte::DiaDoAno:
    case Parte::Dia:
    case Parte::DiaDaSemana:
        d = d.addDays(n);
        break;
    case Parte::Semana:
        d = d.addDays(n * 7);
        break;
    case Parte::Hora:
        d = d.addSecs(n * 3600);
        break;
    case Parte::Minuto:
        d = d.addSecs(n * 60);
        break;
    case Parte::Segundo:
        d = d.addSecs(n);
        break;
    case Parte::Milissegundo:
        d = d.addMSecs(n);
        break;
    }
    // The result is stored date text, as in PDV_SOMADATA, so later date functions can read it
    // back.
    resultado(c, TextoDeData(d));
}

} // namespace pdv::embutido
