/*
 * Exercises the status window opened through MostraStatus. A single TFormMsgStatus is reached
 * through Existente(): the first call creates it, later calls only update it, and passing
 * Sentinela() closes it. While it is open, other visible enabled windows are disabled, and closing
 * re-enables only those it disabled. Height follows the number of lines. Long text widens the
 * window around the same centre, and the width never shrinks back. A Currency value adds a
 * progress bar, and every key sent to the window is accepted.
 */
#include "config/Mensagens.h"
#include "startup/janelas/UnitMsg.h"
#include "support/AmbienteTeste.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

namespace pdv {
namespace {

using JanelaStatus = teste::AmbienteTeste;

// Exact halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 give 2, and -1.5 gives -2. Other
// values round to the nearest integer, so 2.6 gives 3.
TEST_F(JanelaStatus, ArredondaParaOParMaisProximo)
{
    EXPECT_EQ(ArredondaPar(0.5), 0);
    EXPECT_EQ(ArredondaPar(1.5), 2);
    EXPECT_EQ(ArredondaPar(2.5), 2);
    EXPECT_EQ(ArredondaPar(2.6), 3);
    EXPECT_EQ(ArredondaPar(-1.5), -2);
}

TEST_F(JanelaStatus, AbreDesabilitandoAsOutrasEFechaComASentinela)
{
    QMainWindow principal;
    principal.show();
    // Never shown, so it stays enabled while the status window is open.
    QWidget oculta; // hidden windows are left alone
    QWidget jaDesabilitada;
    jaDesabilitada.setEnabled(false);
    jaDesabilitada.show();

    // The first call creates the window and disables principal, which is visible and enabled.
    MostraStatus(QStringLiteral("Aguarde..."));
    TFormMsgStatus* status = TFormMsgStatus::Existente();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_FALSE(principal.isEnabled());
    EXPECT_TRUE(oculta.isEnabled());

    MostraStatus(QStringLiteral("De novo")); // only updates
    EXPECT_EQ(TFormMsgStatus::Existente(), status);

    // The sentinel closes the window, Existente() returns null afterwards, and principal is
    // enabled again.
    MostraStatus(Sentinela());
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    EXPECT_TRUE(principal.isEnabled());
    EXPECT_FALSE(jaDesabilitada.isEnabled()); // it was not disabled by the status window

    MostraStatus(Sentinela()); // nothing to close: no failure
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
}

// Null text still opens the window; the label holds a single space rather than nothing.
TEST_F(JanelaStatus, TextoVazioMostraAJanela)
{
    MostraStatus(QString());
    ASSERT_NE(TFormMsgStatus::Existente(), nullptr);
    EXPECT_EQ(TFormMsgStatus::Existente()->lblMsg()->text(), QStringLiteral(" "));
}

// Height is the line count times AlturaLinha plus AlturaResto, and one line gives exactly the
// design height AlturaProjeto. Unlike the width, the height shrinks back when the text gets
// shorter.
TEST_F(JanelaStatus, AlturaSegueONumeroDeLinhas)
{
    MostraStatus(QStringLiteral("Uma linha"));
    TFormMsgStatus& s = *TFormMsgStatus::Existente();
    EXPECT_EQ(s.Linhas(), 1);
    EXPECT_EQ(s.height(), TFormMsgStatus::AlturaProjeto);
    EXPECT_EQ(s.AlturaLinha() + s.AlturaResto(), TFormMsgStatus::AlturaProjeto);

    MostraStatus(QStringLiteral("Primeira\nSegunda\nTerceira"));
    EXPECT_EQ(s.Linhas(), 3);
    EXPECT_EQ(s.height(), 3 * s.AlturaLinha() + s.AlturaResto());

    MostraStatus(QStringLiteral("Curta"));
    EXPECT_EQ(s.height(), TFormMsgStatus::AlturaProjeto);
}

// For long text, the width becomes the label width plus three times the label's x. The window's x
// moves left by half the growth, rounded with ArredondaPar, which keeps the centre in place. For
// example, growing by 101 pixels gives 50.5, which rounds to 50, so x moves 50 to the left.
TEST_F(JanelaStatus, MensagemLongaAlargaMantendoOCentro)
{
    MostraStatus(QStringLiteral("x"));
    TFormMsgStatus& s = *TFormMsgStatus::Existente();
    EXPECT_EQ(s.width(), TFormMsgStatus::LarguraProjeto);
    const int xAntes = s.x();

    MostraStatus(QStringLiteral("Verificando cumprimento do campo \"Descrição\" do estoque..."));
    const QLabel* lbl = s.lblMsg();
    const int esperada = lbl->width() + 3 * lbl->x();
    ASSERT_GT(esperada, TFormMsgStatus::LarguraProjeto);
    EXPECT_EQ(s.width(), esperada);
    EXPECT_EQ(s.x(), xAntes - ArredondaPar((esperada - TFormMsgStatus::LarguraProjeto) / 2.0));

    MostraStatus(QStringLiteral("x")); // never narrows again
    EXPECT_EQ(s.width(), esperada);
}

// The bar appears only when a Currency value is passed, and a default Currency hides it again. The
// value is rounded half to even, so 43.5 goes up to 44 while 42.5 stays at 42.
TEST_F(JanelaStatus, IndicadorOuBarraDeProgresso)
{
    MostraStatus(QStringLiteral("a"));
    TFormMsgStatus& s = *TFormMsgStatus::Existente();
    EXPECT_FALSE(s.MostraProgresso());
    MostraStatus(QStringLiteral("a"), Currency::deDouble(42.5));
    EXPECT_TRUE(s.MostraProgresso());
    EXPECT_EQ(s.Progresso(), 42); // halves to even
    MostraStatus(QStringLiteral("a"), Currency::deDouble(43.5));
    EXPECT_EQ(s.Progresso(), 44);
    MostraStatus(QStringLiteral("a"), Currency());
    EXPECT_FALSE(s.MostraProgresso());
}

TEST_F(JanelaStatus, TeclasSaoEngolidas)
{
    MostraStatus(QStringLiteral("a"));
    TFormMsgStatus& s = *TFormMsgStatus::Existente();
    // A plain widget ignores these, so they would travel on (Esc to a dialog behind, Alt+F4 to
    // the window manager); the status window must accept every one, pressed and released.
    const struct {
        int tecla;
        Qt::KeyboardModifiers modificadores;
    } teclas[] = {
        {Qt::Key_Escape, Qt::NoModifier},
        {Qt::Key_F4, Qt::AltModifier},
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_A, Qt::NoModifier},
    };
    // Each event is marked ignored before it is sent, so isAccepted() afterwards can only mean the
    // status window itself accepted it.
    for (const auto& t : teclas) {
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent evento(tipo, t.tecla, t.modificadores);
            evento.ignore();
            QCoreApplication::sendEvent(&s, &evento);
            EXPECT_TRUE(evento.isAccepted()) << "tecla " << t.tecla << " tipo " << int(tipo);
        }
    }
    // After every key, the same window is still open and visible, and no message box has been
    // raised.
    EXPECT_EQ(TFormMsgStatus::Existente(), &s);
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(desk.registros.empty());
}

} // namespace
} // namespace pdv
