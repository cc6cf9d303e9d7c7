#pragma once
// The required-field marker: a hollow red rectangle placed around a field found empty.
// It never takes the mouse, so the framed field stays usable.

#include <QWidget>

namespace pdv {

class TShapeNotific : public QWidget {
    Q_OBJECT
public:
    explicit TShapeNotific(QWidget* parent = nullptr);

    // Moves the marker into the control's container and frames the control.
    void Envolve(QWidget* controle);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace pdv
