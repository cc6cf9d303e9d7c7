/*
 * The status window is a single instance held by a guarded pointer. Instancia creates it on first
 * use, disabling every visible, enabled top-level window and remembering them; Fecha re-enables
 * those still alive and deletes it. Atualiza sets the text, widens the window around its centre
 * when the text does not fit, sizes its height to the number of text lines, and shows either the
 * waiting indicator or the progress bar. resizeEvent places the panel and puts both bars on the
 * same spot at its bottom.
 */
#include "startup/janelas/UnitMsg.h"

#include "core/Espera.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <cmath>

namespace pdv {

namespace {
// QPointer becomes null when the window is deleted, so Instancia creates a new one after Fecha.
QPointer<TFormMsgStatus> instancia;

constexpr int MargemPainel = 8;
constexpr int AlturaCabecalho = 18;
constexpr int AlturaBarra = 14;
} // namespace

int ArredondaPar(double valor)
{
    // Example: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(valor)); // the default rounding mode sends halves to even
}

TFormMsgStatus& TFormMsgStatus::Instancia()
{
    if (!instancia) {
        instancia = new TFormMsgStatus();
        instancia->desabilitaOutrasJanelas();
        instancia->show();
        instancia->raise();
        instancia->activateWindow();
    }
    return *instancia;
}

TFormMsgStatus* TFormMsgStatus::Existente()
{
    return instancia.data();
}

void TFormMsgStatus::Fecha()
{
    if (!instancia) return;
    // A window destroyed in the meantime reads as a null pointer and is skipped.
    for (const QPointer<QWidget>& janela : std::as_const(instancia->desabilitadas_))
        if (janela) janela->setEnabled(true);
    delete instancia.data();
}

TFormMsgStatus::TFormMsgStatus()
    : QWidget(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormMsgStatus"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#FormMsgStatus { border: 1px solid palette(dark); background: palette(window); }"));

    cabecalho_ = new QLabel(QStringLiteral("Atenção"), this);
    QFont fonteCabecalho = cabecalho_->font();
    fonteCabecalho.setBold(true);
    fonteCabecalho.setPointSize(7);
    cabecalho_->setFont(fonteCabecalho);
    cabecalho_->move(MargemPainel, 2);

    pnl_ = new QFrame(this);
    pnl_->setObjectName(QStringLiteral("pnl"));
    pnl_->setFrameShape(QFrame::StyledPanel);

    lblMsg_ = new QLabel(QStringLiteral("Aguarde, processando..."), pnl_);
    lblMsg_->setObjectName(QStringLiteral("lblMsg"));
    const bool temSegoe = QFontDatabase::families().contains(QStringLiteral("Segoe UI"));
    lblMsg_->setFont(temSegoe ? QFont(QStringLiteral("Segoe UI"), 9) : QFont(QStringLiteral("Verdana"), 8));
    lblMsg_->move(MargemPainel, MargemPainel);
    lblMsg_->adjustSize();

    indicador_ = new QProgressBar(pnl_);
    indicador_->setRange(0, 0); // indeterminate: the moving waiting indicator
    indicador_->setTextVisible(false);
    barra_ = new QProgressBar(pnl_);
    barra_->setRange(0, 100);
    barra_->setTextVisible(false);
    barra_->hide();

    resize(LarguraProjeto, AlturaProjeto);
    if (const QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - QPoint(LarguraProjeto / 2, AlturaProjeto / 2));

    // Measured while the label still holds its one-line default text, so alturaLinha_ is one
    // line's height and alturaResto_ is everything else. The floor of 1 keeps Atualiza from
    // dividing by zero.
    alturaLinha_ = std::max(1, lblMsg_->height());
    alturaResto_ = AlturaProjeto - alturaLinha_;
    lblMsg_->clear();
}

TFormMsgStatus::~TFormMsgStatus() = default;

void TFormMsgStatus::desabilitaOutrasJanelas()
{
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        // Windows already disabled are left out, so Fecha never enables a window that was disabled
        // elsewhere.
        if (janela == this || !janela->isVisible() || !janela->isEnabled()) continue;
        janela->setEnabled(false);
        desabilitadas_ << janela;
    }
}

void TFormMsgStatus::Atualiza(const QString& texto, Currency progresso)
{
    lblMsg_->setText(texto + u' ');
    lblMsg_->adjustSize();

    // Example: text 250 px wide at x 8 needs 274. A 197-wide window grows by 77 and moves left by
    // 38 (38.5 rounds to even), staying about centred. The width never shrinks.
    const int larguraNecessaria = lblMsg_->width() + 3 * lblMsg_->x();
    if (width() < larguraNecessaria) {
        const int crescimento = larguraNecessaria - width();
        setGeometry(x() - ArredondaPar(crescimento / 2.0), y(), larguraNecessaria, height());
    }

    // Example: a 45 px label with 15 px lines gives 3, and 22 px gives 1.47, so 1.
    linhas_ = ArredondaPar(double(lblMsg_->height()) / alturaLinha_);

    // A progress of zero counts as none, so 0 shows the waiting indicator rather than an empty
    // bar.
    const bool comProgresso = progresso != Currency();
    indicador_->setVisible(!comProgresso);
    barra_->setVisible(comProgresso);
    // Values outside 0–100 are clamped; 100.4 gives 100.
    if (comProgresso) barra_->setValue(std::clamp(ArredondaPar(progresso.paraDouble()), 0, 100));

    resize(width(), linhas_ * alturaLinha_ + alturaResto_);
    ProcessaMensagens();
}

bool TFormMsgStatus::MostraProgresso() const
{
    // isHidden, unlike isVisible, does not depend on the window itself being shown.
    return !barra_->isHidden();
}

int TFormMsgStatus::Progresso() const
{
    return barra_->value();
}

void TFormMsgStatus::keyPressEvent(QKeyEvent* evento)
{
    evento->accept(); // every key is swallowed while the status window has the focus
}

void TFormMsgStatus::keyReleaseEvent(QKeyEvent* evento)
{
    evento->accept();
}

void TFormMsgStatus::resizeEvent(QResizeEvent*)
{
    // The panel sits below the header and 2 px inside the border; at 197×83 it is 193×63 at (2,
    // 18).
    pnl_->setGeometry(2, AlturaCabecalho, width() - 4, height() - AlturaCabecalho - 2);
    const QRect area = pnl_->rect();
    const QRect barra(MargemPainel, area.height() - MargemPainel - AlturaBarra,
                      area.width() - 2 * MargemPainel, AlturaBarra);
    // Both bars share one rectangle; Atualiza keeps only one of them visible.
    indicador_->setGeometry(barra);
    barra_->setGeometry(barra);
}

} // namespace pdv
