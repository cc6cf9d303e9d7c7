#pragma once
// Saves a picture of every window the program shows into a folder (the demo's screenshots).

#include <QObject>
#include <QString>

namespace pdv {

class CapturaJanelas : public QObject {
    Q_OBJECT
public:
    CapturaJanelas(QString pasta, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void captura(QWidget* janela);

    QString pasta_;
    int numero_ = 0;
};

} // namespace pdv
