#pragma once
// The main window. Closing it ends the program.

#include <QMainWindow>

namespace pdv {

class TFormPrin : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormPrin(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    bool jaMostrada_ = false;
};

} // namespace pdv
