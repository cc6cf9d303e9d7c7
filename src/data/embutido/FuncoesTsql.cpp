/*
 * Implements the SQLite scalar functions that give translated T-SQL the behaviour of SQL Server's
 * string, date, rounding and identifier functions, plus the replacement LIKE and the
 * case-insensitive collation, and converts dates to and from their stored text form. Nearly every
 * implementation first turns any NULL argument into a NULL result, reads texts through the helpers
 * of ValoresSqlite, and reports a failure as a SQL Server message text through erro.
 * RegistraFuncoes must run on each new connection before translated statements use these names.
 * GETDATE reads a single process-wide clock, which DefineRelogio may replace.
 */
#include "data/embutido/FuncoesTsql.h"

#include "data/embutido/ValoresSqlite.h"
#include "data/embutido/tsql/MensagensSqlServer.h"

#include "data/embutido/tsql/Colacao.h"
#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Funcoes.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/sql/Backend.h"

#include <QRegularExpression>
#include <QUuid>

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace pdv::embutido {

namespace {

// A function-local static, so it exists on first use whatever the order of static initialisation;
// it stays empty, and Agora falls back to the system clock, until DefineRelogio sets it, and every
// connection of the process shares it.
std::function<QDateTime()>& relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

// Only U+0020 counts as a trailing blank; tabs and other whitespace are kept. Example: "ab  \t"
// keeps all five characters, "ab  " becomes "ab".
QString semBrancosFinais(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    s.truncate(n);
    return s;
}

// T-SQL string functions compare under the column collation: case-insensitive.
qsizetype achaSemCaixa(const QString& onde, const QString& oque, qsizetype de)
{
    return onde.indexOf(oque, de, Qt::CaseInsensitive);
}

// The shared body of LEFT and RIGHT; the flag picks both the side and the function name in the
// error text. A count larger than the text returns the whole text, because QString::left and right
// clamp it.
void fLeftRight(sqlite3_context* c, int, sqlite3_value** a, bool esquerda)
{
    if (nulo(a[0]) || nulo(a[1])) return sqlite3_result_null(c);
    const qint64 n = sqlite3_value_int64(a[1]);
    if (n < 0)
        return erro(
            c, tsql::TextoSqlServer(tsql::MensagemSqlServer::TamanhoInvalido, esquerda ? u"left" : u"right"));
    const QString s = texto(a[0]);
    resultado(c, esquerda ? s.left(qsizetype(n)) : s.right(qsizetype(n)));
}

// parte selects the field: 0 for the day, 1 for the month, 2 for the year. Since dataDe reads a
// number as days since 1900-01-01, DAY(0) gives 1 and YEAR(0) gives 1900.
void fParteData(sqlite3_context* c, sqlite3_value** a, int parte)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    const QDateTime d = dataDe(a[0]);
    if (!d.isValid()) return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::DataInvalida));
    sqlite3_result_int(c, parte == 0 ? d.date().day() : parte == 1 ? d.date().month() : d.date().year());
}

// Uses Qt's Unicode case mapping, so letters beyond ASCII change case as well.
void fCaixa(sqlite3_context* c, sqlite3_value** a, bool alta)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    const QString s = texto(a[0]);
    resultado(c, alta ? s.toUpper() : s.toLower());
}

// On the UTF-8 bytes: a blank is one byte, and the length checks of every stored text call RTRIM.
void fTrim(sqlite3_context* c, sqlite3_value** a, bool esquerda)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(a[0]));
    // sqlite3_value_text returns null for a non-NULL value only when SQLite cannot allocate the
    // converted text, so that case is reported as out of memory.
    if (!p) return sqlite3_result_error_nomem(c);
    int de = 0, ate = sqlite3_value_bytes(a[0]);
    if (esquerda)
        while (de < ate && p[de] == ' ') ++de;
    else
        while (ate > de && p[ate - 1] == ' ') --ate;
    // SQLITE_TRANSIENT makes SQLite copy the slice, because p points into the argument's own
    // buffer.
    sqlite3_result_text(c, p + de, ate - de, SQLITE_TRANSIENT);
}

// The collation callback: both lengths are byte counts of UTF-8 text and are passed through
// unchanged to ComparaColacao.
int colacao(void*, int na, const void* a, int nb, const void* b)
{
    return tsql::ComparaColacao(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// The pattern of a LIKE is read once per statement and kept with the statement.
void apagaPadrao(void* p)
{
    delete static_cast<tsql::PadraoLike*>(p);
}

// like(pattern, value[, escape]): what "value LIKE pattern [ESCAPE e]" runs.
void fLike(sqlite3_context* c, int n, sqlite3_value** a)
{
    // A NULL escape character makes the whole result NULL, just as a NULL pattern or value does.
    if (nulo(a[0]) || nulo(a[1]) || (n > 2 && nulo(a[2]))) return sqlite3_result_null(c);
    std::optional<QChar> escape;
    if (n > 2) {
        const QString e = texto(a[2]);
        // The escape must be exactly one character: both "" and "ab" fail with the invalid-escape
        // message.
        if (e.size() != 1)
            return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::EscapeInvalido, e, u"LIKE"));
        escape = e[0];
    }
    // Slot 0 is tied to argument 0, the pattern, so SQLite keeps it only while the pattern stays
    // the same; a kept pattern is reused only when it was built with the same escape, and
    // otherwise it is rebuilt and replaced.
    const auto* feito = static_cast<const tsql::PadraoLike*>(sqlite3_get_auxdata(c, 0));
    if (feito && feito->escape() == escape) return sqlite3_result_int(c, feito->casa(texto(a[1])) ? 1 : 0);
    auto padrao = std::make_unique<tsql::PadraoLike>(texto(a[0]), escape);
    const bool casa = padrao->casa(texto(a[1]));
    // SQLite keeps it for the next rows, or drops it at once: the result is taken before.
    sqlite3_set_auxdata(c, 0, padrao.release(), apagaPadrao);
    sqlite3_result_int(c, casa ? 1 : 0);
}

} // namespace

// Trailing blanks do not count, but leading ones do: LEN('ab  ') is 2 and LEN('  ab') is 4.
void fLen(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    sqlite3_result_int64(c, semBrancosFinais(texto(a[0])).size());
}

void fReplace(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1]) || nulo(a[2])) return sqlite3_result_null(c);
    const QString s = texto(a[0]), de = texto(a[1]), para = texto(a[2]);
    // An empty search text would match at every position, so the text is returned unchanged.
    if (de.isEmpty()) return resultado(c, s);
    QString r;
    qsizetype i = 0;
    // Matching is case-insensitive and resumes after each replaced match, so replacements are
    // never searched again. Example: REPLACE('aXbx', 'x', '-') gives 'a-b-'.
    for (qsizetype p; (p = achaSemCaixa(s, de, i)) >= 0; i = p + de.size()) r += s.mid(i, p - i) + para;
    resultado(c, r + s.mid(i));
}

void fCharIndex(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1])) return sqlite3_result_null(c);
    const QString agulha = texto(a[0]), palheiro = texto(a[1]);
    // The optional third argument is a 1-based start; if it is missing or NULL the search starts
    // at 1, and a start below 1 is raised to 1.
    qint64 inicio = n > 2 && !nulo(a[2]) ? sqlite3_value_int64(a[2]) : 1;
    if (inicio < 1) inicio = 1;
    if (agulha.isEmpty()) return sqlite3_result_int(c, 0);
    const qsizetype p = achaSemCaixa(palheiro, agulha, qsizetype(inicio - 1));
    // The result is 1-based and 0 means not found. Example: CHARINDEX('b', 'abcb', 3) searches
    // from index 2, finds index 3 and returns 4.
    sqlite3_result_int64(c, p < 0 ? 0 : p + 1);
}

void fSubstring(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1]) || nulo(a[2])) return sqlite3_result_null(c);
    const qint64 inicio = sqlite3_value_int64(a[1]), tamanho = sqlite3_value_int64(a[2]);
    if (tamanho < 0)
        return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::TamanhoInvalido, u"substring"));
    const QString s = texto(a[0]);
    // T-SQL counts from 1 and lets the window start before the text.
    const qint64 de = std::max<qint64>(inicio, 1), ate = std::min<qint64>(inicio + tamanho, s.size() + 1);
    resultado(c, ate > de ? s.mid(qsizetype(de - 1), qsizetype(ate - de)) : QString());
}

void fRound(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1])) return sqlite3_result_null(c);
    // A missing or NULL third argument, or a zero one, means rounding; any other value truncates
    // toward zero.
    const int casas = sqlite3_value_int(a[1]);
    const bool trunca = n > 2 && !nulo(a[2]) && sqlite3_value_int(a[2]) != 0;
    const bool inteiro = sqlite3_value_type(a[0]) == SQLITE_INTEGER;
    // An integer keeps its value unchanged when digits are zero or positive, because it has no
    // decimals to round.
    if (inteiro && casas >= 0) return sqlite3_result_value(c, a[0]);
    // A negative digit count scales down: ROUND(1234, -2) uses f = 0.01, which gives 12.34, rounds
    // to 12 and divides back to 1200.
    const double f = std::pow(10.0, casas);
    // On the value's decimal digits, as SQL Server keeps them: 2.675 rounds to 2.68.
    const double escalado = QString::number(sqlite3_value_double(a[0]) * f, 'g', 15).toDouble();
    const double r = (trunca ? std::trunc(escalado) : std::round(escalado)) / f;
    // With negative digits an integer input returns an integer result, so 1250 at -2 gives 1300
    // instead of 1300.0.
    if (inteiro) return sqlite3_result_int64(c, qint64(r));
    sqlite3_result_double(c, r);
}

void fIsNull(sqlite3_context* c, int, sqlite3_value** a)
{
    // If both arguments are NULL the second one, also NULL, is returned; the argument keeps its
    // own type.
    sqlite3_result_value(c, nulo(a[0]) ? a[1] : a[0]);
}

// Fails the statement with the given text: a check written as a query.
void fErro(sqlite3_context* c, int, sqlite3_value** a)
{
    erro(c, texto(a[0]));
}

void fGetDate(sqlite3_context* c, int, sqlite3_value**)
{
    // Reads the clock that DefineRelogio sets and returns the text form that dates are stored in.
    resultado(c, TextoDeData(Agora()));
}

void fNewId(sqlite3_context* c, int, sqlite3_value**)
{
    // As a uniqueidentifier converted to text: 36 upper-case characters.
    resultado(c, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void fLeft(sqlite3_context* c, int n, sqlite3_value** a)
{
    fLeftRight(c, n, a, true);
}

void fRight(sqlite3_context* c, int n, sqlite3_value** a)
{
    fLeftRight(c, n, a, false);
}

void fDay(sqlite3_context* c, int, sqlite3_value** a)
{
    fParteData(c, a, 0);
}

void fMonth(sqlite3_context* c, int, sqlite3_value** a)
{
    fParteData(c, a, 1);
}

void fYear(sqlite3_context* c, int, sqlite3_value** a)
{
    fParteData(c, a, 2);
}

void fUpper(sqlite3_context* c, int, sqlite3_value** a)
{
    fCaixa(c, a, true);
}

void fLower(sqlite3_context* c, int, sqlite3_value** a)
{
    fCaixa(c, a, false);
}

void fLTrim(sqlite3_context* c, int, sqlite3_value** a)
{
    fTrim(c, a, true);
}

void fRTrim(sqlite3_context* c, int, sqlite3_value** a)
{
    fTrim(c, a, false);
}

// Table entries without an implementation are skipped. Every arity from the minimum to the maximum
// is registered separately, and the first refusal throws ErroBanco with SQLite's message.
void RegistraFuncoes(sqlite3* db)
{
    for (const tsql::Funcao& f : tsql::Funcoes()) {
        if (!f.implementacao) continue;
        // The deterministic flag is set only when the table asks for it; GETDATE and NEWID need it
        // left unset so each call is evaluated again.
        const int flags = SQLITE_UTF8 | (f.deterministica ? SQLITE_DETERMINISTIC : 0);
        for (int n = f.minimoArgumentos; n <= f.maximoArgumentos; ++n)
            if (sqlite3_create_function_v2(db, f.nome, n, flags, nullptr, f.implementacao, nullptr, nullptr,
                                           nullptr) != SQLITE_OK)
                throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    // SQL Server's LIKE in place of SQLite's: the collation's case folding beyond ASCII, and [sets].
    for (int n = 2; n <= 3; ++n)
        if (sqlite3_create_function_v2(db, "like", n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fLike,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(db)));
    // The collation name comes from the schema constant, so the collation has to be registered
    // under exactly the name that the translated column definitions use.
    const QByteArray nome = tsql::Esquema::Colacao.toUtf8();
    if (sqlite3_create_collation_v2(db, nome.constData(), SQLITE_UTF8, nullptr, colacao, nullptr) !=
        SQLITE_OK)
        throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(db)));
}

void DefineRelogio(std::function<QDateTime()> r)
{
    relogio() = std::move(r);
}

QDateTime Agora()
{
    // The injected clock is called when one is set; otherwise the system local time is used.
    return relogio() ? relogio()() : QDateTime::currentDateTime();
}

QString TextoDeData(const QDateTime& momento)
{
    // Milliseconds are written only when they are non-zero, so 12:00:00.000 becomes "…T12:00:00"
    // and 12:00:00.250 becomes "…T12:00:00.250".
    const bool ms = momento.time().msec() != 0;
    return momento.toString(ms ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                               : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime DataDeTexto(const QString& texto)
{
    // Exactly the stored form: the "T" keeps ordinary texts from being taken for dates.
    if (texto.size() != 19 && texto.size() != 23) return {};
    if (texto.size() > 10 && texto[10] != u'T') return {};
    // The length alone chooses the format, so a 19-character text must have no milliseconds and a
    // 23-character text must have exactly three digits of them.
    return QDateTime::fromString(texto, texto.size() == 19 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                                           : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace pdv::embutido
