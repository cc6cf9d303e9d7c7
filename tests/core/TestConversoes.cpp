/*
 * Tests the routines that convert between text and numbers under the Brazilian formats: integer
 * and currency parsing, display formatting, rounding, padding and digit filtering. Currency
 * results are compared through bruto(), the raw count in ten-thousandths, so 10% reads as 100000.
 * One test changes the shared Formatos separators, showing that parsing follows whatever
 * separators are in effect.
 */
#include "core/Conversoes.h"
#include "core/Excecoes.h"
#include "core/Formatos.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using Conversoes = teste::AmbienteTeste;

// Short builder for a Currency from a double, used to write expected values.
Currency C(double v)
{
    return Currency::deDouble(v);
}

// Blanks around the number and an empty or blank text are accepted, and both ends of the 32-bit
// int range are covered.
TEST_F(Conversoes, StrToInt2AceitaInteirosComBrancosEVazio)
{
    const struct {
        const char* texto;
        int esperado;
    } casos[] = {
        {"", 0},
        {"   ", 0},
        {"42", 42},
        {"  -7 ", -7},
        {"+3", 3},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : casos) EXPECT_EQ(StrToInt2(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

// Decimals, separators, inner blanks, a bare sign, hexadecimal notation and values past the int
// range all throw ErroConversao instead of being cut.
TEST_F(Conversoes, StrToInt2RecusaOQueNaoEInteiro)
{
    for (const char* texto :
         {"abc", "1.5", "1,5", "12a", "-", "+", "1 2", "$1F", "2147483648", "99999999999999999999"})
        EXPECT_THROW(StrToInt2(QString::fromUtf8(texto)), ErroConversao) << texto;
}

// Thousand dots are dropped, a comma marks the decimals and a trailing percent sign is ignored;
// rounding is to four decimals, half away from zero, so 0,00005 gives raw 1 and -0,00005 gives -1.
TEST_F(Conversoes, StrToCurr2NoFormatoBrasileiro)
{
    const struct {
        const char* texto;
        std::int64_t bruto;
    } casos[] = {
        {"   ", 0},       {"10%", 100000},  {"1.000.000,00", 10000000000}, {"2.468,75%", 24687500},
        {"-3,5", -35000}, {"0,00005", 1}, // halves away from zero at the fifth decimal
        {"0,00004", 0},   {"-0,00005", -1}, {"12,3456", 123456},           {",5", 5000},
    };
    for (const auto& c : casos) EXPECT_EQ(StrToCurr2(QString::fromUtf8(c.texto)).bruto(), c.bruto) << c.texto;
}

// A second comma, exponent notation, an inner blank or an overflow is rejected.
TEST_F(Conversoes, StrToCurr2RecusaTextosInvalidos)
{
    for (const char* texto : {"abc", "1,2,3", "%", "1e3", "12 34", "-", "99999999999999999999"})
        EXPECT_THROW(StrToCurr2(QString::fromUtf8(texto)), ErroConversao) << texto;
}

// After the swap, 2,5 reads as 25 because the comma is now a thousands mark.
TEST_F(Conversoes, StrToCurr2UsaOsSeparadoresEmVigor)
{
    Formatos.separadorDecimal = u'.';
    Formatos.separadorMilhar = u',';
    EXPECT_EQ(StrToCurr2(QStringLiteral("1,234.5")), C(1234.5));
    EXPECT_EQ(StrToCurr2(QStringLiteral("2,5")), Currency(25));
}

// The format string uses dot and comma as placeholders and the output uses the current separators,
// so #,##0.00 prints 1.234.567,89; # digits vanish when zero, giving ,25 for 0.25, and a value
// that rounds to zero shows no minus sign.
TEST_F(Conversoes, FormatFloatSegueOFormatoDeExibicao)
{
    const struct {
        const char* formato;
        double valor;
        const char* esperado;
    } casos[] = {
        {"0.00%", 1.65, "1,65%"},
        {"0.00%", 0, "0,00%"},
        {"0.00%", 1.005, "1,01%"}, // half away from zero, as typed (stored as 1.00499...)
        {"0.00%", -2.675, "-2,68%"},
        {"0.00%", -0.001, "0,00%"},
        {"0.00%", 1234.5, "1234,50%"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 999.999, "1.000,00"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 3, "3"},
        {"#.##", 0.25, ",25"},
        {"000", 7, "007"},
        {"R$ #,##0.00", 2468.25, "R$ 2.468,25"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.formato), c.valor), QString::fromUtf8(c.esperado))
            << c.formato << ' ' << c.valor;
}

TEST_F(Conversoes, CurrToStr2FormataArredondaETrunca)
{
    const struct {
        int decimais;
        bool truncar;
        double valor;
        const char* esperado;
    } casos[] = {
        {2, false, 2468.5, "2.468,50"},
        {2, true, 2.349, "2,34"},
        {3, false, 0.5, "0,500"},
        {2, true, 7.999, "7,99"},
        {2, false, 2.345, "2,35"},
        {2, false, -2.345, "-2,35"},
        {0, false, 1234567.891, "1.234.567,89"}, // 0 means the currency decimals
        {6, false, 1.5, "1,500000"},
        {2, false, 999.999, "1.000,00"},
        {-1, false, 12.5, "13"},
        {2, false, 0, "0,00"},
        {2, false, 123456789012.34, "123.456.789.012,34"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CurrToStr2(c.decimais, c.truncar, C(c.valor)), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.decimais;
}

// fCurrStr prints a whole value without decimals or thousand dots, as 1500 and -1500 show.
TEST_F(Conversoes, RoundToEFCurrStr)
{
    EXPECT_EQ(RoundTo(2, C(2.345)), C(2.35));
    EXPECT_EQ(RoundTo(2, C(-2.345)), C(-2.35));
    EXPECT_EQ(RoundTo(1, C(2.34)), C(2.3));
    EXPECT_EQ(RoundTo(0, C(1.005)), C(1.01)); // 0 means the currency decimals
    EXPECT_EQ(fCurrStr(2, Currency(12)), QStringLiteral("12"));
    EXPECT_EQ(fCurrStr(2, C(12.5)), QStringLiteral("12,50"));
    EXPECT_EQ(fCurrStr(2, Currency(1500)), QStringLiteral("1500"));
    EXPECT_EQ(fCurrStr(2, Currency(-1500)), QStringLiteral("-1500"));
}

// rStr pads on the right and lStr on the left; both cut a longer text down to its start, an empty
// filler pads with blanks, and a width of zero or less gives an empty string.
TEST_F(Conversoes, PreenchimentoAteUmaLargura)
{
    EXPECT_EQ(rStr(5, QStringLiteral("AB"), QStringLiteral("0")), QStringLiteral("AB000"));
    EXPECT_EQ(lStr(5, QStringLiteral("AB"), QStringLiteral("0")), QStringLiteral("000AB"));
    EXPECT_EQ(rStr(1, QStringLiteral("AB"), QStringLiteral("0")), QStringLiteral("A"));
    EXPECT_EQ(lStr(1, QStringLiteral("AB"), QStringLiteral("0")), QStringLiteral("A"));
    EXPECT_EQ(rStr(4, QStringLiteral("A"), QStringLiteral("  ")), QStringLiteral("A   "));
    EXPECT_EQ(lStr(3, QStringLiteral("A"), QString()), QStringLiteral("  A"));
    EXPECT_EQ(rStr(0, QStringLiteral("AB"), QStringLiteral("0")), QString());
    EXPECT_EQ(lStr(-2, QStringLiteral("AB"), QStringLiteral("0")), QString());
}

TEST_F(Conversoes, SoNumeroEEscolhas)
{
    // Only the digits remain, whatever the punctuation.
    EXPECT_EQ(soNumero(QStringLiteral("12.345.678/0001-90")), QStringLiteral("12345678000190"));
    EXPECT_EQ(soNumero(QStringLiteral("   ")), QString());
    EXPECT_EQ(soNumero(QStringLiteral("١٢3")), QStringLiteral("3")); // only 0 to 9 count
    // The iif helpers pick the first value when the condition is true and the second otherwise.
    EXPECT_EQ(iif(true, QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a"));
    EXPECT_EQ(iifn(false, 1, 2), 2);
    EXPECT_EQ(iifCurr(false, Currency(1), Currency(2)), Currency(2));
}

} // namespace
} // namespace pdv
