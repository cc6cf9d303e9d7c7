/*
 * Holds one table of T-SQL column types and derives everything about a declared type from it.
 * TipoDeclarado::le turns declaration text into a name, sizes and IDENTITY seed and increment. The
 * other methods look the name up in the table through padrao to give its class, its program type,
 * its text and decimal limits, its SQLite declaration and the figures sp_columns reports. A name
 * missing from the table makes le fail, while the lookups that start from free text fall back to a
 * text type.
 */
#include "data/embutido/tsql/TipoDeclarado.h"

#include "data/embutido/tsql/MensagensSqlServer.h"
#include "data/embutido/tsql/Tokenizador.h"

#include <QStringList>

#include <climits>

namespace pdv::tsql {

namespace {
// Stands for a size written as MAX: le stores it in precisao, and limiteTexto and sqlite test for
// it.
const int Max = INT_MAX;
const int Longo = 2147483647;
// A table figure equal to this is turned into a null QVariant by valorOuNulo, so no real figure in
// the table may be -1.
const int Nulo = -1; // a column that sp_columns leaves NULL

// How a type's size in sp_columns follows its declaration.
enum class Medida {
    Fixa,             // the row's figures
    Caracteres,       // precision, length and octets: the declared size (1 when not written)
    CaracteresLargos, // two octets a character; the row's precision, when given, is the size
    Decimal,          // precision and scale as declared (18 and 0 when not written), length p + 2
};

struct Padrao {
    const char* nome;
    ClasseTipo classe;
    QMetaType::Type tipoQt; // the type a result column of this type has in the program
    // What sp_columns reports: TYPE_NAME, DATA_TYPE, SQL_DATA_TYPE, SQL_DATETIME_SUB, then the
    // size rule with PRECISION, LENGTH, SCALE, RADIX and CHAR_OCTET_LENGTH, then SS_DATA_TYPE of a
    // NOT NULL and of a nullable column.
    const char* nomeOdbc;
    int dataType, sqlDataType, datetimeSub;
    Medida medida;
    int precision, length, scale, radix, octetos;
    int ssNaoNulo, ssNulo;
};

using C = ClasseTipo;
using M = Medida;
constexpr auto Str = QMetaType::QString;
constexpr auto Int = QMetaType::LongLong;
constexpr auto Dbl = QMetaType::Double;
constexpr auto Dt = QMetaType::QDateTime;
constexpr auto Bool = QMetaType::Bool;
constexpr auto Bytes = QMetaType::QByteArray;

// Each row follows the field order of Padrao; padrao returns the first row whose name matches, and
// "int" and "integer" share every figure, so both report "int".
const Padrao padroes[] = {
    {"char", C::Texto, Str, "char", 1, 1, Nulo, M::Caracteres, 0, 0, Nulo, Nulo, 0, 47, 47},
    {"varchar", C::Texto, Str, "varchar", 12, 12, Nulo, M::Caracteres, 0, 0, Nulo, Nulo, 0, 39, 39},
    {"nchar", C::Texto, Str, "nchar", -8, -8, Nulo, M::CaracteresLargos, 0, 0, Nulo, Nulo, 0, 39, 39},
    {"nvarchar", C::Texto, Str, "nvarchar", -9, -9, Nulo, M::CaracteresLargos, 0, 0, Nulo, Nulo, 0, 39, 39},
    {"text", C::Texto, Str, "text", -1, -1, Nulo, M::Fixa, Longo, Longo, Nulo, Nulo, Longo, 35, 35},
    {"ntext", C::Texto, Str, "ntext", -10, -10, Nulo, M::Fixa, 1073741823, 2147483646, Nulo, Nulo, 2147483646,
     35, 35},
    {"sysname", C::Texto, Str, "sysname", -9, -9, Nulo, M::CaracteresLargos, 128, 0, Nulo, Nulo, 0, 39, 39},
    {"uniqueidentifier", C::Texto, Str, "uniqueidentifier", -11, -11, Nulo, M::Fixa, 36, 16, Nulo, Nulo, Nulo,
     37, 37},
    {"int", C::Inteiro, Int, "int", 4, 4, Nulo, M::Fixa, 10, 4, 0, 10, Nulo, 56, 38},
    {"integer", C::Inteiro, Int, "int", 4, 4, Nulo, M::Fixa, 10, 4, 0, 10, Nulo, 56, 38},
    {"smallint", C::Inteiro, Int, "smallint", 5, 5, Nulo, M::Fixa, 5, 2, 0, 10, Nulo, 52, 38},
    {"bigint", C::Inteiro, Int, "bigint", -5, -5, Nulo, M::Fixa, 19, 8, 0, 10, Nulo, 127, 38},
    {"tinyint", C::Inteiro, Int, "tinyint", -6, -6, Nulo, M::Fixa, 3, 1, 0, 10, Nulo, 48, 38},
    {"numeric", C::Decimal, Dbl, "numeric", 2, 2, Nulo, M::Decimal, 0, 0, 0, 10, Nulo, 63, 108},
    {"decimal", C::Decimal, Dbl, "decimal", 3, 3, Nulo, M::Decimal, 0, 0, 0, 10, Nulo, 55, 106},
    {"money", C::Decimal, Dbl, "money", 3, 3, Nulo, M::Fixa, 19, 21, 4, 10, Nulo, 60, 110},
    {"smallmoney", C::Decimal, Dbl, "smallmoney", 3, 3, Nulo, M::Fixa, 10, 12, 4, 10, Nulo, 122, 110},
    {"float", C::Decimal, Dbl, "float", 6, 6, Nulo, M::Fixa, 15, 8, Nulo, 10, Nulo, 62, 109},
    {"real", C::Decimal, Dbl, "real", 7, 7, Nulo, M::Fixa, 7, 4, Nulo, 10, Nulo, 59, 109},
    {"datetime", C::Data, Dt, "datetime", 11, 9, 3, M::Fixa, 23, 16, 3, Nulo, Nulo, 61, 111},
    {"smalldatetime", C::Data, Dt, "smalldatetime", 11, 9, 3, M::Fixa, 16, 16, 0, Nulo, Nulo, 58, 111},
    {"date", C::Data, Dt, "date", -9, -9, Nulo, M::Fixa, 10, 20, Nulo, Nulo, Nulo, 0, 0},
    {"datetime2", C::Data, Dt, "datetime2", -9, -9, Nulo, M::Fixa, 27, 54, 7, Nulo, Nulo, 0, 0},
    {"time", C::Data, Dt, "time", -9, -9, Nulo, M::Fixa, 16, 32, 7, Nulo, Nulo, 0, 0},
    {"bit", C::Logico, Bool, "bit", -7, -7, Nulo, M::Fixa, 1, 1, Nulo, Nulo, Nulo, 50, 104},
    {"image", C::Binario, Bytes, "image", -4, -4, Nulo, M::Fixa, Longo, Longo, Nulo, Nulo, Longo, 34, 34},
    {"varbinary", C::Binario, Bytes, "varbinary", -3, -3, Nulo, M::Caracteres, 0, 0, Nulo, Nulo, 0, 37, 37},
    {"binary", C::Binario, Bytes, "binary", -2, -2, Nulo, M::Caracteres, 0, 0, Nulo, Nulo, 0, 37, 37},
    {"timestamp", C::Binario, Bytes, "timestamp", -2, -2, Nulo, M::Fixa, 8, 8, Nulo, Nulo, 8, 45, 45},
};

// Linear search with an exact, case-sensitive compare, so callers pass names already lower-cased,
// as le and nomeDoTipo do; nullptr for an unknown name.
const Padrao* padrao(const QString& nome)
{
    for (const auto& p : padroes)
        if (nome == QLatin1String(p.nome)) return &p;
    return nullptr;
}

// The type name of a declared type: "numeric(9,2)" and "int identity" give "numeric" and "int".
QString nomeDoTipo(const QString& declarado)
{
    // Cuts at the first "(" and then at the first blank: " Numeric (9,2) " gives "numeric", "int
    // identity" gives "int".
    QString nome = declarado.trimmed().toLower();
    const int p = int(nome.indexOf(u'('));
    if (p >= 0) nome = nome.left(p).trimmed();
    const int b = int(nome.indexOf(u' '));
    if (b >= 0) nome = nome.left(b);
    return nome;
}

QVariant valorOuNulo(int v)
{
    return v == Nulo ? QVariant() : QVariant(v);
}

} // namespace

// Reads tokens in order: name, an optional "( p [, s] )", then an optional IDENTITY with its own
// parentheses; anything after these is ignored.
TipoDeclarado TipoDeclarado::le(const QString& texto)
{
    const Tokens t = Tokenizador::significativos(texto);
    TipoDeclarado tipo;
    size_t i = 0;
    if (i < t.size() && t[i].ehNome()) tipo.nome = t[i++].texto.toLower();
    // The name must be a word or quoted identifier that is in the table; otherwise the whole text,
    // trimmed, goes into the error.
    if (tipo.nome.isEmpty() || !padrao(tipo.nome))
        FalhaSqlServer(MensagemSqlServer::TipoInexistente, texto.trimmed());
    if (i < t.size() && t[i].ehSimbolo(u"(")) {
        ++i;
        // Gives Max for MAX, the number for a number token, and -1 for anything else without
        // consuming it; "(,2)" thus leaves precisao -1 and fails below.
        auto numero = [&]() -> int {
            if (i >= t.size()) return -1;
            if (t[i].ehPalavra(u"max")) return ++i, Max;
            if (t[i].tipo != TipoToken::Numero) return -1;
            return t[i++].texto.toInt();
        };
        tipo.precisao = numero();
        if (i < t.size() && t[i].ehSimbolo(u",")) {
            ++i;
            tipo.escala = numero();
        }
        // Only a missing ")" or an unreadable first size is rejected; an unreadable second size
        // leaves escala at -1.
        if (i >= t.size() || !t[i].ehSimbolo(u")") || tipo.precisao < 0)
            FalhaSqlServer(MensagemSqlServer::SintaxeIncorreta, texto.trimmed());
        ++i;
    }
    if (i < t.size() && t[i].ehPalavra(u"IDENTITY")) {
        tipo.identidade = true;
        ++i;
        if (i < t.size() && t[i].ehSimbolo(u"(")) {
            // IDENTITY ( seed , increment )
            QStringList partes;
            QString atual;
            // Tokens between commas are joined, so "IDENTITY(-5, 2)" reads the sign and digits of
            // "-5" as one part and gives seed -5, increment 2.
            for (++i; i < t.size() && !t[i].ehSimbolo(u")"); ++i) {
                if (t[i].ehSimbolo(u",")) {
                    partes << atual;
                    atual.clear();
                } else {
                    atual += t[i].texto;
                }
            }
            partes << atual;
            // Any other number of parts leaves seed and increment at 1; an increment of 0 also
            // becomes 1.
            if (partes.size() == 2) {
                tipo.semente = partes[0].toLongLong();
                tipo.incremento = partes[1].toLongLong();
                if (tipo.incremento == 0) tipo.incremento = 1;
            }
        }
    }
    return tipo;
}

ClasseTipo TipoDeclarado::classe() const
{
    const Padrao* p = padrao(nome);
    return p ? p->classe : ClasseTipo::Texto;
}

int TipoDeclarado::limiteTexto() const
{
    static const QStringList limitados = {QStringLiteral("char"), QStringLiteral("varchar"),
                                          QStringLiteral("nchar"), QStringLiteral("nvarchar")};
    // varchar(60) gives 60, varchar gives 1, varchar(MAX) and every type outside the four listed
    // give 0.
    if (!limitados.contains(nome) || precisao == Max) return 0;
    return precisao < 0 ? 1 : precisao;
}

int TipoDeclarado::digitosInteiros() const
{
    if (nome != u"numeric" && nome != u"decimal") return -1;
    // numeric(9,2) gives 7; a bare numeric gives 18 - 0 = 18.
    return (precisao < 0 ? 18 : precisao) - escalaDecimal();
}

bool TipoDeclarado::aceitaTudoDe(const TipoDeclarado& outro) const
{
    // Any IDENTITY on either side, or a different class, refuses.
    if (identidade || outro.identidade || classe() != outro.classe()) return false;
    // For text, no limit here accepts everything, while a limited type takes only a limited source
    // no longer: varchar(60) accepts varchar(40) but not varchar(MAX).
    if (texto())
        return limiteTexto() == 0 || (outro.limiteTexto() != 0 && limiteTexto() >= outro.limiteTexto());
    // For numeric and decimal both the integer digits and the scale must fit: numeric(9,2) accepts
    // numeric(5,2) (3 ≤ 7, 2 ≥ 2) but not numeric(5,3).
    if (digitosInteiros() >= 0)
        return outro.digitosInteiros() >= 0 && digitosInteiros() >= outro.digitosInteiros() &&
               escalaDecimal() >= outro.escalaDecimal();
    // Any other pair of the same class, including money against a numeric, is accepted.
    return true;
}

QString TipoDeclarado::sqlite() const
{
    QString s = nome.toUpper();
    // The scale is written only together with a precision: numeric(9,2) gives "NUMERIC(9,2)",
    // varchar(MAX) gives "VARCHAR(MAX)", int gives "INT".
    if (precisao >= 0 && precisao != Max) {
        s += u'(' + QString::number(precisao);
        if (escala >= 0) s += u',' + QString::number(escala);
        s += u')';
    } else if (precisao == Max) {
        s += QStringLiteral("(MAX)");
    }
    return s;
}

ClasseTipo classeDoTipo(const QString& declarado)
{
    const Padrao* p = padrao(nomeDoTipo(declarado));
    return p ? p->classe : ClasseTipo::Texto;
}

QMetaType::Type TipoQtDoTipo(const QString& declarado)
{
    const Padrao* p = padrao(nomeDoTipo(declarado));
    return p ? p->tipoQt : QMetaType::QString;
}

// An unknown name returns the default, all-null metrics with ssDataType 0.
MetricasColuna TipoDeclarado::metricas(bool nula) const
{
    MetricasColuna m;
    const Padrao* p = padrao(nome);
    if (!p) return m;
    const int n = precisao < 0 ? 1 : precisao;
    int precision = p->precision, length = p->length, scale = p->scale, octetos = p->octetos;
    switch (p->medida) {
    case Medida::Fixa:
        break;
    case Medida::Caracteres:
        // varchar(40) reports 40 for precision, length and octets; without a size, 1.
        precision = length = octetos = n;
        break;
    case Medida::CaracteresLargos:
        // A row with its own precision keeps it, so sysname reports 128 and 256 octets;
        // nvarchar(40) gives 40 and 80; nvarchar(MAX) reports 1073741823 characters and Longo
        // octets.
        precision = p->precision > 0 ? p->precision : (precisao == Max ? 1073741823 : n);
        length = octetos = precisao == Max ? Longo : 2 * precision;
        break;
    case Medida::Decimal:
        // numeric(9,2) reports precision 9, length 11, scale 2; the scale here is never null,
        // since escalaDecimal is at least 0.
        precision = precisao < 0 ? 18 : precisao;
        length = precision + 2;
        scale = escalaDecimal();
        break;
    }
    m.dataType = p->dataType;
    // The IDENTITY flag shows only in the reported name, as in "int identity".
    m.typeName = QString::fromLatin1(p->nomeOdbc) + (identidade ? QStringLiteral(" identity") : QString());
    m.precision = precision;
    m.length = length;
    m.scale = valorOuNulo(scale);
    m.radix = valorOuNulo(p->radix);
    m.sqlDataType = p->sqlDataType;
    m.datetimeSub = valorOuNulo(p->datetimeSub);
    m.charOctetLength = valorOuNulo(octetos);
    m.ssDataType = nula ? p->ssNulo : p->ssNaoNulo;
    return m;
}

} // namespace pdv::tsql
