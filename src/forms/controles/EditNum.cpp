/*
 * Currency box that edits its number in place, taking ',' below as the decimal separator. Each
 * accepted editing key (digit, separator, sign, Backspace, Delete) is applied by a handler to the
 * working text, which mostra then rewrites with exactly decimais_ decimals and no thousands
 * separators. Entering shows that working form with the cursor at the start and arms
 * novaDigitacao_, so the first key typed replaces the old number. Leaving rounds half to even and
 * shows thousands separators and an optional '%', or takes the focus back when maxValor_ is
 * exceeded.
 */
#include "forms/controles/EditNum.h"

#include "core/Conversoes.h"
#include "core/Formatos.h"

#include <QLocale>

namespace pdv {

namespace {
// `v` with `casas` decimals (rounded, ties away from zero), with or without thousands separators.
QString formata(Currency v, int casas, bool milhares)
{
    const std::int64_t bruto = v.arredondada(casas).bruto();
    // Negates as -(bruto + 1) + 1 in unsigned arithmetic, so even the most negative value gets an
    // absolute value.
    const std::uint64_t absoluto = bruto < 0 ? std::uint64_t(-(bruto + 1)) + 1 : std::uint64_t(bruto);
    const QString inteiro = QString::number(absoluto / Currency::Escala);
    QString r;
    if (bruto < 0) r.append(u'-');
    for (qsizetype k = 0; k < inteiro.size(); ++k) {
        // A separator goes before each digit that leaves a multiple of three digits to its right:
        // "1234567" is split as 1, 234, 567.
        if (milhares && k > 0 && (inteiro.size() - k) % 3 == 0) r.append(Formatos.separadorMilhar);
        r.append(inteiro.at(k));
    }
    if (casas > 0) {
        // The fraction is padded to four digits, then cut to casas or extended with zeros past
        // four.
        const QString fracao = QString::number(absoluto % Currency::Escala).rightJustified(4, u'0');
        r.append(Formatos.separadorDecimal)
            .append(casas <= 4 ? fracao.left(casas) : fracao + QString(casas - 4, u'0'));
    }
    return r;
}

// The working text as a number; a text with no digit at all (a lone "-") counts as 0.
Currency le(const QString& trabalho)
{
    if (soNumero(trabalho).isEmpty()) return Currency();
    return StrToCurr2(trabalho);
}

bool ehDigito(QChar c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

TEditNum::TEditNum(QWidget* parent)
    : TEditBase(parent), decimais_(Formatos.decimaisMoeda), moeda_(QLocale().currencySymbol())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(TextoExibido(valor_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the original boxes keep their width
    resize(sizeHint());
}

QSize TEditNum::sizeHint() const
{
    return TamanhoPara(81, QStringLiteral("00.000.000,00"));
}

QString TEditNum::TextoExibido(Currency v) const
{
    return formata(v, decimais_, true) + (percentual_ ? QStringLiteral("%") : QString());
}

void TEditNum::AtualizaValor(Currency v)
{
    valor_ = v;
    setText(TextoExibido(v));
    // Reads the shown text back without '%' and '.', so valor_ ends as the value rounded to
    // decimais_ as displayed, not as v.
    QString t = text();
    t.remove(u'%').remove(u'.');
    valor_ = t.trimmed().isEmpty() ? Currency() : StrToCurr2(t);
}

void TEditNum::setDecimais(int v)
{
    decimais_ = v;
    // While the box is entered its working text is left alone; DoExit shows the new form.
    if (!Entrou()) setText(TextoExibido(valor_));
}

void TEditNum::setPercentual(bool v)
{
    percentual_ = v;
    if (!Entrou()) setText(TextoExibido(valor_));
}

QString TEditNum::trabalho() const
{
    QString w = text();
    // A leading separator gets a 0 and a trailing '%' is dropped, so ",5%" works as "0,5".
    if (w.startsWith(Formatos.separadorDecimal)) w.prepend(u'0');
    if (w.endsWith(u'%')) w.chop(1);
    return w;
}

int TEditNum::cursor() const
{
    // With a selection, edits start at its left end.
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TEditNum::mostra(const QString& trabalho)
{
    // Rebuilds the text through the number, so it always has decimais_ decimals: with two, "12,3"
    // becomes "12,30".
    setText(formata(le(trabalho), decimais_, false));
}

void TEditNum::posiciona(int c)
{
    setCursorPosition(std::clamp(c, 0, int(text().size())));
}

void TEditNum::DoEnter()
{
    setText(formata(valor_, decimais_, false));
    posiciona(0);
    novaDigitacao_ = true;
    TEditBase::DoEnter();
}

void TEditNum::DoExit()
{
    QString w = text().trimmed();
    if (w.endsWith(u'%')) w.chop(1);
    const qsizetype ponto = w.indexOf(u'.');
    // Only the first '.' is removed before reading.
    if (ponto >= 0) w.remove(ponto, 1);
    // A text that is no number (only pasting gets one in) stops here with the conversion error.
    const Currency lido = w.isEmpty() ? Currency() : StrToCurr2(w);
    // Rounds half to even here, while formata rounds ties away from zero.
    valor_ = lido == Currency() ? Currency() : lido.arredondada(decimais_, Arredondamento::MetadePar);
    const QString inteiro = QString::number(valor_.parteInteira());
    // maxValor_ bounds how many characters the integer part has (a minus sign counts), not the
    // value: with maxValor_ 4, 12345,67 takes the focus back and keeps the typed text.
    if (maxValor_ != Currency() && Currency(int(inteiro.size())) > maxValor_)
        RetomaFoco();
    else
        setText(TextoExibido(valor_));
    // The exit event is raised even when the focus was taken back.
    TEditBase::DoExit();
}

bool TEditNum::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // A read-only box refuses every key, so the line edit never sees it.
    if (isReadOnly()) return false;
    if (key == Qt::Key_Delete) {
        // Delete is done here and never reaches the box or the keyDown handlers.
        apagaAdiante();
        return false;
    }
    return TEditBase::KeyDown(key, shift);
}

void TEditNum::apagaAdiante()
{
    const QChar ds = Formatos.separadorDecimal;
    QString t = text();
    int c = cursor();
    // Just after '-' nothing is deleted; with the cursor before the separator, the integer digit
    // before it goes and the cursor steps back.
    if (c > 0 && t.at(c - 1) == u'-') return;
    if (c < t.size() && t.at(c) == ds) {
        if (c > 0) t.remove(--c, 1);
    } else if (c < t.size()) {
        t.remove(c, 1);
        const qsizetype p = t.indexOf(ds);
        // A deleted decimal is made up by a 0 at the end: "12,34" with the cursor before the 3
        // gives "12,40".
        if (decimais_ > 0 && p >= 0 && p < c)
            t.append(u'0');
        else if (decimais_ == 0 && t.isEmpty())
            t = QStringLiteral("0");
    }
    if (t.startsWith(ds)) t.prepend(u'0');
    if (t.endsWith(u'%')) t.chop(1);
    mostra(t);
    posiciona(c);
}

void TEditNum::KeyPress(QChar& key)
{
    const QChar ds = Formatos.separadorDecimal;
    const QChar original = key;
    // Null by default, so every early return refuses the key.
    key = QChar(); // refused unless passed on below
    if (isReadOnly()) return;
    // At maxLength_ characters only Backspace gets through; 0 means no limit.
    if (maxLength_ != 0 && text().size() >= maxLength_ && original != QChar(8)) return;
    if (novaDigitacao_) {
        novaDigitacao_ = false;
        // The decimal separator keeps the old number and moves into its decimals; any other first
        // key clears it to "0" with the cursor at 0.
        if (original != ds) {
            // The number about to be typed replaces the old one.
            setText(QStringLiteral("0"));
            posiciona(0);
        }
    }
    const ushort u = original.unicode();
    const bool aceito = u == 8 || u == 13 || u == 27 || original == u'+' || original == u'-' ||
                        ehDigito(original) || original == ds || original == Formatos.separadorMilhar;
    if (!aceito) return;
    // Enter and Esc reach the key event and the box unchanged.
    if (u == 13 || u == 27) {
        key = original;
        TEditBase::KeyPress(key);
        return;
    }
    if (original == ds || original == Formatos.separadorMilhar)
        separador();
    else if (u == 8)
        retrocesso();
    else if (original == u'+' || original == u'-')
        sinal(original);
    else
        digito(original);
    // Handled here: the key event sees a null character and the box inserts nothing.
    QChar nulo;
    TEditBase::KeyPress(nulo);
}

void TEditNum::separador()
{
    // Ignored on an empty box or with no decimals; the thousands separator key lands here too.
    if (text().isEmpty() || decimais_ <= 0) return;
    const QChar ds = Formatos.separadorDecimal;
    QString w = trabalho();
    if (!w.contains(ds)) w.append(ds);
    mostra(w);
    posiciona(int(text().indexOf(ds)) + 1);
}

void TEditNum::retrocesso()
{
    const QChar ds = Formatos.separadorDecimal;
    QString w = trabalho();
    const int c = std::min(cursor(), int(w.size()));
    int novo = c - 1;
    bool antesDoSeparador = false;
    // After '-' the sign goes; after the separator the last integer digit goes and the cursor
    // stays before the separator ("123,45" gives "12,45"); after a decimal a 0 takes its place
    // ("12,34" with the cursor after the 4 gives "12,30"); at position 0 nothing is removed.
    if (c > 0) {
        const QChar anterior = w.at(c - 1);
        if (anterior == u'-') {
            w.remove(c - 1, 1);
        } else if (anterior == ds) {
            // The last integer digit goes instead, and the cursor stays before the separator.
            if (c > 1) w.remove(c - 2, 1);
            antesDoSeparador = true;
        } else {
            w.remove(c - 1, 1);
            const qsizetype p = w.indexOf(ds);
            if (decimais_ > 0 && p >= 0 && p < c - 1)
                w.insert(c - 1, u'0'); // the number of decimals stays
            else if (decimais_ == 0 && w.isEmpty())
                w = QStringLiteral("0");
        }
    }
    mostra(w);
    valor_ = le(w);
    if (antesDoSeparador) novo = int(text().indexOf(ds));
    posiciona(novo);
}

void TEditNum::sinal(QChar key)
{
    const QString w = trabalho();
    const Currency v = le(w);
    // Signs act only with negativo_ set and a non-zero value.
    if (!negativo_ || v == Currency()) return;
    const int c = cursor();
    if (key == u'+') {
        if (!text().contains(u'-')) return;
        // Drops the leading '-' found by the check above.
        const QString positivo = w.mid(1);
        mostra(positivo);
        valor_ = le(positivo);
        posiciona(c - 1);
    } else {
        if (text().contains(u'-')) return;
        setText(u'-' + formata(v, decimais_, false));
        valor_ = -v;
        posiciona(c + 1);
    }
}

void TEditNum::digito(QChar key)
{
    const QChar ds = Formatos.separadorDecimal;
    QString w = trabalho();
    int c = std::min(cursor(), int(w.size()));
    // A digit typed before the sign goes after it.
    if (c == 0 && w.startsWith(u'-')) c = 1;
    const int p = int(w.indexOf(ds)); // -1 without a separator
    const auto substitui = [&](int i) {
        if (i < w.size())
            w[i] = key;
        else
            w.append(key);
    };
    // With a zero integer part the zero is overwritten: "0,00" with the cursor at 0 and 5 typed
    // gives "5,00".
    if (w.startsWith(QStringLiteral("0") + ds)) {
        // A zero integer part: the digit takes the place of the zero or of a decimal.
        if (c == p + 1)
            substitui(c);
        else if (c <= p)
            w[0] = key;
        else
            substitui(c == w.size() ? c - 1 : c);
    } else if (c == w.size() && decimais_ > 0 && !w.isEmpty()) {
        w[c - 1] = key; // typing at the end keeps replacing the last decimal
    } else if (p < 0 || c > p) {
        // In the decimals a digit overwrites the one at the cursor; without a separator it
        // overwrites or appends, so the "0" left by a new entry becomes "5", shown as "5,00".
        substitui(c);
    } else {
        // In the integer part digits are inserted: "5,00" with the cursor at 1 and 3 typed gives
        // "53,00".
        w.insert(c, key);
    }
    mostra(w);
    valor_ = le(w);
    posiciona(c + 1);
}

} // namespace pdv
