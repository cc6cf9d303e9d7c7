#include "data/embutido/tsql/TipoDeclarado.h"

#include "data/embutido/tsql/Tokenizador.h"
#include "data/sql/Backend.h"

#include <QStringList>

#include <climits>

namespace pdv::tsql {

namespace {
const int Max = INT_MAX;

struct Padrao {
    const char* nome;
    ClasseTipo classe;
};

const Padrao padroes[] = {
    {"char", ClasseTipo::Texto},         {"varchar", ClasseTipo::Texto},
    {"nchar", ClasseTipo::Texto},        {"nvarchar", ClasseTipo::Texto},
    {"text", ClasseTipo::Texto},         {"ntext", ClasseTipo::Texto},
    {"sysname", ClasseTipo::Texto},      {"uniqueidentifier", ClasseTipo::Texto},
    {"int", ClasseTipo::Inteiro},        {"integer", ClasseTipo::Inteiro},
    {"smallint", ClasseTipo::Inteiro},   {"bigint", ClasseTipo::Inteiro},
    {"tinyint", ClasseTipo::Inteiro},    {"numeric", ClasseTipo::Decimal},
    {"decimal", ClasseTipo::Decimal},    {"money", ClasseTipo::Decimal},
    {"smallmoney", ClasseTipo::Decimal}, {"float", ClasseTipo::Decimal},
    {"real", ClasseTipo::Decimal},       {"datetime", ClasseTipo::Data},
    {"smalldatetime", ClasseTipo::Data}, {"date", ClasseTipo::Data},
    {"datetime2", ClasseTipo::Data},     {"time", ClasseTipo::Data},
    {"bit", ClasseTipo::Logico},         {"image", ClasseTipo::Binario},
    {"varbinary", ClasseTipo::Binario},  {"binary", ClasseTipo::Binario},
    {"timestamp", ClasseTipo::Binario},
};

const Padrao* padrao(const QString& nome)
{
    for (const auto& p : padroes)
        if (nome == QLatin1String(p.nome)) return &p;
    return nullptr;
}

} // namespace

TipoDeclarado TipoDeclarado::le(const QString& texto)
{
    const Tokens t = Tokenizador::significativos(texto);
    TipoDeclarado tipo;
    size_t i = 0;
    if (i < t.size() && t[i].ehNome()) tipo.nome = t[i++].texto.toLower();
    if (tipo.nome.isEmpty() || !padrao(tipo.nome))
        throw ErroBanco(
            QStringLiteral("Column, parameter, or variable: cannot find data type %1.").arg(texto.trimmed()));
    if (i < t.size() && t[i].ehSimbolo(u"(")) {
        ++i;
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
        if (i >= t.size() || !t[i].ehSimbolo(u")") || tipo.precisao < 0)
            throw ErroBanco(QStringLiteral("Incorrect syntax near '%1'.").arg(texto.trimmed()));
        ++i;
    }
    if (i < t.size() && t[i].ehPalavra(u"IDENTITY")) {
        tipo.identidade = true;
        ++i;
        if (i < t.size() && t[i].ehSimbolo(u"(")) {
            // IDENTITY ( seed , increment )
            QStringList partes;
            QString atual;
            for (++i; i < t.size() && !t[i].ehSimbolo(u")"); ++i) {
                if (t[i].ehSimbolo(u",")) {
                    partes << atual;
                    atual.clear();
                } else {
                    atual += t[i].texto;
                }
            }
            partes << atual;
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
    if (!limitados.contains(nome) || precisao == Max) return 0;
    return precisao < 0 ? 1 : precisao;
}

int TipoDeclarado::digitosInteiros() const
{
    if (nome != u"numeric" && nome != u"decimal") return -1;
    return (precisao < 0 ? 18 : precisao) - escalaDecimal();
}

bool TipoDeclarado::aceitaTudoDe(const TipoDeclarado& outro) const
{
    if (identidade || outro.identidade || classe() != outro.classe()) return false;
    if (texto())
        return limiteTexto() == 0 || (outro.limiteTexto() != 0 && limiteTexto() >= outro.limiteTexto());
    if (digitosInteiros() >= 0)
        return outro.digitosInteiros() >= 0 && digitosInteiros() >= outro.digitosInteiros() &&
               escalaDecimal() >= outro.escalaDecimal();
    return true;
}

QString TipoDeclarado::sqlite() const
{
    QString s = nome.toUpper();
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
    QString nome = declarado.trimmed().toLower();
    const int p = int(nome.indexOf(u'('));
    if (p >= 0) nome = nome.left(p).trimmed();
    const int b = int(nome.indexOf(u' '));
    if (b >= 0) nome = nome.left(b);
    const Padrao* pd = padrao(nome);
    return pd ? pd->classe : ClasseTipo::Texto;
}

MetricasColuna TipoDeclarado::metricas(bool nula) const
{
    MetricasColuna m;
    const QVariant nulo;
    auto fixo = [&](int dataType, const char* tipoNome, int precision, int length, QVariant scale,
                    QVariant radix, int ssNaoNulo, int ssNulo) {
        m.dataType = dataType;
        m.typeName = QString::fromLatin1(tipoNome);
        m.precision = precision;
        m.length = length;
        m.scale = scale;
        m.radix = radix;
        m.sqlDataType = dataType;
        m.ssDataType = nula ? ssNulo : ssNaoNulo;
    };
    const int n = precisao < 0 ? 1 : precisao;
    const int longo = 2147483647;
    if (nome == u"char") {
        fixo(1, "char", n, n, nulo, nulo, 47, 47);
        m.charOctetLength = n;
    } else if (nome == u"varchar") {
        const int k = precisao == Max ? longo : (precisao < 0 ? 1 : precisao);
        fixo(12, "varchar", k, k, nulo, nulo, 39, 39);
        m.charOctetLength = k;
    } else if (nome == u"nchar") {
        fixo(-8, "nchar", n, 2 * n, nulo, nulo, 39, 39);
        m.charOctetLength = 2 * n;
    } else if (nome == u"nvarchar" || nome == u"sysname") {
        const int k = nome == u"sysname" ? 128 : (precisao == Max ? 1073741823 : n);
        fixo(-9, nome == u"sysname" ? "sysname" : "nvarchar", k, precisao == Max ? longo : 2 * k, nulo, nulo,
             39, 39);
        m.charOctetLength = m.length;
    } else if (nome == u"text") {
        fixo(-1, "text", longo, longo, nulo, nulo, 35, 35);
        m.charOctetLength = longo;
    } else if (nome == u"ntext") {
        fixo(-10, "ntext", 1073741823, 2147483646, nulo, nulo, 35, 35);
        m.charOctetLength = 2147483646;
    } else if (nome == u"int" || nome == u"integer") {
        fixo(4, "int", 10, 4, 0, 10, 56, 38);
    } else if (nome == u"smallint") {
        fixo(5, "smallint", 5, 2, 0, 10, 52, 38);
    } else if (nome == u"tinyint") {
        fixo(-6, "tinyint", 3, 1, 0, 10, 48, 38);
    } else if (nome == u"bigint") {
        fixo(-5, "bigint", 19, 8, 0, 10, 127, 38);
    } else if (nome == u"numeric" || nome == u"decimal") {
        const int p = precisao < 0 ? 18 : precisao;
        const int s = escala < 0 ? 0 : escala;
        const bool num = nome == u"numeric";
        fixo(num ? 2 : 3, num ? "numeric" : "decimal", p, p + 2, s, 10, num ? 63 : 55, num ? 108 : 106);
    } else if (nome == u"money") {
        fixo(3, "money", 19, 21, 4, 10, 60, 110);
    } else if (nome == u"smallmoney") {
        fixo(3, "smallmoney", 10, 12, 4, 10, 122, 110);
    } else if (nome == u"float") {
        fixo(6, "float", 15, 8, nulo, 10, 62, 109);
    } else if (nome == u"real") {
        fixo(7, "real", 7, 4, nulo, 10, 59, 109);
    } else if (nome == u"datetime") {
        fixo(11, "datetime", 23, 16, 3, nulo, 61, 111);
        m.sqlDataType = 9;
        m.datetimeSub = 3;
    } else if (nome == u"smalldatetime") {
        fixo(11, "smalldatetime", 16, 16, 0, nulo, 58, 111);
        m.sqlDataType = 9;
        m.datetimeSub = 3;
    } else if (nome == u"date") {
        fixo(-9, "date", 10, 20, nulo, nulo, 0, 0);
    } else if (nome == u"datetime2") {
        fixo(-9, "datetime2", 27, 54, 7, nulo, 0, 0);
    } else if (nome == u"time") {
        fixo(-9, "time", 16, 32, 7, nulo, 0, 0);
    } else if (nome == u"bit") {
        fixo(-7, "bit", 1, 1, nulo, nulo, 50, 104);
    } else if (nome == u"image") {
        fixo(-4, "image", longo, longo, nulo, nulo, 34, 34);
        m.charOctetLength = longo;
    } else if (nome == u"varbinary" || nome == u"binary") {
        const int k = precisao == Max ? longo : n;
        fixo(nome == u"binary" ? -2 : -3, nome == u"binary" ? "binary" : "varbinary", k, k, nulo, nulo, 37,
             37);
        m.charOctetLength = k;
    } else if (nome == u"uniqueidentifier") {
        fixo(-11, "uniqueidentifier", 36, 16, nulo, nulo, 37, 37);
    } else if (nome == u"timestamp") {
        fixo(-2, "timestamp", 8, 8, nulo, nulo, 45, 45);
        m.charOctetLength = 8;
    }
    if (identidade) m.typeName = m.typeName.toString() + QStringLiteral(" identity");
    return m;
}

} // namespace pdv::tsql
