/*
 * Checks how a form handles the keyboard, using two fixtures that build controls on a
 * teste::FormTeste and show it. Atalhos names buttons and labels after keys and records every
 * click, so each case presses a key and compares the names clicked. Navegacao lays out a line of
 * fields and controls that use the arrows and Enter themselves. Its cases cover focus movement,
 * the vertical bar, Esc, the notification marker and uppercase in "edt" fields.
 */
#include "forms/controles/EditNum.h"
#include "forms/controles/Grade.h"
#include "forms/padrao/FormTeste.h"
#include "forms/padrao/Label.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace pdv {
namespace {

// Each shortcut target appends its own objectName to pressionados when clicked, so a key is judged
// only by the names it caused to be clicked.
class Atalhos : public teste::FormTeste {
protected:
    void SetUp() override
    {
        FormTeste::SetUp();
        cria<QLineEdit>(QStringLiteral("edtNome"));
        for (const char* nome :
             {"btnF5", "btnCtrlF5", "btnCtrlS", "btnCtrl1", "btnPrint", "btnCtrlP", "btnF7", "btnF8"}) {
            auto* b = cria<QPushButton>(QString::fromLatin1(nome));
            // Keeps these buttons from acting as an auto default that Enter could click, so only
            // the shortcut key presses them.
            b->setAutoDefault(false);
            conta(b);
        }
        conta(cria<QToolButton>(QStringLiteral("btnF6")));
        // TLabel is not a QAbstractButton, so conta cannot be used; the handler appends the name
        // directly.
        auto* label = cria<TLabel>(QStringLiteral("btnF9"));
        QObject::connect(label, &TLabel::clicked, [this] { pressionados << QStringLiteral("btnF9"); });
        auto* oculto = cria<TLabel>(QStringLiteral("btnF10"));
        QObject::connect(oculto, &TLabel::clicked, [this] { pressionados << QStringLiteral("btnF10"); });
        oculto->hide();
        // Matched by name but with nothing connected, so F11 must record nothing.
        cria<TLabel>(QStringLiteral("btnF11")); // no click handler
        form->findChild<QWidget*>(QStringLiteral("btnF7"))->hide();
        form->findChild<QWidget*>(QStringLiteral("btnF8"))->setEnabled(false);
        mostra();
    }
    // Records in click order, so a key that clicked two targets would show both names.
    void conta(QAbstractButton* b)
    {
        QObject::connect(b, &QAbstractButton::clicked, [this, b] { pressionados << b->objectName(); });
    }
    QStringList pressionados;
};

TEST_F(Atalhos, TeclasPressionamBotoesPeloNome)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Compared with the comma-joined names, so a key that pressed two buttons would give
        // "btnPrint,btnCtrlP" and fail. Ctrl+P must press btnPrint alone even though btnCtrlP also
        // exists.
        const char* pressionado; // "" when nothing is pressed
    } casos[] = {
        {Qt::Key_F5, Qt::NoModifier, "btnF5"},
        {Qt::Key_F5, Qt::ControlModifier, "btnCtrlF5"},
        {Qt::Key_S, Qt::ControlModifier, "btnCtrlS"},
        {Qt::Key_1, Qt::ControlModifier, "btnCtrl1"},
        {Qt::Key_P, Qt::ControlModifier, "btnPrint"},
        {Qt::Key_F6, Qt::NoModifier, "btnF6"}, // a tool button
        {Qt::Key_F9, Qt::NoModifier, "btnF9"}, // a label with a click handler
        {Qt::Key_F5, Qt::ShiftModifier, ""},
        {Qt::Key_F5, Qt::AltModifier, ""},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, ""},
        {Qt::Key_F5, Qt::ControlModifier | Qt::AltModifier, ""},
        {Qt::Key_F7, Qt::NoModifier, ""},  // hidden
        {Qt::Key_F8, Qt::NoModifier, ""},  // disabled
        {Qt::Key_F10, Qt::NoModifier, ""}, // hidden label
        {Qt::Key_F11, Qt::NoModifier, ""}, // label without a handler
        {Qt::Key_F1, Qt::NoModifier, ""},  // no such button
        {Qt::Key_S, Qt::NoModifier, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " mods " << c.mods.toInt());
        pressionados.clear();
        // Focus is put back on the text field each time because a pressed push button takes the
        // focus, which would change where the next key goes.
        form->findChild<QWidget*>(QStringLiteral("edtNome"))->setFocus();
        tecla(c.key, c.mods);
        // An empty list joins to an empty string, which matches the "" cases.
        EXPECT_EQ(pressionados.join(u','), QString::fromLatin1(c.pressionado));
    }
}

// F6 clicks a tool button and leaves the focus in edtNome, while F5 clicks a push button and moves
// the focus onto it.
TEST_F(Atalhos, BotaoPressionadoRecebeOFocoEFerramentaNao)
{
    tecla(Qt::Key_F6);
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtNome"));
    tecla(Qt::Key_F5);
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("btnF5"));
}

// F12 is handled before any button lookup: both presses open a calculadora, and nothing named by
// key is clicked.
TEST_F(Atalhos, F12AbreACalculadoraComQualquerModificador)
{
    tecla(Qt::Key_F12);
    tecla(Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_EQ(desk.doTipo(QStringLiteral("calculadora")).size(), 2u);
    EXPECT_TRUE(pressionados.isEmpty());
}

// The order of creation here is the order focus moves through, which is why Up from edtValor lands
// on lstOpcoes and Down from edtA lands on boxB.
class Navegacao : public teste::FormTeste {
protected:
    void SetUp() override
    {
        FormTeste::SetUp();
        cria<QLineEdit>(QStringLiteral("edtA"));
        auto* combo = cria<QComboBox>(QStringLiteral("boxB"));
        combo->addItems({QStringLiteral("1 - Um"), QStringLiteral("2 - Dois")});
        cria<QPlainTextEdit>(QStringLiteral("edtMemo"))->resize(200, 40);
        ++proximaLinha;
        auto* grade = cria<tGrade>(QStringLiteral("grdItens"));
        grade->setColunas(2);
        grade->setLinhas(3);
        grade->resize(200, 60);
        proximaLinha += 2;
        cria<QListWidget>(QStringLiteral("lstOpcoes"))->addItems({QStringLiteral("a"), QStringLiteral("b")});
        ++proximaLinha;
        cria<TEditNum>(QStringLiteral("edtValor"));
        cria<QLineEdit>(QStringLiteral("edtFim"));
        // Named without the "edt" prefix so that the uppercase rule does not apply, unlike
        // edtSenha below.
        cria<QLineEdit>(QStringLiteral("senha"));
        cria<QLineEdit>(QStringLiteral("edtSenha"))->setEchoMode(QLineEdit::Password);
        auto* ok = cria<QPushButton>(QStringLiteral("btnOk"));
        QObject::connect(ok, &QPushButton::clicked, [this] { ++cliquesOk; });
        mostra();
    }
    void foca(const char* nome) { form->findChild<QWidget*>(QString::fromLatin1(nome))->setFocus(); }
    int cliquesOk = 0;
    template <class C> C* controle(const char* nome)
    {
        return form->findChild<C*>(QString::fromLatin1(nome));
    }
};

// Plain fields treat Up, Down, Return and keypad Enter as moves to the previous or next control.
// The combo's Up, the memo, the grid and the list keep the key, so the focus stays put.
TEST_F(Navegacao, SetasEEnterMovemOFocoForaDosControlesQueOsUsam)
{
    const struct {
        const char* inicio;
        Qt::Key key;
        const char* destino;
    } casos[] = {
        {"edtA", Qt::Key_Down, "boxB"},           {"boxB", Qt::Key_Up, "boxB"},
        {"edtA", Qt::Key_Return, "boxB"},         {"edtValor", Qt::Key_Up, "lstOpcoes"},
        {"edtValor", Qt::Key_Return, "edtFim"},   {"edtValor", Qt::Key_Enter, "edtFim"},
        {"edtFim", Qt::Key_Up, "edtValor"},       {"edtMemo", Qt::Key_Down, "edtMemo"},
        {"edtMemo", Qt::Key_Return, "edtMemo"},   {"grdItens", Qt::Key_Down, "grdItens"},
        {"grdItens", Qt::Key_Return, "grdItens"}, {"lstOpcoes", Qt::Key_Down, "lstOpcoes"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicio << " key " << c.key);
        foca(c.inicio);
        tecla(c.key);
        EXPECT_EQ(nomeDoFoco(), QString::fromLatin1(c.destino));
    }
}

// Those same keys still act inside the controls that keep them: Down moves the combo from index 0
// to 1, and Return in the memo makes "ab" then "c" into "ab\nc".
TEST_F(Navegacao, SetasEEnterNosControlesQueOsUsamMantemSeuSentido)
{
    auto* combo = controle<QComboBox>("boxB");
    foca("boxB");
    tecla(Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);

    foca("edtMemo");
    digita(QStringLiteral("ab"));
    tecla(Qt::Key_Return);
    digita(QStringLiteral("c"));
    EXPECT_EQ(controle<QPlainTextEdit>("edtMemo")->toPlainText(), QStringLiteral("ab\nc"));
}

// Enter on a button clicks it exactly once instead of moving on.
TEST_F(Navegacao, EnterNumBotaoOPressionaSemMoverOFoco)
{
    foca("btnOk");
    tecla(Qt::Key_Return);
    EXPECT_EQ(cliquesOk, 1);
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("btnOk"));
}

// The bar is dropped before the text reaches the control. "a|b" in edtA becomes "AB", because edt
// fields also uppercase. "x|y" in senha becomes "xy", and the memo gets nothing.
TEST_F(Navegacao, BarraVerticalNuncaChegaAoControle)
{
    foca("edtA");
    digita(QStringLiteral("a|b"));
    foca("senha");
    digita(QStringLiteral("x|y"));
    foca("edtMemo");
    digita(QStringLiteral("|"));
    EXPECT_EQ(controle<QLineEdit>("edtA")->text(), QStringLiteral("AB"));
    EXPECT_EQ(controle<QLineEdit>("senha")->text(), QStringLiteral("xy")); // not "edt": case kept
    EXPECT_EQ(controle<QPlainTextEdit>("edtMemo")->toPlainText(), QString());
}

TEST_F(Navegacao, EscFechaEDestroiOForm)
{
    foca("edtMemo");
    tecla(Qt::Key_Escape);
    // Closing only schedules the deletion; flushing deferred deletes lets the guarded form pointer
    // become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(Navegacao, TeclaDeCaractereEscondeOMarcador)
{
    form->shpNotific()->show();
    foca("edtA");
    // Down types no character, so it must leave the marker visible.
    tecla(Qt::Key_Down); // no character: the marker stays
    EXPECT_TRUE(form->shpNotific()->isVisible());
    digita(QStringLiteral("x"));
    EXPECT_FALSE(form->shpNotific()->isVisible());
}

TEST_F(Navegacao, ColadoEDefinidoEmMaiusculasComoODigitado)
{
    auto* a = controle<QLineEdit>("edtA");
    a->setText(QStringLiteral("feijão"));
    // Text set from code goes through the same uppercase rule as typed text.
    EXPECT_EQ(a->text(), QStringLiteral("FEIJÃO"));
    // Pasted where the cursor is, the cursor staying after it; the password look too.
    auto* senha = controle<QLineEdit>("edtSenha");
    senha->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("abc1"));
    senha->paste();
    senha->insert(QStringLiteral("x"));
    EXPECT_EQ(senha->text(), QStringLiteral("ABC1X"));
    // Five characters in "ABC1X", so the cursor sits at the end after the paste and the insert.
    EXPECT_EQ(senha->cursorPosition(), 5);
    // Not an "edt" field: as typed.
    auto* outra = controle<QLineEdit>("senha");
    outra->setText(QStringLiteral("abc"));
    EXPECT_EQ(outra->text(), QStringLiteral("abc"));
}

} // namespace
} // namespace pdv
