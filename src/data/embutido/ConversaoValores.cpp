/*
 * SQLite functions that convert values the way SQL Server's CAST, CONVERT and column assignment
 * do. fConvert and fValor read the target type's name from their first argument, parsed once per
 * thread by tipoDoArgumento. converte then passes the value, by the type's class, to one of the
 * comoX functions. Each of these writes either a result or a SQL Server-style error message to the
 * sqlite3_context. Dates are written and read back through the CONVERT style table, and the two
 * rounding functions at the end fit a time to datetime's and smalldatetime's precision.
 */
#include "data/embutido/ConversaoValores.h"

#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/ValoresSqlite.h"
#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/sql/Backend.h"

#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace pdv::embutido {

namespace {

using tsql::MensagemSqlServer;
using tsql::TextoSqlServer;

// Only comoTexto looks at this; the other conversions treat both modes alike.
enum class Conversao {
    Explicita,  // CAST, CONVERT: a text is cut to the size
    Atribuicao, // a column's value: a text too long is refused
};

// Indexed by month minus one, for the style 0 text.
const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// How CONVERT reads a text of a style back into a date.
enum class Leitura {
    Nenhuma,   // as the default date text
    Data,      // the first ten characters with the style's format
    DataEHora, // the same, then "HH:mm:ss" when it follows
};

// One CONVERT style: its number, the Qt format that writes it (and reads it for Data and
// DataEHora), and how a text in it is read back.
struct EstiloData {
    int estilo;
    const char* formato;
    Leitura leitura;
};

// CONVERT's date styles; a style not here is style 0, "Mar  5 2019 11:59PM".
constexpr EstiloData Estilos[] = {
    {1, "MM/dd/yy", Leitura::Nenhuma},
    {101, "MM/dd/yyyy", Leitura::Nenhuma},
    {2, "yy.MM.dd", Leitura::Nenhuma},
    {102, "yyyy.MM.dd", Leitura::Nenhuma},
    {3, "dd/MM/yy", Leitura::Data},
    {103, "dd/MM/yyyy", Leitura::DataEHora},
    {4, "dd.MM.yy", Leitura::Nenhuma},
    {104, "dd.MM.yyyy", Leitura::Data},
    {5, "dd-MM-yy", Leitura::Nenhuma},
    {105, "dd-MM-yyyy", Leitura::Data},
    {8, "HH:mm:ss", Leitura::Nenhuma},
    {108, "HH:mm:ss", Leitura::Nenhuma},
    {10, "MM-dd-yy", Leitura::Nenhuma},
    {110, "MM-dd-yyyy", Leitura::Nenhuma},
    {11, "yy/MM/dd", Leitura::Nenhuma},
    {111, "yyyy/MM/dd", Leitura::Nenhuma},
    {12, "yyMMdd", Leitura::Nenhuma},
    {112, "yyyyMMdd", Leitura::Data},
    {23, "yyyy-MM-dd", Leitura::Nenhuma},
    {20, "yyyy-MM-dd HH:mm:ss", Leitura::Nenhuma},
    {120, "yyyy-MM-dd HH:mm:ss", Leitura::Nenhuma},
    {21, "yyyy-MM-dd HH:mm:ss.zzz", Leitura::Nenhuma},
    {121, "yyyy-MM-dd HH:mm:ss.zzz", Leitura::Nenhuma},
    {126, "yyyy-MM-ddTHH:mm:ss.zzz", Leitura::Nenhuma},
};

// A linear search of Estilos; null for a style not listed, which both dataComEstilo overloads
// treat as style 0.
const EstiloData* estiloData(int estilo)
{
    for (const EstiloData& e : Estilos)
        if (e.estilo == estilo) return &e;
    return nullptr;
}

// Example for style 0: 23:59 on 5 March 2019 gives hora 23 % 12 = 11 and PM. The day is padded
// with a blank to width 2, so "Mar  5 2019 11:59PM". At 00:30 the hour 0 is shown as 12, with AM.
QString dataComEstilo(const QDateTime& d, int estilo)
{
    if (const EstiloData* e = estiloData(estilo)) return d.toString(QString::fromLatin1(e->formato));
    // Style 0/100: "Mar  5 2019 11:59PM".
    const QDate dt = d.date();
    const QTime h = d.time();
    int hora = h.hour() % 12;
    if (hora == 0) hora = 12;
    return QStringLiteral("%1 %2 %3 %4:%5%6")
        .arg(QString::fromLatin1(meses[dt.month() - 1]))
        .arg(dt.day(), 2)
        .arg(dt.year())
        .arg(hora, 2)
        .arg(h.minute(), 2, 10, QChar(u'0'))
        .arg(h.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// For style 103, "05/03/2019 14:20:00" reads 5 March 2019 from the first ten characters and then
// 14:20:00 from the rest. A time that does not parse leaves midnight rather than failing. A date
// that does not parse gives an invalid QDateTime, which comoData reports as DataInvalida.
QDateTime dataComEstilo(const QString& s, int estilo)
{
    const QString t = s.trimmed();
    const EstiloData* e = estiloData(estilo);
    if (!e || e->leitura == Leitura::Nenhuma) return leData(t);
    const QDate dia = QDate::fromString(t.left(10), QString::fromLatin1(e->formato));
    if (!dia.isValid()) return {};
    if (e->leitura == Leitura::DataEHora) {
        const QTime h = QTime::fromString(t.mid(10).trimmed(), QStringLiteral("HH:mm:ss"));
        if (h.isValid()) return QDateTime(dia, h);
    }
    return QDateTime(dia, QTime(0, 0));
}

// Integers are written exactly and doubles with 15 significant digits, so 0.1 is written "0.1"
// rather than its binary expansion.
QString numeroComoTexto(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

// The returned pointer points into the thread's hash, so callers use it before the next call,
// which may clear it or add to it. A name that fails to parse is reported on the context, is not
// stored, and is parsed again next time.
const tsql::TipoDeclarado* tipoDoArgumento(sqlite3_context* c, sqlite3_value* v)
{
    // Each value of a long INSERT is a call of its own: the few types a database has are read
    // once per thread, whatever statement names them.
    thread_local QHash<QString, tsql::TipoDeclarado> lidos;
    const QString nome = texto(v);
    auto it = lidos.constFind(nome);
    if (it == lidos.cend()) {
        // The whole memo is dropped at once rather than entry by entry.
        if (lidos.size() >= 256) lidos.clear(); // a batch of odd sizes does not grow it for ever
        try {
            it = lidos.insert(nome, tsql::TipoDeclarado::le(nome));
        } catch (const ErroBanco& e) {
            erro(c, e.texto());
            return nullptr;
        }
    }
    return &*it;
}

// The source type SQL Server's overflow messages name.
QStringView nomeDaOrigem(int tipoValor)
{
    return tipoValor == SQLITE_INTEGER ? u"int" : (tipoValor == SQLITE_FLOAT ? u"numeric" : u"varchar");
}

struct Inteiros {
    QStringView nome;
    qint64 minimo, maximo;
};

// Any name other than the four listed gets int's range.
Inteiros limitesInteiros(const QString& nome)
{
    if (nome == u"tinyint") return {u"tinyint", 0, 255};
    if (nome == u"smallint") return {u"smallint", -32768, 32767};
    if (nome == u"bigint")
        return {u"bigint", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    return {u"int", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
}

// Numbers become number text. A text that DataDeTexto reads as a date is rewritten in the style,
// and any other text is returned as it is.
QString textoComEstilo(sqlite3_value* v, int estilo)
{
    const int tipoValor = sqlite3_value_type(v);
    if (tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT) return numeroComoTexto(v);
    const QString valor = texto(v);
    const QDateTime d = DataDeTexto(valor);
    return d.isValid() ? dataComEstilo(d, estilo) : valor;
}

// Explicit mode cuts silently, so CAST('abcdef' AS varchar(3)) gives "abc". When limiteTexto() is
// 0 there is no limit at all. Assignment mode refuses only if the text without its trailing blanks
// is still too long: 'ab   ' into varchar(2) becomes "ab", while 'abc' is an error. char and nchar
// are then padded with blanks to their size.
void comoTexto(sqlite3_context* c, const tsql::TipoDeclarado& tipo, sqlite3_value* v, int estilo,
               Conversao modo)
{
    QString s = textoComEstilo(v, estilo);
    const bool fixo = tipo.nome == u"char" || tipo.nome == u"nchar";
    int limite = 0;
    if (modo == Conversao::Explicita) {
        // CAST(x AS varchar) without a size is 30 characters.
        limite = tipo.precisao > 0 ? tipo.precisao : (tipo.limiteTexto() == 0 ? 0 : 30);
        if (limite > 0 && s.size() > limite) s.truncate(limite);
    } else if ((limite = tipo.limiteTexto()) > 0 && s.size() > limite) {
        qsizetype semBrancos = s.size();
        while (semBrancos > 0 && s[semBrancos - 1] == u' ') --semBrancos;
        if (semBrancos > limite) return erro(c, TextoSqlServer(MensagemSqlServer::DadoTruncado));
        s.truncate(limite); // blanks beyond the size go without a word
    }
    if (fixo && limite > 0) s = s.leftJustified(limite, u' ');
    resultado(c, s);
}

// A double is truncated toward zero and checked against the range before the cast. The negated
// comparison also refuses NaN.
void comoInteiro(sqlite3_context* c, const tsql::TipoDeclarado& tipo, sqlite3_value* v)
{
    const Inteiros limites = limitesInteiros(tipo.nome);
    const int tipoValor = sqlite3_value_type(v);
    qint64 i = 0;
    if (tipoValor == SQLITE_INTEGER) {
        i = sqlite3_value_int64(v);
    } else if (tipoValor == SQLITE_FLOAT) {
        const double d = std::trunc(sqlite3_value_double(v));
        if (!(d >= double(limites.minimo) && d <= double(limites.maximo)))
            return erro(c, TextoSqlServer(MensagemSqlServer::EstouroNaConversao, u"numeric", limites.nome));
        i = qint64(d);
    } else {
        const QString valor = texto(v);
        const QString t = valor.trimmed();
        // An empty text is 0. A text of digits alone that still fails toLongLong is out of
        // qint64's range, so it gets the overflow message rather than the one for a text that does
        // not convert.
        bool ok = t.isEmpty(); // an empty text is 0
        if (!ok) i = t.toLongLong(&ok);
        if (!ok) {
            static const QRegularExpression inteiro(QStringLiteral(R"(^[+-]?\d+$)"));
            if (inteiro.match(t).hasMatch())
                return erro(c, TextoSqlServer(MensagemSqlServer::TextoEstouraInteiro, valor, limites.nome));
            return erro(c, TextoSqlServer(MensagemSqlServer::TextoNaoConverte, valor, limites.nome));
        }
        if (i < limites.minimo || i > limites.maximo)
            return erro(c, TextoSqlServer(MensagemSqlServer::TextoEstouraInteiro, valor, limites.nome));
    }
    // This check is the one that catches stored integers: 300 into tinyint fails here, with
    // "expression" as the source.
    if (i < limites.minimo || i > limites.maximo)
        return erro(c, TextoSqlServer(MensagemSqlServer::EstouroNaConversao, u"expression", limites.nome));
    sqlite3_result_int64(c, i);
}

void comoDecimal(sqlite3_context* c, const tsql::TipoDeclarado& tipo, sqlite3_value* v)
{
    const int tipoValor = sqlite3_value_type(v);
    const bool numero = tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT;
    const bool exato = tipo.nome == u"numeric" || tipo.nome == u"decimal";
    const bool monetario = tipo.nome == u"money" || tipo.nome == u"smallmoney";
    double d = 0;
    if (numero) {
        d = sqlite3_value_double(v);
    } else {
        const QString t = texto(v).trimmed();
        // A decimal is written in digits only; a float takes an exponent, and nothing at all is 0.
        static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
        bool ok = exato || monetario ? decimal.match(t).hasMatch() : true;
        if (ok && !t.isEmpty()) d = t.toDouble(&ok);
        if (!ok || (t.isEmpty() && exato))
            return erro(c, TextoSqlServer(MensagemSqlServer::ErroDeConversao, tipo.nome));
    }
    // float and real keep the double as it is, with no rounding.
    if (!exato && !monetario) return sqlite3_result_double(c, d);
    const int escala = monetario ? 4 : tipo.escalaDecimal();
    const double f = std::pow(10.0, escala);
    // Rounded on the value's decimal digits, as SQL Server keeps them: 4.995 is not 4.99499...
    const double escalado = QString::number(d * f, 'g', 15).toDouble();
    d = std::round(escalado) / f;
    // Only numeric and decimal check their integer digits: with three of them, 999.99 passes and
    // 1000 fails. Money has no such check here.
    if (exato && std::abs(d) >= std::pow(10.0, tipo.digitosInteiros()))
        return erro(
            c, TextoSqlServer(MensagemSqlServer::EstouroNaConversao, nomeDaOrigem(tipoValor), tipo.nome));
    // A result with scale 0 is stored as an integer while it is below 9e15, where a double still
    // holds every integer exactly.
    if (escala == 0 && std::abs(d) < 9e15) return sqlite3_result_int64(c, qint64(d));
    sqlite3_result_double(c, d);
}

// Numbers go through dataDe, and texts through the style. The result is stored as TextoDeData's
// text. date drops the time, and any date type other than the three named keeps the value
// unrounded.
void comoData(sqlite3_context* c, const tsql::TipoDeclarado& tipo, sqlite3_value* v, int estilo)
{
    const int tipoValor = sqlite3_value_type(v);
    const bool numero = tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT;
    QDateTime d;
    if (numero) {
        d = dataDe(v);
    } else {
        const QString t = texto(v);
        // An empty text is SQL Server's first day.
        d = t.trimmed().isEmpty() ? QDateTime(QDate(1900, 1, 1), QTime(0, 0)) : dataComEstilo(t, estilo);
    }
    if (!d.isValid()) return erro(c, TextoSqlServer(MensagemSqlServer::DataInvalida));
    if (tipo.nome == u"date")
        d.setTime(QTime(0, 0));
    else if (tipo.nome == u"smalldatetime")
        d = ArredondaSmalldatetime(d);
    else if (tipo.nome == u"datetime")
        d = ArredondaDatetime(d);
    resultado(c, TextoDeData(d));
}

void comoLogico(sqlite3_context* c, sqlite3_value* v)
{
    const int tipoValor = sqlite3_value_type(v);
    if (tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT)
        return sqlite3_result_int(c, sqlite3_value_double(v) != 0 ? 1 : 0);
    const QString valor = texto(v);
    const QString t = valor.trimmed().toLower();
    if (t == u"true") return sqlite3_result_int(c, 1);
    if (t == u"false" || t.isEmpty()) return sqlite3_result_int(c, 0);
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok) return erro(c, TextoSqlServer(MensagemSqlServer::TextoNaoConverte, valor, u"bit"));
    sqlite3_result_int(c, d != 0 ? 1 : 0);
}

// Null converts to null whatever the type. Binary types return the value unchanged.
void converte(sqlite3_context* c, const tsql::TipoDeclarado& tipo, sqlite3_value* v, int estilo,
              Conversao modo)
{
    if (nulo(v)) return sqlite3_result_null(c);
    switch (tipo.classe()) {
    case tsql::ClasseTipo::Texto:
        return comoTexto(c, tipo, v, estilo, modo);
    case tsql::ClasseTipo::Inteiro:
        return comoInteiro(c, tipo, v);
    case tsql::ClasseTipo::Decimal:
        return comoDecimal(c, tipo, v);
    case tsql::ClasseTipo::Data:
        return comoData(c, tipo, v, estilo);
    case tsql::ClasseTipo::Logico:
        return comoLogico(c, v);
    case tsql::ClasseTipo::Binario:
        return sqlite3_result_value(c, v);
    }
}

} // namespace

// Arguments are the type's name, the value and an optional style. A null value returns null before
// the type is read, so an unreadable type name with a null value raises no error. A null style is
// style 0.
void fConvert(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (nulo(a[1])) return sqlite3_result_null(c);
    const tsql::TipoDeclarado* tipo = tipoDoArgumento(c, a[0]);
    if (!tipo) return;
    const int estilo = n > 2 && !nulo(a[2]) ? sqlite3_value_int(a[2]) : 0; // 0: the default style
    converte(c, *tipo, a[1], estilo, Conversao::Explicita);
}

// Assignment to a column: style 0, and texts too long are refused rather than cut.
void fValor(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[1])) return sqlite3_result_null(c);
    const tsql::TipoDeclarado* tipo = tipoDoArgumento(c, a[0]);
    if (!tipo) return;
    converte(c, *tipo, a[1], 0, Conversao::Atribuicao);
}

// Values that are not numbers are returned unchanged. The digits are clamped to 0..38, and a zero
// is written as 0.0 so that -0.0 does not give "-0.00". For example, 2.5 with 2 gives "2.50".
void fCasas(sqlite3_context* c, int, sqlite3_value** a)
{
    const int tipo = sqlite3_value_type(a[0]);
    if (tipo != SQLITE_INTEGER && tipo != SQLITE_FLOAT) return sqlite3_result_value(c, a[0]);
    const double d = sqlite3_value_double(a[0]);
    resultado(c, QString::number(d == 0 ? 0.0 : d, 'f', std::clamp(sqlite3_value_int(a[1]), 0, 38)));
}

QString TextoDoValor(sqlite3_value* v)
{
    return textoComEstilo(v, 0);
}

// Example: 5 ms gives llround(1.5) = 2 ticks, and 2 × 1000 / 300 = 6.67 rounds to 7, so 2 ms are
// added. 999 ms gives 300 ticks, or 1000 ms, which carries into the next second.
QDateTime ArredondaDatetime(const QDateTime& d)
{
    const int ms = d.time().msec();
    const qint64 tiques = std::llround(ms * 0.3); // 1/300 s
    const qint64 arredondado = std::llround(double(tiques) * 1000.0 / 300.0);
    return d.addMSecs(arredondado - ms);
}

QDateTime ArredondaSmalldatetime(const QDateTime& d)
{
    const QTime h = d.time();
    const int msNoMinuto = h.second() * 1000 + h.msec();
    const QDateTime minuto(d.date(), QTime(h.hour(), h.minute()));
    return msNoMinuto >= 29999 ? minuto.addSecs(60) : minuto;
}

} // namespace pdv::embutido
