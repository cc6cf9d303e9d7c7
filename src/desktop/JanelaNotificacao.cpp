/*
 * Builds a small frameless, always-on-top notice with a bold title over wrapped text, at a fixed
 * size. mostra places it in the bottom-right of the primary screen's free area and closes it after
 * DuracaoMs. Closing also deletes it, so callers must not use the pointer after that.
 */
#include "desktop/JanelaNotificacao.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace pdv {

JanelaNotificacao::JanelaNotificacao(const QString& titulo, const QString& texto)
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("JanelaNotificacao"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(Largura, Altura);
    // A plain QWidget paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    // The object-name selector keeps the border and background off the two child labels.
    setStyleSheet(QStringLiteral("#JanelaNotificacao { background: #fffbe6; border: 1px solid #8a7a3a; }"));

    auto* cabecalho = new QLabel(titulo, this);
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    cabecalho->setFont(negrito);
    auto* mensagem = new QLabel(texto, this);
    mensagem->setWordWrap(true);
    mensagem->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(cabecalho);
    layout->addWidget(mensagem, 1);
}

void JanelaNotificacao::mostra()
{
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        const QRect area = tela->availableGeometry();
        // Leaves an 8-pixel gap from the corner; with no primary screen the window shows wherever
        // it was.
        move(area.right() - Largura - 8, area.bottom() - Altura - 8);
    }
    show();
    // Tied to this, so the timer does not fire once the window is gone.
    QTimer::singleShot(DuracaoMs, this, &QWidget::close);
}

} // namespace pdv
