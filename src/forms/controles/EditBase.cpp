#include "forms/controles/EditBase.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace pdv {

namespace {
bool ehMudancaDeJanela(Qt::FocusReason motivo)
{
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
}

// The key event that hands `c` to the base box, for a character a handler has changed.
QKeyEvent eventoDoCaracter(QChar c, Qt::KeyboardModifiers mods)
{
    switch (c.unicode()) {
    case 8:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, mods);
    case 13:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, mods, QStringLiteral("\r"));
    case 27:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, mods);
    default:
        return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, mods & ~Qt::ControlModifier, QString(c));
    }
}
} // namespace

TEditBase::TEditBase(QWidget* parent) : QLineEdit(parent) {}

void TEditBase::focusInEvent(QFocusEvent* evento)
{
    QLineEdit::focusInEvent(evento);
    if (retomando_) {
        // Focus taken back by the exit processing: the original control never left.
        retomando_ = false;
        entrou_ = true;
        return;
    }
    if (entrou_) return; // back from another window
    entrou_ = true;
    DoEnter();
}

void TEditBase::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    // Another window or a menu taking the focus is no exit; neither is a focus-out of a box
    // that was never entered (Qt sends one when a refusal takes the focus back in between).
    if (ehMudancaDeJanela(evento->reason()) || !entrou_) return;
    entrou_ = false;
    DoExit();
}

void TEditBase::RetomaFoco()
{
    retomando_ = true;
    setFocus(Qt::OtherFocusReason);
    if (hasFocus()) {
        retomando_ = false;
        entrou_ = true;
    }
}

QSize TEditBase::TamanhoPara(int larguraNominal, const QString& amostra) const
{
    QStyleOptionFrame opcao;
    initStyleOption(&opcao);
    const QFontMetrics fm(font());
    const QMargins m = textMargins();
    // 4: the inner margins QLineEdit keeps around its text.
    const QSize conteudo(fm.horizontalAdvance(amostra) + 4 + m.left() + m.right(), fm.height());
    const QSize s = style()->sizeFromContents(QStyle::CT_LineEdit, &opcao, conteudo, this);
    return {std::max(larguraNominal, s.width()), std::max(21, QLineEdit::sizeHint().height())};
}

QString TEditBase::CnpjMaisLargo() const
{
    const QFontMetrics fm(font());
    const auto maisLargo = [&fm](QStringView caracteres) {
        QChar largo = caracteres.front();
        for (const QChar c : caracteres)
            if (fm.horizontalAdvance(c) > fm.horizontalAdvance(largo)) largo = c;
        return largo;
    };
    const QChar corpo = maisLargo(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    const QChar digito = maisLargo(u"0123456789");
    QString amostra = QStringLiteral("xx.xxx.xxx/xxxx-dd");
    amostra.replace(u'x', corpo).replace(u'd', digito);
    return amostra;
}

void TEditBase::Caixa(const QString& texto, const QString& titulo, DesktopService::Icone icone)
{
    desktop().mostraCaixa({titulo, icone, texto, DesktopService::Botoes::Ok, DesktopService::Resposta::Ok});
}

bool TEditBase::KeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_EMIT keyDown(key, shift);
    return key != 0;
}

QChar TEditBase::CaracterDa(const QKeyEvent* evento)
{
    const int k = evento->key();
    switch (k) {
    case Qt::Key_Backspace:
        return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return {};
    default:
        break;
    }
    if ((evento->modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
        return QChar(k - Qt::Key_A + 1);
    const QString t = evento->text();
    if (t.isEmpty() || t.at(0).unicode() < 32 || t.at(0).unicode() == 127) return {};
    return t.at(0);
}

void TEditBase::keyPressEvent(QKeyEvent* evento)
{
    int key = evento->key();
    const bool passa = KeyDown(key, evento->modifiers());
    const QChar original = CaracterDa(evento);
    if (original.isNull()) {
        if (passa)
            QLineEdit::keyPressEvent(evento);
        else
            evento->accept();
        return;
    }
    // As on Windows, a key kept from the box still produces its character.
    QChar c = original;
    KeyPress(c);
    if (c.isNull()) {
        evento->accept();
        return;
    }
    if (c == original) {
        QLineEdit::keyPressEvent(evento);
        return;
    }
    QKeyEvent outro = eventoDoCaracter(c, evento->modifiers());
    QLineEdit::keyPressEvent(&outro);
    evento->setAccepted(outro.isAccepted());
}

} // namespace pdv
