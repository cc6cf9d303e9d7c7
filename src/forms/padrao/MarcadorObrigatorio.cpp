/*
 * Draws the required-field marker. It is a hidden widget that lets the mouse through; Envolve
 * moves it beside the empty control, makes it slightly larger than the control, shows it on top
 * and paints a one-pixel red outline.
 */
#include "forms/padrao/MarcadorObrigatorio.h"

#include <QPainter>

namespace pdv {

TShapeNotific::TShapeNotific(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TShapeNotific::Envolve(QWidget* controle)
{
    QWidget* container = controle->parentWidget();
    // The marker must share the control's parent, because geometry() is in the parent's
    // coordinates.
    if (container && parentWidget() != container) setParent(container);
    const QRect r = controle->geometry();
    // Adds 3 px on the left and right and 2 px on the top and bottom: a 100x20 edit at (10,10)
    // gets a marker of 106x24 at (7,8).
    setGeometry(r.left() - 3, r.top() - 2, r.width() + 6, r.height() + 4);
    show();
    raise();
}

void TShapeNotific::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pdv
