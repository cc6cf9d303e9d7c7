#pragma once
// A label that can be clicked: keyboard shortcuts of the base form run its click handler
// (the `clicked` signal) when one is connected.

#include <QLabel>

namespace pdv {

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    explicit TLabel(const QString& texto, QWidget* parent = nullptr) : QLabel(texto, parent) {}

    bool TemClique() const;
    void Click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
};

} // namespace pdv
