#pragma once
// A panel: a framed container that shows a caption centred in it, as the suite's panels do
// (the base form fills, clears and remembers the caption of panels named "edt...").

#include <QFrame>

namespace pdv {

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString caption_;
};

} // namespace pdv
