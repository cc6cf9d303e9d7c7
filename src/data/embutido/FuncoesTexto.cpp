#include "data/embutido/FuncoesTexto.h"

#include "data/embutido/ConversaoValores.h"
#include "data/embutido/FuncoesTsql.h"
#include "data/embutido/ValoresSqlite.h"
#include "data/embutido/tsql/MensagensSqlServer.h"

#include <QDateTime>

#include <sqlite3.h>

#include <algorithm>

namespace pdv::embutido {

namespace {

// A varchar that is not varchar(max) stops at 8000 bytes, and a character is one byte in
// Latin1_General_CI_AS.
constexpr qint64 LimiteVarchar = 8000;

} // namespace

void fReplicate(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1])) return sqlite3_result_null(c);
    const qint64 vezes = sqlite3_value_int64(a[1]);
    if (vezes < 0) return sqlite3_result_null(c);
    const QString s = texto(a[0]);
    if (s.isEmpty()) return resultado(c, s);
    // Never builds more than the limit, whatever the count asks for.
    const qint64 bastam = std::min(vezes, LimiteVarchar / s.size() + 1);
    resultado(c, s.repeated(qsizetype(bastam)).left(qsizetype(LimiteVarchar)));
}

void fStuff(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1]) || nulo(a[2])) return sqlite3_result_null(c);
    const QString s = texto(a[0]);
    const qint64 inicio = sqlite3_value_int64(a[1]), tamanho = sqlite3_value_int64(a[2]);
    if (inicio < 1 || inicio > s.size() || tamanho < 0) return sqlite3_result_null(c);
    // A null insertion only deletes.
    const QString insere = nulo(a[3]) ? QString() : texto(a[3]);
    const qsizetype de = qsizetype(inicio - 1);
    resultado(c, s.left(de) + insere + s.mid(de + qsizetype(std::min<qint64>(tamanho, s.size() - de))));
}

void fSpace(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    const qint64 n = sqlite3_value_int64(a[0]);
    if (n < 0) return sqlite3_result_null(c);
    resultado(c, QString(qsizetype(std::min(n, LimiteVarchar)), u' '));
}

void fConcat(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (n < 2 || n > 254) return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::ArgumentosDoConcat));
    QString r;
    for (int k = 0; k < n; ++k)
        if (!nulo(a[k])) r += TextoDoValor(a[k]);
    r.truncate(qsizetype(LimiteVarchar));
    resultado(c, r);
}

void fDataLength(sqlite3_context* c, int, sqlite3_value** a)
{
    switch (sqlite3_value_type(a[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(c);
    // The declared type is not known here: int and float, the program's usual ones.
    case SQLITE_INTEGER:
        return sqlite3_result_int(c, 4);
    case SQLITE_FLOAT:
        return sqlite3_result_int(c, 8);
    case SQLITE_BLOB:
        return sqlite3_result_int(c, sqlite3_value_bytes(a[0]));
    default:
        break;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(sqlite3_value_text(a[0]));
    const int bytes = sqlite3_value_bytes(a[0]);
    if (DataDeTexto(QString::fromUtf8(reinterpret_cast<const char*>(p), bytes)).isValid())
        return sqlite3_result_int(c, 8); // a datetime
    // Stored as UTF-8, one byte a character in a varchar of this collation: count the characters,
    // trailing blanks included (unlike LEN).
    int caracteres = 0;
    for (int i = 0; i < bytes; ++i)
        if ((p[i] & 0xC0) != 0x80) ++caracteres;
    sqlite3_result_int(c, caracteres);
}

void fDivisor(sqlite3_context* c, int, sqlite3_value** a)
{
    // A text divisor is converted to a number first, as SQL Server converts it.
    switch (sqlite3_value_numeric_type(a[0])) {
    case SQLITE_INTEGER:
        if (sqlite3_value_int64(a[0]) == 0)
            return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::DivisaoPorZero));
        break;
    case SQLITE_FLOAT:
        if (sqlite3_value_double(a[0]) == 0.0)
            return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::DivisaoPorZero));
        break;
    default:
        break;
    }
    sqlite3_result_value(c, a[0]);
}

} // namespace pdv::embutido
