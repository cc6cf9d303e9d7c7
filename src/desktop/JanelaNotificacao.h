#pragma once
// Small pop-up near the notification area that closes by itself, without taking the focus.

#include <QWidget>

namespace pdv {

class JanelaNotificacao : public QWidget {
    Q_OBJECT
public:
    static constexpr int Largura = 148;
    static constexpr int Altura = 121;
    static constexpr int DuracaoMs = 9000;

    JanelaNotificacao(const QString& titulo, const QString& texto);
    // Shows it at the bottom-right corner of the screen and schedules its closing.
    void mostra();
};

} // namespace pdv
