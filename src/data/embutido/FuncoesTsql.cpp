#include "data/embutido/FuncoesTsql.h"

#include "data/embutido/ValoresSqlite.h"
#include "data/embutido/tsql/MensagensSqlServer.h"

#include "data/embutido/tsql/Esquema.h"
#include "data/embutido/tsql/Funcoes.h"
#include "data/embutido/tsql/TipoDeclarado.h"
#include "data/sql/Backend.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace pdv::embutido {

namespace {

std::function<QDateTime()>& relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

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

void fParteData(sqlite3_context* c, sqlite3_value** a, int parte)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    const QDateTime d = dataDe(a[0]);
    if (!d.isValid()) return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::DataInvalida));
    sqlite3_result_int(c, parte == 0 ? d.date().day() : parte == 1 ? d.date().month() : d.date().year());
}

void fCaixa(sqlite3_context* c, sqlite3_value** a, bool alta)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    const QString s = texto(a[0]);
    resultado(c, alta ? s.toUpper() : s.toLower());
}

void fTrim(sqlite3_context* c, sqlite3_value** a, bool esquerda)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    QString s = texto(a[0]);
    if (esquerda) {
        qsizetype i = 0;
        while (i < s.size() && s[i] == u' ') ++i;
        s.remove(0, i);
    } else {
        s = semBrancosFinais(s);
    }
    resultado(c, s);
}

const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// How CONVERT reads a text of a style back into a date.
enum class Leitura {
    Nenhuma,   // as the default date text
    Data,      // the first ten characters with the style's format
    DataEHora, // the same, then "HH:mm:ss" when it follows
};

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

const EstiloData* estiloData(int estilo)
{
    for (const EstiloData& e : Estilos)
        if (e.estilo == estilo) return &e;
    return nullptr;
}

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

QString numeroComoTexto(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER) return QString::number(sqlite3_value_int64(v));
    return QString::number(sqlite3_value_double(v), 'g', 15);
}

int colacao(void*, int na, const void* a, int nb, const void* b)
{
    return ComparaColacao(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

// The primary key of a text: letters without accents, folded case.
QString chavePrimaria(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar ch : s) {
        const QString d = ch.decomposition();
        r += (d.isEmpty() ? ch : d[0]).toCaseFolded();
    }
    return r;
}

} // namespace

void fLen(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0])) return sqlite3_result_null(c);
    sqlite3_result_int64(c, semBrancosFinais(texto(a[0])).size());
}

void fReplace(sqlite3_context* c, int, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1]) || nulo(a[2])) return sqlite3_result_null(c);
    const QString s = texto(a[0]), de = texto(a[1]), para = texto(a[2]);
    if (de.isEmpty()) return resultado(c, s);
    QString r;
    qsizetype i = 0;
    for (qsizetype p; (p = achaSemCaixa(s, de, i)) >= 0; i = p + de.size()) r += s.mid(i, p - i) + para;
    resultado(c, r + s.mid(i));
}

void fCharIndex(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (nulo(a[0]) || nulo(a[1])) return sqlite3_result_null(c);
    const QString agulha = texto(a[0]), palheiro = texto(a[1]);
    qint64 inicio = n > 2 && !nulo(a[2]) ? sqlite3_value_int64(a[2]) : 1;
    if (inicio < 1) inicio = 1;
    if (agulha.isEmpty()) return sqlite3_result_int(c, 0);
    const qsizetype p = achaSemCaixa(palheiro, agulha, qsizetype(inicio - 1));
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

void fIsNull(sqlite3_context* c, int, sqlite3_value** a)
{
    sqlite3_result_value(c, nulo(a[0]) ? a[1] : a[0]);
}

// Fails the statement with the given text: a check written as a query.
void fErro(sqlite3_context* c, int, sqlite3_value** a)
{
    erro(c, texto(a[0]));
}

void fGetDate(sqlite3_context* c, int, sqlite3_value**)
{
    resultado(c, TextoDeData(Agora()));
}

void fConvert(sqlite3_context* c, int n, sqlite3_value** a)
{
    if (nulo(a[1])) return sqlite3_result_null(c);
    tsql::TipoDeclarado tipo;
    try {
        tipo = tsql::TipoDeclarado::le(texto(a[0]));
    } catch (const ErroBanco& e) {
        return erro(c, e.texto());
    }
    const int estilo = n > 2 && !nulo(a[2]) ? sqlite3_value_int(a[2]) : 0; // 0: the default style
    const int tipoValor = sqlite3_value_type(a[1]);
    const bool numero = tipoValor == SQLITE_INTEGER || tipoValor == SQLITE_FLOAT;
    const QString valor = texto(a[1]);
    const QString nomeSql = tipo.nome;
    switch (tipo.classe()) {
    case tsql::ClasseTipo::Texto: {
        QString s;
        const QDateTime d = numero ? QDateTime() : DataDeTexto(valor);
        if (d.isValid())
            s = dataComEstilo(d, estilo);
        else
            s = numero ? numeroComoTexto(a[1]) : valor;
        const int limite = tipo.precisao > 0 ? tipo.precisao : (tipo.nome == u"text" ? -1 : 30);
        if (limite > 0 && s.size() > limite) s.truncate(limite);
        if ((tipo.nome == u"char" || tipo.nome == u"nchar") && limite > 0) s = s.leftJustified(limite, u' ');
        return resultado(c, s);
    }
    case tsql::ClasseTipo::Inteiro: {
        if (numero) return sqlite3_result_int64(c, qint64(std::trunc(sqlite3_value_double(a[1]))));
        bool ok = false;
        const qint64 i = valor.trimmed().toLongLong(&ok);
        if (!ok)
            return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::TextoNaoConverte, valor, nomeSql));
        return sqlite3_result_int64(c, i);
    }
    case tsql::ClasseTipo::Decimal: {
        bool ok = numero;
        double d = numero ? sqlite3_value_double(a[1]) : valor.trimmed().toDouble(&ok);
        if (!ok) return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::ErroDeConversao, nomeSql));
        int escala = tipo.escala;
        if (tipo.nome == u"numeric" || tipo.nome == u"decimal") escala = std::max(escala, 0);
        if (tipo.nome == u"money" || tipo.nome == u"smallmoney") escala = 4;
        if (escala >= 0) {
            const double f = std::pow(10.0, escala);
            d = std::round(d * f) / f;
        }
        return sqlite3_result_double(c, d);
    }
    case tsql::ClasseTipo::Data: {
        QDateTime d = numero ? dataDe(a[1]) : dataComEstilo(valor, estilo);
        if (!d.isValid()) return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::DataInvalida));
        if (tipo.nome == u"date") d.setTime(QTime(0, 0));
        if (tipo.nome == u"smalldatetime") d.setTime(QTime(d.time().hour(), d.time().minute()));
        return resultado(c, TextoDeData(d));
    }
    case tsql::ClasseTipo::Logico: {
        if (numero) return sqlite3_result_int(c, sqlite3_value_double(a[1]) != 0 ? 1 : 0);
        const QString t = valor.trimmed().toLower();
        if (t == u"true") return sqlite3_result_int(c, 1);
        if (t == u"false") return sqlite3_result_int(c, 0);
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok)
            return erro(c, tsql::TextoSqlServer(tsql::MensagemSqlServer::TextoNaoConverte, valor, u"bit"));
        return sqlite3_result_int(c, d != 0 ? 1 : 0);
    }
    case tsql::ClasseTipo::Binario:
        return sqlite3_result_value(c, a[1]);
    }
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

int ComparaColacao(const char* a, int na, const char* b, int nb)
{
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
    const int n = std::min(na, nb);
    bool ascii = true;
    for (int i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            ascii = false;
            break;
        }
        const int dx = (x >= 'A' && x <= 'Z') ? x + 32 : x, dy = (y >= 'A' && y <= 'Z') ? y + 32 : y;
        if (dx != dy) return dx < dy ? -1 : 1;
    }
    if (ascii) {
        // Equal up to the shorter: a longer ASCII tail decides, unless it holds other letters.
        const char* resto = na > nb ? a + n : b + n;
        const int tam = std::abs(na - nb);
        bool restoAscii = true;
        for (int i = 0; i < tam; ++i) restoAscii = restoAscii && static_cast<unsigned char>(resto[i]) < 0x80;
        if (restoAscii) return na == nb ? 0 : (na < nb ? -1 : 1);
    }
    const QString sa = QString::fromUtf8(a, na), sb = QString::fromUtf8(b, nb);
    const int primaria = chavePrimaria(sa).compare(chavePrimaria(sb));
    if (primaria != 0) return primaria < 0 ? -1 : 1;
    const int r = sa.compare(sb, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

void RegistraFuncoes(sqlite3* db)
{
    for (const tsql::Funcao& f : tsql::Funcoes()) {
        if (!f.implementacao) continue;
        const int flags = SQLITE_UTF8 | (f.deterministica ? SQLITE_DETERMINISTIC : 0);
        for (int n = f.minimoArgumentos; n <= f.maximoArgumentos; ++n)
            if (sqlite3_create_function_v2(db, f.nome, n, flags, nullptr, f.implementacao, nullptr, nullptr,
                                           nullptr) != SQLITE_OK)
                throw ErroBanco(QString::fromUtf8(sqlite3_errmsg(db)));
    }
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
    return relogio() ? relogio()() : QDateTime::currentDateTime();
}

QString TextoDeData(const QDateTime& momento)
{
    const bool ms = momento.time().msec() != 0;
    return momento.toString(ms ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                               : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime DataDeTexto(const QString& texto)
{
    // Exactly the stored form: the "T" keeps ordinary texts from being taken for dates.
    if (texto.size() != 19 && texto.size() != 23) return {};
    if (texto.size() > 10 && texto[10] != u'T') return {};
    return QDateTime::fromString(texto, texto.size() == 19 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss")
                                                           : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace pdv::embutido
