/*
 * Converts raw parameter texts into booleans, integers, amounts, digit choices and colours.
 * Conversion errors are raised again with the parameter's name, so the user sees which entry is
 * wrong. A colour comes either from a fixed name table or from a number in blue-green-red order,
 * and deBgr turns both into a Cor.
 */
#include "config/Parametros.h"

#include "core/Conversoes.h"
#include "core/Excecoes.h"

#include <array>

namespace pdv {

namespace {

// Builds the error every reader raises, e.g. "Parâmetro X inválido: 'abc' não é um número
// inteiro.".
ErroConversao erroDoParametro(const QString& chave, const QString& valor, const char* esperado)
{
    return ErroConversao(QStringLiteral("Parâmetro %1 inválido: '%2' não é %3.")
                             .arg(chave, valor, QString::fromUtf8(esperado)));
}

struct CorNomeada {
    const char* nome;
    quint32 bgr;
};

// The colour names the suite's configuration may hold, with their values; the system colours
// take the classic desktop defaults.
constexpr std::array<CorNomeada, 51> CoresNomeadas{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0xFFFFFF},
    {"clDefault", 0xFFFFFF},
    {"clScrollBar", 0xC8C8C8},
    {"clBackground", 0x000000},
    {"clActiveCaption", 0xD1B499},
    {"clInactiveCaption", 0xDBCDBF},
    {"clMenu", 0xF0F0F0},
    {"clWindow", 0xFFFFFF},
    {"clWindowFrame", 0x646464},
    {"clMenuText", 0x000000},
    {"clWindowText", 0x000000},
    {"clCaptionText", 0x000000},
    {"clActiveBorder", 0xB4B4B4},
    {"clInactiveBorder", 0xFCF7F4},
    {"clAppWorkSpace", 0xABABAB},
    {"clHighlight", 0xFF9933},
    {"clHighlightText", 0xFFFFFF},
    {"clBtnFace", 0xF0F0F0},
    {"clBtnShadow", 0xA0A0A0},
    {"clGrayText", 0x6D6D6D},
    {"clBtnText", 0x000000},
    {"clInactiveCaptionText", 0x000000},
    {"clBtnHighlight", 0xFFFFFF},
    {"cl3DDkShadow", 0x696969},
    {"cl3DLight", 0xE3E3E3},
    {"clInfoText", 0x000000},
    {"clInfoBk", 0xE1FFFF},
    {"clGradientActiveCaption", 0xEAD1B9},
    {"clGradientInactiveCaption", 0xF2E4D7},
}};

// The low byte goes first: 0x0000FF (clRed) gives Cor{255, 0, 0} and 0xFF0000 (clBlue) gives
// Cor{0, 0, 255}.
Cor deBgr(quint32 bgr)
{
    return Cor{int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)};
}

} // namespace

bool ParametroBooleano(const QString& valor)
{
    // Case and blanks count: "true" and " TRUE" both give false.
    return valor == u"TRUE";
}

int ParametroInteiro(const QString& chave, const QString& valor)
{
    try {
        return StrToInt2(valor);
    } catch (const ErroConversao&) {
        throw erroDoParametro(chave, valor, "um número inteiro");
    }
}

Currency ParametroValor(const QString& chave, const QString& valor)
{
    try {
        return StrToCurr2(valor);
    } catch (const ErroConversao&) {
        throw erroDoParametro(chave, valor, "um valor numérico");
    }
}

int ParametroConjuntoDigitos(const QString& valor, QStringView digitos)
{
    const QString t = valor.trimmed();
    // A substring test: with digitos "123", the values "12" and "3" pass, while "4" and "13" give
    // 0.
    if (t.isEmpty() || !digitos.contains(t)) return 0;
    return StrToInt2(t);
}

Cor ParametroCor(const QString& chave, const QString& valor)
{
    const QString t = valor.trimmed();
    if (t.isEmpty()) return Branco;
    // Names compare without regard to case, so "CLRED" finds clRed; a name is tried before a
    // number.
    for (const CorNomeada& cor : CoresNomeadas)
        if (t.compare(QLatin1String(cor.nome), Qt::CaseInsensitive) == 0) return deBgr(cor.bgr);

    bool ok = false;
    qint64 numero = 0;
    // "$FF" and "0xFF" are read as hexadecimal (255, giving Cor{255, 0, 0}); anything else is read
    // as decimal.
    if (t.startsWith(u'$'))
        numero = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        numero = t.mid(2).toLongLong(&ok, 16);
    else
        numero = t.toLongLong(&ok, 10);
    // Negative numbers down to the 32-bit minimum are accepted as their two's-complement bits. For
    // example, -1 becomes 0xFFFFFFFF, and the mask below keeps 0xFFFFFF, which is white.
    if (!ok || numero < std::numeric_limits<qint32>::min() || numero > 0xFFFFFFFFLL)
        throw erroDoParametro(chave, valor, "uma cor");
    return deBgr(quint32(numero) & 0xFFFFFF);
}

} // namespace pdv
