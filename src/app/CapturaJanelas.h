#pragma once
// Saves a picture of every window the program shows into a folder (the demo's screenshots): each
// window when it reaches the screen, named after it and numbered in the order the user sees them.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class QWindow;

namespace pdv {

class CapturaJanelas : public QObject {
    Q_OBJECT
public:
    CapturaJanelas(QString pasta, QObject* parent = nullptr);

    // Saves the window's picture now, named in tour order; the file's path.
    QString captura(QWidget* janela, const QString& nome = {});
    // Lets events run until a window just shown has reached the screen and been pictured; the
    // picture's path. A window the screen never shows is pictured after a few seconds anyway.
    QString aguardaCaptura(QWidget* janela);
    // Saves the whole screen, as a user of a small display sees it; the file's path.
    QString capturaTela(const QString& nome);

Q_SIGNALS:
    // A window was pictured on reaching the screen.
    void capturada(QWidget* janela, const QString& arquivo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void capturaAoMostrar(QWidget* janela);

    QString pasta_;
    int numero_ = 0;
    QHash<QWindow*, QPointer<QWidget>> aguardando_; // shown, not yet on the screen
    // The picture of each window since it was last shown (a new window at a freed address is
    // shown first, which forgets the old one's).
    QHash<const QWidget*, QString> capturadas_;
};

} // namespace pdv
