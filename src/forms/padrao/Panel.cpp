/*
 * A raised, framed panel that paints its caption centred over the frame's contents. Setting the
 * same text again does not trigger a repaint.
 */
#include "forms/padrao/Panel.h"

#include <QPainter>

namespace pdv {

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
}

void TPanel::setCaption(const QString& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TPanel::paintEvent(QPaintEvent* evento)
{
    QFrame::paintEvent(evento);
    // With an empty caption only the frame is drawn.
    if (caption_.isEmpty()) return;
    QPainter p(this);
    p.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

} // namespace pdv
