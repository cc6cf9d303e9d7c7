#include "forms/controles/MaskEdit.h"

#include <QFocusEvent>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace pdv {

namespace {
struct Partes {
    QString formato;
    bool guardaLiterais = true;
    QChar branco = u' ';
};

// "formato;literais;branco", the last two optional.
Partes separa(const QString& mascara)
{
    Partes p;
    const QStringList campos = mascara.split(u';');
    p.formato = campos.value(0);
    if (campos.size() > 1) p.guardaLiterais = campos.at(1) != QStringLiteral("0");
    if (campos.size() > 2 && !campos.at(2).isEmpty()) p.branco = campos.at(2).at(0);
    return p;
}

// This mask's characters and Qt's for the same input: digits (required "0", optional "9", digit
// or sign "#") and the case changes are spelt alike; letters, letters or digits and any character
// swap their case.
struct Traducao {
    char16_t daqui;
    char16_t doQt;
};
constexpr Traducao Traducoes[] = {
    {u'9', u'9'}, {u'0', u'0'}, {u'#', u'#'}, {u'<', u'<'}, {u'>', u'>'}, {u'L', u'A'},
    {u'l', u'a'}, {u'A', u'N'}, {u'a', u'n'}, {u'C', u'X'}, {u'c', u'x'},
};

// Mask characters with a meaning of their own in Qt, escaped when they are literals here.
const QString especiaisQt = QStringLiteral("AaNnXx90DdHhBb#<>!\\[]{};");
} // namespace

TMaskEdit::TMaskEdit(QWidget* parent) : TEditBase(parent) {}

QString TMaskEdit::MascaraQt(const QString& mascara)
{
    const Partes p = separa(mascara);
    QString qt;
    for (qsizetype i = 0; i < p.formato.size(); ++i) {
        const QChar c = p.formato.at(i);
        if (c == u'\\') {
            if (i + 1 < p.formato.size()) {
                const QChar literal = p.formato.at(++i);
                if (especiaisQt.contains(literal)) qt.append(u'\\');
                qt.append(literal);
            }
            continue;
        }
        if (const auto* t = std::find_if(std::begin(Traducoes), std::end(Traducoes),
                                         [c](const Traducao& x) { return x.daqui == c; });
            t != std::end(Traducoes)) {
            qt.append(t->doQt);
            continue;
        }
        if (especiaisQt.contains(c)) qt.append(u'\\');
        qt.append(c);
    }
    if (qt.isEmpty()) return {};
    return qt + u';' + p.branco;
}

void TMaskEdit::setEditMask(const QString& mascara)
{
    mascara_ = mascara;
    guardaLiterais_ = separa(mascara).guardaLiterais;
    setInputMask(MascaraQt(mascara));
}

QString TMaskEdit::text() const
{
    if (inputMask().isEmpty()) return QLineEdit::text();
    QString t = displayText();
    if (!guardaLiterais_) {
        // Without the literals: only the positions that take input.
        const QString vazio = TextoVazio();
        const QChar branco = separa(mascara_).branco;
        QString s;
        for (qsizetype i = 0; i < t.size(); ++i)
            if (i >= vazio.size() || vazio.at(i) == branco) s.append(t.at(i));
        t = s;
    }
    return t;
}

void TMaskEdit::setText(const QString& texto)
{
    const QString vazio = TextoVazio();
    const QChar branco = separa(mascara_).branco;
    bool noLayout = !vazio.isEmpty() && texto.size() == vazio.size();
    for (qsizetype i = 0; noLayout && i < vazio.size(); ++i)
        if (vazio.at(i) != branco && texto.at(i) != vazio.at(i)) noLayout = false;
    if (!noLayout) {
        QLineEdit::setText(texto); // Qt fits the characters into the positions
        return;
    }
    // A text already in the layout keeps every character in its place. Qt would drop its blanks
    // and move the rest left, so they go in as digits and are blanked one by one afterwards.
    QString cheio = texto;
    QList<qsizetype> brancos;
    for (qsizetype i = 0; i < vazio.size(); ++i) {
        if (vazio.at(i) == branco && texto.at(i) == branco) {
            cheio[i] = u'0';
            brancos.append(i);
        }
    }
    QLineEdit::setText(cheio);
    for (qsizetype i : brancos) {
        setSelection(int(i), 1);
        del();
    }
    setCursorPosition(int(cheio.size()));
}

void TMaskEdit::focusInEvent(QFocusEvent* evento)
{
    TEditBase::focusInEvent(evento);
    vaiAoPrimeiroBranco();
    // A click places the cursor after the focus arrives.
    if (evento->reason() == Qt::MouseFocusReason)
        QTimer::singleShot(0, this, &TMaskEdit::vaiAoPrimeiroBranco);
}

void TMaskEdit::vaiAoPrimeiroBranco()
{
    if (inputMask().isEmpty() || !hasFocus()) return;
    const QString vazio = TextoVazio(), atual = displayText();
    const QChar branco = separa(mascara_).branco;
    for (qsizetype i = 0; i < vazio.size() && i < atual.size(); ++i)
        if (vazio.at(i) == branco && atual.at(i) == branco) {
            // A selection from there on (a date box selects all when entered) is typed over anyway.
            if (hasSelectedText() && selectionStart() <= i) return;
            setCursorPosition(int(i));
            return;
        }
}

QString TMaskEdit::TextoVazio() const
{
    if (inputMask().isEmpty()) return {};
    const Partes p = separa(mascara_);
    QString vazio;
    for (qsizetype i = 0; i < p.formato.size(); ++i) {
        const QChar c = p.formato.at(i);
        if (c == u'\\' && i + 1 < p.formato.size())
            vazio.append(p.formato.at(++i));
        else if (QStringLiteral("90#LlAaCc").contains(c))
            vazio.append(p.branco);
        else if (c != u'<' && c != u'>' && c != u'!')
            vazio.append(c);
    }
    return vazio;
}

} // namespace pdv
