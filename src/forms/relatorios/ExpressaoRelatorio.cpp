/*
 * Evaluates report expressions with a recursive-descent parser and formats numeric results through
 * masks. Avaliador reads the text left to right: soma handles + and -, produto handles * and /,
 * and fator handles parentheses, unary minus, quoted texts, numbers and names. A name becomes the
 * current row's field value, or, when followed by parentheses, an aggregate over the rows
 * [primeira, ultima]. Every arithmetic step goes through calcula, which keeps qlonglong when it
 * can, falls back to Currency, and only then uses double. FormataMascara reads a mask into a count
 * of decimals and a thousands flag, and monta assembles the digits with the process-wide
 * separators.
 */
#include "forms/relatorios/ExpressaoRelatorio.h"

#include "core/Conversoes.h"
#include "core/Currency.h"
#include "core/Formatos.h"
#include "data/dataset/DataSet.h"

#include <cmath>
#include <limits>
#include <optional>

namespace pdv {

namespace {

// Numbers are exact where they can be: integers as qlonglong, money and other decimals as Currency
// (four decimals), so that totals add up as the lines show them; anything else is a double.
bool ehInteiro(const QVariant& v)
{
    // Both Int and LongLong count as integers, so either kind takes the exact path.
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

// Money is a QVariant holding the Currency type itself, not a double.
bool ehMoeda(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

bool ehNumero(const QVariant& v)
{
    return ehInteiro(v) || ehMoeda(v) || v.typeId() == QMetaType::Double;
}

double comoDouble(const QVariant& v)
{
    return ehMoeda(v) ? v.value<Currency>().paraDouble() : v.toDouble();
}

// An integer as money when it fits the four decimals; nothing otherwise.
std::optional<Currency> comoMoeda(const QVariant& v)
{
    if (ehMoeda(v)) return v.value<Currency>();
    if (!ehInteiro(v)) return std::nullopt;
    const qlonglong i = v.toLongLong();
    // These bounds keep i × Escala inside the int64 range. Integers beyond them give nullopt, and
    // the caller falls back to double.
    if (i > std::numeric_limits<std::int64_t>::max() / Currency::Escala ||
        i < std::numeric_limits<std::int64_t>::min() / Currency::Escala)
        return std::nullopt;
    // deBruto takes the raw scaled value, so the integer 5 becomes 5 × Escala, which is money 5.
    return Currency::deBruto(i * Currency::Escala);
}

QVariant moeda(Currency c)
{
    return QVariant::fromValue(c);
}

// a op b on numbers, as exact as both operands are.
QVariant calcula(const QVariant& a, const QVariant& b, QChar op)
{
    // The integer path covers only + - *. Division always leaves it, so 7/2 is not truncated to 3.
    // On overflow the code falls through to money and then to double.
    if (ehInteiro(a) && ehInteiro(b) && op != u'/') {
        long long r = 0;
        const long long x = a.toLongLong(), y = b.toLongLong();
        const bool estouro = op == u'+'   ? __builtin_add_overflow(x, y, &r)
                             : op == u'-' ? __builtin_sub_overflow(x, y, &r)
                                          : __builtin_mul_overflow(x, y, &r);
        if (!estouro) return qlonglong(r);
    }
    // The money path applies when both sides are money or integers that fit the scale. For
    // example, 3 + 2.50 gives Currency 5.50.
    const auto x = comoMoeda(a), y = comoMoeda(b);
    if (x && y && op != u'/') {
        if (op == u'+') return moeda(*x + *y);
        if (op == u'-') return moeda(*x - *y);
        return moeda(*x * *y);
    }
    // Division, and any operand that is neither exact kind, is computed in double.
    const double da = comoDouble(a), db = comoDouble(b);
    switch (op.unicode()) {
    case u'+':
        return da + db;
    case u'-':
        return da - db;
    case u'*':
        return da * db;
    default:
        // Division by zero yields 0.0 instead of an infinity.
        return db == 0 ? 0.0 : da / db;
    }
}

// Recursive descent over the text; any error leaves `falhou` set.
class Avaliador {
public:
    // primeira and ultima bound the aggregates. The parser keeps its position in p_ and any error
    // in falhou_.
    Avaliador(const QString& texto, DataSet* dados, int primeira, int ultima)
        : t_(texto), dados_(dados), primeira_(primeira), ultima_(ultima)
    {
    }

    QVariant avalia()
    {
        QVariant v = soma();
        espacos();
        // Unread trailing text counts as a failure, so "1 2" is invalid rather than 1.
        if (p_ != t_.size()) falhou_ = true;
        return falhou_ ? QVariant() : v;
    }

private:
    void espacos()
    {
        while (p_ < t_.size() && t_.at(p_).isSpace()) ++p_;
    }
    // Skips spaces before matching; the position moves past c only on a match.
    bool aceita(QChar c)
    {
        espacos();
        if (p_ < t_.size() && t_.at(p_) == c) {
            ++p_;
            return true;
        }
        return false;
    }
    QVariant soma()
    {
        QVariant a = produto();
        for (;;) {
            if (aceita(u'+')) {
                const QVariant b = produto();
                // When either side is not a number, + joins the texts, so 'a' + 1 gives "a1". The
                // - operator always calculates, so a text operand counts as 0.
                if (ehNumero(a) && ehNumero(b))
                    a = calcula(a, b, u'+');
                else
                    a = a.toString() + b.toString();
            } else if (aceita(u'-')) {
                a = calcula(a, produto(), u'-');
            } else {
                return a;
            }
        }
    }
    QVariant produto()
    {
        QVariant a = fator();
        for (;;) {
            if (aceita(u'*')) {
                a = calcula(a, fator(), u'*');
            } else if (aceita(u'/')) {
                a = calcula(a, fator(), u'/');
            } else {
                return a;
            }
        }
    }
    QVariant fator()
    {
        espacos();
        // The text ends where a factor is expected, so an input such as "1+" fails.
        if (p_ >= t_.size()) {
            falhou_ = true;
            return {};
        }
        // c is read before aceita moves p_, so the checks below still see the first character.
        const QChar c = t_.at(p_);
        if (aceita(u'(')) {
            QVariant v = soma();
            if (!aceita(u')')) falhou_ = true;
            return v;
        }
        // Unary minus is computed as 0 - factor, so "-5" stays an integer and "-2.5" stays money.
        if (aceita(u'-')) return calcula(qlonglong(0), fator(), u'-');
        if (c == u'\'') return literal();
        if (c.isDigit()) return numero();
        if (c.isLetter() || c == u'_') return nome();
        falhou_ = true;
        return {};
    }
    // Reads a single-quoted text in which a doubled quote stands for one quote, so 'it''s' gives
    // it's. A text with no closing quote fails.
    QVariant literal()
    {
        QString r;
        ++p_;
        while (p_ < t_.size()) {
            const QChar c = t_.at(p_++);
            if (c != u'\'') {
                r += c;
            } else if (p_ < t_.size() && t_.at(p_) == u'\'') {
                r += c;
                ++p_;
            } else {
                return r;
            }
        }
        falhou_ = true;
        return {};
    }
    QVariant numero()
    {
        const qsizetype inicio = p_;
        while (p_ < t_.size() && (t_.at(p_).isDigit() || t_.at(p_) == u'.')) ++p_;
        const QString texto = t_.mid(inicio, p_ - inicio);
        bool ok = false;
        const double v = texto.toDouble(&ok);
        if (!ok) falhou_ = true;
        if (!texto.contains(u'.')) {
            const qlonglong inteiro = texto.toLongLong(&ok);
            if (ok) return inteiro;
        }
        return texto.section(u'.', 1).size() <= 4 && std::abs(v) < 1e14 ? moeda(Currency::deDouble(v))
                                                                        : QVariant(v);
    }
    QVariant nome()
    {
        const qsizetype inicio = p_;
        // After the first character a name may hold letters, digits, underscores and dots.
        while (p_ < t_.size() && (t_.at(p_).isLetterOrNumber() || t_.at(p_) == u'_' || t_.at(p_) == u'.'))
            ++p_;
        QString n = t_.mid(inicio, p_ - inicio);
        // "TABELA.CAMPO" names the field.
        if (n.contains(u'.')) n = n.section(u'.', -1);
        // A name followed by "(" is an aggregate. Its argument is the raw text up to the next ")",
        // taken as a field name and not evaluated.
        if (aceita(u'(')) {
            QString argumento;
            espacos();
            const qsizetype a = p_;
            while (p_ < t_.size() && t_.at(p_) != u')') ++p_;
            argumento = t_.mid(a, p_ - a).trimmed();
            if (!aceita(u')')) {
                falhou_ = true;
                return {};
            }
            return agrega(n.toUpper(), argumento);
        }
        // Looks the field up at the data set's current row. An unknown field, or having no data
        // set, fails.
        const Campo* campo = dados_ ? dados_->achaCampo(n) : nullptr;
        if (!campo) {
            falhou_ = true;
            return {};
        }
        return valorDe(*campo, campo->valor());
    }
    // Null integer fields become 0. Numero and Moeda fields go through double into Currency, and
    // every other type becomes text.
    static QVariant valorDe(const Campo& campo, const QVariant& v)
    {
        switch (campo.tipo) {
        case Campo::Tipo::Inteiro:
            return qlonglong(v.isNull() ? 0 : v.toLongLong());
        case Campo::Tipo::Numero:
        case Campo::Tipo::Moeda:
            return moeda(Currency::deDouble(v.toDouble()));
        default:
            return v.toString();
        }
    }
    QVariant agrega(const QString& funcao, const QString& argumento)
    {
        if (!dados_) {
            falhou_ = true;
            return {};
        }
        QString n = argumento;
        if (n.contains(u'.')) n = n.section(u'.', -1);
        const Campo* campo = dados_->achaCampo(n);
        // Clamps the range to the last row. For example, primeira 0 and ultima 9 over 5 rows scan
        // rows 0 to 4.
        const int ultima = std::min(ultima_, dados_->numeroLinhas() - 1);
        // COUNT is checked before the field lookup, so it works with any argument, even an unknown
        // one, and never goes below 0.
        if (funcao == u"COUNT") return qlonglong(std::max(0, ultima - primeira_ + 1));
        if (!campo) {
            falhou_ = true;
            return {};
        }
        // Each value as the line shows it, summed exactly.
        QVariant soma = qlonglong(0), menor, maior;
        int contados = 0;
        for (int i = primeira_; i <= ultima; ++i) {
            const QVariant bruto = dados_->valorNaLinha(*campo, i);
            // Null values are left out of the sum, minimum, maximum and count alike.
            if (bruto.isNull()) continue;
            const QVariant v = valorDe(*campo, bruto);
            soma = calcula(soma, v, u'+');
            // Minimum and maximum are compared as doubles but kept in their exact types.
            if (!menor.isValid() || comoDouble(v) < comoDouble(menor)) menor = v;
            if (!maior.isValid() || comoDouble(v) > comoDouble(maior)) maior = v;
            ++contados;
        }
        if (funcao == u"SUM") return soma;
        if (funcao == u"AVG" || funcao == u"AVERAGE") {
            // The average of no values is 0. Money totals are divided as Currency; other totals
            // are divided in double.
            if (!contados) return qlonglong(0);
            const auto total = comoMoeda(soma);
            return total ? moeda(*total / Currency(contados)) : QVariant(comoDouble(soma) / contados);
        }
        if (funcao == u"MIN") return contados ? menor : QVariant(qlonglong(0));
        if (funcao == u"MAX") return contados ? maior : QVariant(qlonglong(0));
        // Any other function name fails.
        falhou_ = true;
        return {};
    }

    const QString t_;
    DataSet* dados_;
    int primeira_;
    int ultima_;
    qsizetype p_ = 0;
    bool falhou_ = false;
};

} // namespace

QVariant AvaliaExpressao(const QString& expressao, DataSet* dados, int primeira, int ultima)
{
    // Each call builds a fresh Avaliador, so no position or error carries over between
    // expressions.
    return Avaliador(expressao, dados, primeira, ultima).avalia();
}

namespace {

struct Mascara {
    int decimais = 0;
    bool milhar = false;
    bool vazia = true;
};

// Only the part before the first ';' counts. The decimals are the run of '0' or '#' right after
// the first '.', and the thousands flag is set by a ',' before that point. For example,
// "###,###,##0.00" gives 2 decimals with thousands separators.
Mascara leMascara(const QString& mascara)
{
    Mascara m;
    const QString numero = mascara.section(u';', 0, 0);
    m.vazia = numero.isEmpty();
    const qsizetype ponto = numero.indexOf(u'.');
    if (ponto >= 0)
        for (qsizetype i = ponto + 1; i < numero.size() && (numero.at(i) == u'0' || numero.at(i) == u'#');
             ++i)
            ++m.decimais;
    m.milhar = numero.left(ponto >= 0 ? ponto : numero.size()).contains(u',');
    return m;
}

// Digits "123456" and "50" as "-123.456,50" in the process-wide formats.
QString monta(bool negativo, QString inteira, const QString& fracao, bool milhar)
{
    // A value that rounds to zero prints without its sign.
    if (negativo && inteira.count(u'0') == inteira.size() && fracao.count(u'0') == fracao.size())
        negativo = false;
    // Inserts the separator every three digits from the right, so "1234567" becomes 1, 234, 567
    // joined by the configured separator.
    if (milhar)
        for (qsizetype k = inteira.size() - 3; k > 0; k -= 3) inteira.insert(k, Formatos.separadorMilhar);
    QString r = negativo ? QStringLiteral("-") : QString();
    r += inteira;
    if (!fracao.isEmpty()) r += Formatos.separadorDecimal + fracao;
    return r;
}

} // namespace

QString FormataMascara(const QString& mascara, double valor)
{
    const Mascara m = leMascara(mascara);
    // With an empty mask, a whole value prints as a plain integer. The 1e15 limit keeps the
    // conversion to qint64 in range.
    if (m.vazia && valor == std::floor(valor) && std::abs(valor) < 1e15)
        return QString::number(qint64(valor));
    // An empty mask otherwise prints up to 15 significant digits, possibly in exponent form; a
    // mask rounds to its number of decimals.
    QString texto = m.vazia ? QString::number(valor, 'g', 15) : QString::number(valor, 'f', m.decimais);
    const bool negativo = texto.startsWith(u'-');
    // The sign is removed so the digits split cleanly on '.'; monta puts it back unless the digits
    // are all zero.
    if (negativo) texto.remove(0, 1);
    return monta(negativo, texto.section(u'.', 0, 0),
                 texto.contains(u'.') ? texto.section(u'.', 1) : QString(), m.milhar);
}

QString FormataMascara(const QString& mascara, const QVariant& valor)
{
    const Mascara m = leMascara(mascara);
    // With a mask, an integer gets as many zeros as the mask has decimals, so 5 through "0.00"
    // prints as 5 followed by two zero decimals.
    if (ehInteiro(valor)) {
        // Exact, however large: no exponent.
        const qlonglong v = valor.toLongLong();
        if (m.vazia) return QString::number(v);
        const QString digitos = QString::number(v).remove(u'-');
        return monta(v < 0, digitos, QString(m.decimais, u'0'), m.milhar);
    }
    if (ehMoeda(valor)) {
        const Currency c = valor.value<Currency>();
        if (m.vazia) return CurrToStrCurto(c, Formatos.separadorDecimal);
        // Rounded to the mask's decimals, halves away from zero, on the exact value.
        const int casas = std::min(m.decimais, 4);
        const std::int64_t arredondado = std::abs(c.arredondada(casas).bruto());
        // rightJustified restores a leading zero in the fraction, so a remainder of 500 becomes
        // "0500" and then "05".
        QString fracao = QString::number(arredondado % Currency::Escala).rightJustified(4, u'0').left(casas);
        fracao += QString(m.decimais - casas, u'0');
        // The sign comes from the unrounded value; monta drops it when the rounded digits are all
        // zero.
        return monta(c.bruto() < 0, QString::number(arredondado / Currency::Escala), fracao, m.milhar);
    }
    return FormataMascara(mascara, valor.toDouble());
}

bool ResultadoNumerico(const QVariant& valor)
{
    return ehNumero(valor);
}

} // namespace pdv
