/*
 * Gives a label the click and double-click signals that a plain QLabel lacks. TemClique lets a
 * keyboard shortcut run the click handler only when one is connected.
 */
#include "forms/padrao/Label.h"

#include <QMetaMethod>
#include <QMouseEvent>

namespace pdv {

bool TLabel::TemClique() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TLabel::clicked));
}

void TLabel::mouseReleaseEvent(QMouseEvent* evento)
{
    // A click needs the left button released inside the label, so pressing on it and dragging off
    // cancels the click.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) Click();
    QLabel::mouseReleaseEvent(evento);
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* evento)
{
    QLabel::mouseDoubleClickEvent(evento);
    Q_EMIT doubleClicked();
}

} // namespace pdv
