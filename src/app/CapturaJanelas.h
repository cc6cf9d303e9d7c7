#pragma once
// Saves a picture of every window the program shows into a folder (the demo's screenshots).

#include <QObject>
#include <QString>

namespace pdv {

class CapturaJanelas : public QObject {
    Q_OBJECT
public:
    CapturaJanelas(QString pasta, QObject* parent = nullptr);

    // Saves the window's picture now, named in tour order; the file's path.
    QString captura(QWidget* janela, const QString& nome = {});

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString pasta_;
    int numero_ = 0;
};

} // namespace pdv
