#pragma once
// The start-up window: hidden until the main window shows it while the start-up runs.

#include <QWidget>

class QLabel;

namespace pdv {

class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    // Shows the current step and paints it at once.
    void Status(const QString& texto);

private:
    QLabel* lblStatus_ = nullptr;
};

} // namespace pdv
