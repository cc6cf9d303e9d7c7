#include "forms/controles/AlignEdit.h"

#include "core/Conversoes.h"

namespace pdv {

TAlignEdit::TAlignEdit(QWidget* parent) : TEditBase(parent)
{
    QLineEdit::setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TAlignEdit::setAlignment(Qt::Alignment alinhamento)
{
    alinhamento &= Qt::AlignHorizontal_Mask;
    if (alinhamento == alinhamento_) return;
    alinhamento_ = alinhamento;
    QLineEdit::setAlignment(alinhamento | Qt::AlignVCenter);
}

void TAlignEdit::setNumeric(bool v)
{
    if (v == numerico_) return;
    numerico_ = v;
    if (v) {
        setAlignment(Qt::AlignRight);
    } else {
        formatar_ = false;
        setAlignment(Qt::AlignLeft);
    }
}

void TAlignEdit::setFormatar(bool v)
{
    if (v == formatar_) return;
    formatar_ = v;
    if (v) {
        numerico_ = true;
        setAlignment(Qt::AlignRight);
    }
}

void TAlignEdit::KeyPress(QChar& key)
{
    // Digits only: anything else reaches the key event as a null character.
    if (numerico_ && key != QChar(8) && key != QChar(13) && !(key >= u'0' && key <= u'9')) key = QChar();
    TEditBase::KeyPress(key);
}

void TAlignEdit::DoEnter()
{
    TEditBase::DoEnter();
    selectAll();
}

void TAlignEdit::DoExit()
{
    TEditBase::DoExit();
    // Qt's default limit (32767) stands for "no limit", which the original wrote as 0.
    const int limite = maxLength();
    if (!formatar_ || text().trimmed().isEmpty() || limite <= 0 || limite >= 32767) return;
    const int n = StrToInt2(text()); // not an integer: the conversion error, the text unchanged
    const QString digitos = QString::number(std::abs(qint64(n)));
    setText(n < 0 ? u'-' + digitos.rightJustified(limite - 1, u'0') : digitos.rightJustified(limite, u'0'));
}

} // namespace pdv
