#pragma once
// Conversions between texts and numbers in the process-wide formats, and text filling.
// Used by every subsystem; none of them needs a window.

#include "core/Currency.h"

#include <QString>

namespace pdv {

inline QString iif(bool condicao, const QString& a, const QString& b)
{
    return condicao ? a : b;
}
inline int iifn(bool condicao, int a, int b)
{
    return condicao ? a : b;
}
inline Currency iifCurr(bool condicao, Currency a, Currency b)
{
    return condicao ? a : b;
}

// The text with every character other than 0 to 9 removed.
QString soNumero(const QString& texto);

// Trimmed text to integer; empty is 0; anything else must be a decimal integer (ErroConversao).
int StrToInt2(const QString& texto);
// Trimmed text to money; empty is 0; thousands separators and the first "%" are dropped.
Currency StrToCurr2(const QString& texto);
// Formats with "#,###,###,###,##0." and `decimais` zeros (0 means the currency decimals);
// with `truncar` the value is cut, not rounded, to those decimals.
QString CurrToStr2(int decimais, bool truncar, Currency valor);
// Rounds to `decimais` places (0 means the currency decimals), halves away from zero.
Currency RoundTo(int decimais, Currency valor);
// A number through a display format of the suite's kind ("0.00%", "#,##0.000"): the run of "0",
// "#", "." and "," is the number (a "0" is a digit always written, a "#" one written when needed,
// a "," asks for thousands separators); text before and after it is written as it stands.
// Rounds half away from zero.
QString FormatFloat(const QString& formato, double valor);
// A whole value as a plain integer text ("1500"); any other as CurrToStr2.
QString fCurrStr(int decimais, Currency valor);

// The shortest text of a value: no thousands separators, no trailing zeros ("1234,5", "-3", "0,0001").
QString CurrToStrCurto(Currency valor, QChar separadorDecimal);

// Text filled on the right (rStr) or the left (lStr) with the fill's first character
// (a blank when the fill is blank) and cut to `largura` characters.
QString rStr(int largura, const QString& texto, const QString& preenchimento);
QString lStr(int largura, const QString& texto, const QString& preenchimento);

} // namespace pdv
