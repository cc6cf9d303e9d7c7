#pragma once
// The start-up window: the suite's picture with the current step and the branch's four lines,
// shown by the main window while the start-up sequence runs on its first activation.

#include <QWidget>

#include <functional>

class QLabel;

namespace pdv {

class TFormSplash : public QWidget {
    Q_OBJECT
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    QLabel* lblStatus = nullptr;
    QLabel* lblCli1 = nullptr;
    QLabel* lblCli2 = nullptr;
    QLabel* lblCli3 = nullptr;
    QLabel* lblCli4 = nullptr;
    QLabel* Label2 = nullptr;

    // Shows the current step and paints it at once.
    void Status(const QString& texto);
    // "Aguarde " followed by 0, 1, ... n-1 dots, one after another, 350 ms each.
    void Anime(int n);
    // Brings one file of the on-line folder into the installation folder through a temporary
    // copy; nothing when the on-line folder lacks it. ErroPdv when the copy does not appear.
    void cp(const QString& arquivo);
    void LimpaFilial();

    // What the first activation runs (the start-up sequence); FormActivate runs it once.
    std::function<void()> aoAtivar;
    void FormActivate();

    // The 600 by 400 picture the window stands on.
    static QPixmap Imagem();

protected:
    void showEvent(QShowEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    bool ativado_ = false;
};

// How long cp waits for a copied file to appear before it reports the copy as failed.
inline constexpr int EsperaCopiaMs = 500;
inline constexpr int TentativasCopia = 20;

} // namespace pdv
