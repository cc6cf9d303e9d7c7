/*
 * Turns texts into integers and Currency values and back, using the separators and currency
 * decimals of the global Formatos, so a change to Formatos changes every later conversion. Parsing
 * walks the text digit by digit and raises ErroConversao for anything that is not a number. Money
 * is formatted from its raw ten-thousandths after Currency::arredondada has rounded or cut it.
 * FormatFloat works on a double's decimal digits taken from digitosArredondados.
 */
#include "core/Conversoes.h"

#include "core/Excecoes.h"
#include "core/Formatos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pdv {

namespace {

int casasEfetivas(int decimais)
{
    // 0 stands for the currency's decimals (2 by default); a negative count becomes 0 decimals.
    return decimais == 0 ? Formatos.decimaisMoeda : std::max(decimais, 0);
}

// Keeps `casas` decimals (at most four matter for a Currency), cutting or rounding half away from zero.
Currency ajustaCasas(Currency valor, int casas, bool truncar)
{
    return valor.arredondada(casas, truncar ? Arredondamento::Trunca : Arredondamento::MetadeLongeDoZero);
}

// |valor| * 10^casas rounded half away from zero, as decimal digits (at least casas + 1 of them).
// Read at 15 significant digits first, so 7.605 rounds up as it was typed, not as stored.
QString digitosArredondados(double valor, int casas)
{
    // Worked case, 7.605 at two places: the significant digits are "760500000000000" and the
    // exponent is 0, so ficam is 3 and r is "760"; the next digit is '5', so the result is "761".
    const QString cientifico = QString::number(std::fabs(valor), 'e', 14); // "7.60500000000000e+00"
    const qsizetype e = cientifico.indexOf(u'e');
    QString significativos = cientifico.left(e).remove(u'.');
    const int expoente = cientifico.mid(e + 1).toInt();
    // Digits that stay: the integer part (expoente + 1 of them) and `casas` decimals.
    const int ficam = expoente + 1 + casas;
    // Here the value is below half of the last kept place, so only zeros remain: 0.0004 at two
    // places has exponent -4 and ficam -1, which gives "000".
    if (ficam < 0) return QString(casas + 1, u'0');
    // Zeros are added when more digits are kept than the fifteen that were read, as with very
    // large values.
    QString r = significativos.left(ficam).leftJustified(ficam, u'0');
    const bool sobe = ficam < significativos.size() && significativos[ficam] >= u'5';
    if (sobe) {
        // This is the carry. Trailing nines become zeros and the first other digit goes up; when
        // every digit was a nine, a 1 is put in front. So 9.996 at two places gives "1000", and
        // 0.005 (ficam 0, r empty) gives "1" and then "001".
        qsizetype k = r.size() - 1;
        while (k >= 0 && r[k] == u'9') r[k--] = u'0';
        if (k >= 0)
            r[k] = QChar(r[k].unicode() + 1);
        else
            r.prepend(u'1');
    }
    // Padding gives at least casas + 1 digits, so the caller can always split off one integer
    // digit.
    return r.rightJustified(casas + 1, u'0');
}

ErroConversao naoEhNumero(const QString& texto, const char* tipo)
{
    return ErroConversao(
        QStringLiteral("'%1' não é um valor %2 válido.").arg(texto, QString::fromUtf8(tipo)));
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QChar caracterPreenchimento(const QString& preenchimento)
{
    // A fill that is empty or only blanks gives a space; any other fill gives its first character.
    return preenchimento.trimmed().isEmpty() ? QChar(u' ') : preenchimento.at(0);
}

} // namespace

QString soNumero(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (ehDigito(c)) r.append(c);
    return r;
}

int StrToInt2(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 0;
    int i = 0;
    const bool negativo = t.at(0) == u'-';
    if (t.at(0) == u'-' || t.at(0) == u'+') ++i;
    // A sign alone, with no digits after it, is rejected.
    if (i == t.size()) throw naoEhNumero(texto, "inteiro");
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!ehDigito(c)) throw naoEhNumero(texto, "inteiro");
        v = v * 10 + (c.unicode() - u'0');
        // The running value may reach INT_MAX + 1 so that "-2147483648" is accepted. Anything
        // larger fails at once, which also keeps the qint64 from overflowing on long inputs.
        if (v > qint64(std::numeric_limits<int>::max()) + 1) throw naoEhNumero(texto, "inteiro");
    }
    if (negativo) v = -v;
    // Once the sign is applied, a positive 2147483648 is rejected here.
    if (v > std::numeric_limits<int>::max()) throw naoEhNumero(texto, "inteiro");
    return int(v);
}

Currency StrToCurr2(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty()) return Currency();
    // Every thousands separator is removed wherever it stands, so "1.2.3" reads as 123 with the
    // default formats.
    t.remove(Formatos.separadorMilhar);
    const qsizetype pct = t.indexOf(u'%');
    if (pct >= 0) t.remove(pct, 1);
    t = t.trimmed();

    int i = 0;
    const bool negativo = !t.isEmpty() && t.at(0) == u'-';
    if (!t.isEmpty() && (t.at(0) == u'-' || t.at(0) == u'+')) ++i;
    // The integer part is bounded so that inteiro * Escala plus a fraction below Escala still fits
    // in 64 bits; a larger integer part raises ErroConversao.
    constexpr std::int64_t limite = std::numeric_limits<std::int64_t>::max() / 10 - 10;
    std::int64_t inteiro = 0;
    int digitos = 0;
    for (; i < t.size() && ehDigito(t.at(i)); ++i, ++digitos) {
        inteiro = inteiro * 10 + (t.at(i).unicode() - u'0');
        if (inteiro > limite / Currency::Escala) throw naoEhNumero(texto, "numérico");
    }
    std::int64_t fracao = 0; // in ten-thousandths, plus one more digit for rounding
    if (i < t.size() && t.at(i) == Formatos.separadorDecimal) {
        ++i;
        int casas = 0;
        bool arredondaCima = false;
        // Four decimals are kept and the fifth decides the rounding; later digits are ignored. The
        // sign is applied afterwards, so halves go up in magnitude: "-1,23456" gives a raw -12346.
        for (; i < t.size() && ehDigito(t.at(i)); ++i, ++digitos, ++casas) {
            const int d = t.at(i).unicode() - u'0';
            if (casas < 4)
                fracao = fracao * 10 + d;
            else if (casas == 4)
                arredondaCima = d >= 5;
        }
        // Fewer than four decimals are scaled up, so "1,5" gives a fracao of 5000.
        for (int c = casas; c < 4; ++c) fracao *= 10;
        if (arredondaCima) ++fracao;
    }
    // At least one digit is required in either part, and the whole text must have been read, so
    // "," alone or "12a" fails.
    if (digitos == 0 || i != t.size()) throw naoEhNumero(texto, "numérico");
    const std::int64_t bruto = inteiro * Currency::Escala + fracao;
    return Currency::deBruto(negativo ? -bruto : bruto);
}

QString CurrToStr2(int decimais, bool truncar, Currency valor)
{
    const int casas = casasEfetivas(decimais);
    const Currency v = ajustaCasas(valor, casas, truncar);
    const std::int64_t bruto = v.bruto();
    const bool negativo = bruto < 0;
    // The magnitude is taken in unsigned arithmetic, so negating the most negative raw value
    // cannot overflow.
    const std::uint64_t absoluto = negativo ? std::uint64_t(-(bruto + 1)) + 1 : std::uint64_t(bruto);

    const QString digitos = QString::number(absoluto / Currency::Escala);
    QString r;
    if (negativo) r.append(u'-');
    for (qsizetype k = 0; k < digitos.size(); ++k) {
        // A separator goes before each digit whose remaining count is a multiple of three, so
        // 1234567 gives "1.234.567".
        if (k > 0 && (digitos.size() - k) % 3 == 0) r.append(Formatos.separadorMilhar);
        r.append(digitos.at(k));
    }
    if (casas > 0) {
        QString fracao = QString::number(absoluto % Currency::Escala).rightJustified(4, u'0');
        // The four stored decimals are cut to casas, or padded with zeros beyond four, so 12,5 at
        // two places gives "12,50".
        fracao = casas <= 4 ? fracao.left(casas) : fracao + QString(casas - 4, u'0');
        r.append(Formatos.separadorDecimal).append(fracao);
    }
    return r;
}

Currency RoundTo(int decimais, Currency valor)
{
    return ajustaCasas(valor, casasEfetivas(decimais), false);
}

QString FormatFloat(const QString& formato, double valor)
{
    // Infinities and NaN skip the format and are written by QString::number.
    if (!std::isfinite(valor)) return QString::number(valor);
    const auto ehDoNumero = [](QChar c) { return c == u'0' || c == u'#' || c == u'.' || c == u','; };
    qsizetype inicio = 0;
    while (inicio < formato.size() && !ehDoNumero(formato[inicio])) ++inicio;
    // A format with no run of number characters is returned unchanged.
    if (inicio == formato.size()) return formato;
    qsizetype fim = inicio;
    while (fim < formato.size() && ehDoNumero(formato[fim])) ++fim;
    const QString numero = formato.mid(inicio, fim - inicio);
    const qsizetype ponto = numero.indexOf(u'.');
    const QString inteira = ponto < 0 ? numero : numero.left(ponto);
    const QString fracao = ponto < 0 ? QString() : numero.mid(ponto + 1).remove(u',');
    // Zeros are required digits, and every 0 or # after the point is a possible decimal. For
    // "#,##0.0#", minimoInteiro is 1, minimoDecimais 1 and maximoDecimais 2, so 1234.5 gives
    // "1.234,5".
    const int minimoInteiro = int(inteira.count(u'0'));
    const int minimoDecimais = int(fracao.count(u'0'));
    const int maximoDecimais = int(fracao.size());

    const QString digitos = digitosArredondados(valor, maximoDecimais);
    QString parteInteira = digitos.left(digitos.size() - maximoDecimais);
    QString parteDecimal = digitos.right(maximoDecimais);
    while (parteDecimal.size() > minimoDecimais && parteDecimal.endsWith(u'0')) parteDecimal.chop(1);
    // An integer part of 0 disappears when the format asks for no integer zero. So "#.##" writes
    // 0.5 as ",5", and zero itself falls back to "0" below.
    if (parteInteira == u"0" && minimoInteiro == 0) parteInteira.clear();
    parteInteira = parteInteira.rightJustified(minimoInteiro, u'0');
    if (inteira.contains(u','))
        for (qsizetype k = parteInteira.size() - 3; k > 0; k -= 3)
            parteInteira.insert(k, Formatos.separadorMilhar);

    QString r = parteInteira;
    if (!parteDecimal.isEmpty()) r += Formatos.separadorDecimal + parteDecimal;
    if (r.isEmpty()) r = QStringLiteral("0");
    // The sign is written only when a nonzero digit survives rounding, so -0.001 in "0.00" gives
    // "0,00". The sign goes before the format's leading text.
    const bool negativo =
        valor < 0 && std::any_of(digitos.cbegin(), digitos.cend(), [](QChar c) { return c != u'0'; });
    return (negativo ? QStringLiteral("-") : QString()) + formato.left(inicio) + r + formato.mid(fim);
}

QString fCurrStr(int decimais, Currency valor)
{
    // A whole value is written with no separators or decimals, so 1500 gives "1500", while a value
    // with a fraction gets thousands separators through CurrToStr2.
    if (!valor.temFracao()) return QString::number(valor.parteInteira());
    return CurrToStr2(decimais, false, valor);
}

QString CurrToStrCurto(Currency valor, QChar separadorDecimal)
{
    const std::int64_t bruto = valor.bruto();
    const std::uint64_t absoluto = bruto < 0 ? std::uint64_t(-(bruto + 1)) + 1 : std::uint64_t(bruto);
    QString r = QString::number(absoluto / Currency::Escala);
    if (bruto < 0) r.prepend(u'-');
    // Trailing zeros of the four stored decimals are dropped; when all four are zero, no decimal
    // separator is written.
    QString fracao = QString::number(absoluto % Currency::Escala).rightJustified(4, u'0');
    while (fracao.endsWith(u'0')) fracao.chop(1);
    if (!fracao.isEmpty()) r.append(separadorDecimal).append(fracao);
    return r;
}

QString rStr(int largura, const QString& texto, const QString& preenchimento)
{
    // A width of zero or less gives an empty text.
    if (largura <= 0) return {};
    const QChar c = caracterPreenchimento(preenchimento);
    return (texto + QString(std::max<qsizetype>(0, largura - texto.size()), c)).left(largura);
}

QString lStr(int largura, const QString& texto, const QString& preenchimento)
{
    if (largura <= 0) return {};
    const QChar c = caracterPreenchimento(preenchimento);
    // Both fills keep the leftmost characters of a text longer than largura.
    return (QString(std::max<qsizetype>(0, largura - texto.size()), c) + texto).left(largura);
}

} // namespace pdv
