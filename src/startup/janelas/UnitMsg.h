#pragma once
// The status window: a borderless box centred on the screen with a message and a waiting
// indicator or a progress bar. While it exists the program's other windows are disabled.

#include "core/Currency.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

namespace pdv {

class TFormMsgStatus : public QWidget {
    Q_OBJECT
public:
    static constexpr int LarguraProjeto = 197;
    static constexpr int AlturaProjeto = 83;

    // The window, created (disabling the other windows) on first use.
    static TFormMsgStatus& Instancia();
    static TFormMsgStatus* Existente();
    // Re-enables the windows it disabled and destroys it; nothing happens when there is none.
    static void Fecha();

    void Atualiza(const QString& texto, Currency progresso);

    int AlturaLinha() const { return alturaLinha_; }
    int AlturaResto() const { return alturaResto_; }
    int Linhas() const { return linhas_; }
    QLabel* lblMsg() const { return lblMsg_; }
    bool MostraProgresso() const;
    int Progresso() const;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    TFormMsgStatus();
    ~TFormMsgStatus() override;
    void desabilitaOutrasJanelas();

    QLabel* cabecalho_ = nullptr;
    QFrame* pnl_ = nullptr;
    QLabel* lblMsg_ = nullptr;
    QProgressBar* indicador_ = nullptr;
    QProgressBar* barra_ = nullptr;
    int alturaLinha_ = 0;
    int alturaResto_ = 0;
    int linhas_ = 1;
    QList<QPointer<QWidget>> desabilitadas_;
};

// Rounds to the nearest integer, halves to the even neighbour.
int ArredondaPar(double valor);

} // namespace pdv
