/*
 * Tests what TFormPadrao does on show and on creation: which control gets the first focus,
 * aligning labels to edits, and the Multi-Análises caption suffix. It also covers auto-fitting to
 * a main window and the number and date formats set on creation. Controls are placed with
 * FormTeste's cria, and mostra activates the form so the focus can be read.
 */
#include "core/Formatos.h"
#include "forms/padrao/FormTeste.h"
#include "forms/padrao/Panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace pdv {
namespace {

using FormPadraoFoco = teste::FormTeste;

TEST_F(FormPadraoFoco, PrimeiroFocoPelaSomaDasOrdensDeTabulacao)
{
    // Inside a panel at tab order 3 (weight 3) against directly on the form at tab order 2.
    auto* painel = cria<TPanel>(QStringLiteral("pnlDados"));
    painel->resize(200, 40);
    painel->setProperty("TabOrder", 3);
    auto* dentro = cria<QLineEdit>(QStringLiteral("edtDentro"), painel, 5, 5);
    dentro->setProperty("TabOrder", 0);
    // edtDentro weighs 3 + 0 = 3 through its panel and edtFora weighs 2. The three lighter edits
    // are excluded, so edtFora wins.
    cria<QCheckBox>(QStringLiteral("edtFora"))->setProperty("TabOrder", 2);
    // Lighter, but out of the race: tag 99, disabled, hidden.
    auto* ignorado = cria<QLineEdit>(QStringLiteral("edtIgnorado"));
    ignorado->setProperty("TabOrder", 0);
    ignorado->setProperty("tag", 99);
    auto* desabilitado = cria<QLineEdit>(QStringLiteral("edtDesabilitado"));
    desabilitado->setProperty("TabOrder", 0);
    desabilitado->setEnabled(false);
    auto* oculto = cria<QLineEdit>(QStringLiteral("edtOculto"));
    oculto->setProperty("TabOrder", 1);
    oculto->hide();
    mostra();
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtFora"));
}

TEST_F(FormPadraoFoco, SemNumeroDeTabulacaoValeAOrdemNaCadeiaDeFoco)
{
    // edtB comes first on the form (weight 0); the panel after it (1) holds edtA (1 + 0).
    cria<QLineEdit>(QStringLiteral("edtB"));
    auto* painel = cria<TPanel>(QStringLiteral("pnlDados"));
    painel->resize(200, 40);
    cria<QLineEdit>(QStringLiteral("edtA"), painel, 5, 5);
    // edtC comes third on the form with weight 2, so edtB with 0 still wins.
    cria<QLineEdit>(QStringLiteral("edtC"));
    mostra();
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtB"));
}

TEST_F(FormPadraoFoco, PesosIguaisFicamComOPrimeiroDoForm)
{
    // Both edits weigh 1 + 1 = 2, and the tie goes to the one created first.
    for (const char* nome : {"edtPrimeiro", "edtSegundo"}) {
        auto* painel = cria<TPanel>(QStringLiteral("pnl"));
        painel->resize(200, 30);
        painel->setProperty("TabOrder", 1);
        cria<QLineEdit>(QString::fromLatin1(nome), painel, 5, 5)->setProperty("TabOrder", 1);
    }
    mostra();
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("edtPrimeiro"));
}

TEST_F(FormPadraoFoco, VerificaFocoProcuraOControleComFoco)
{
    auto* a = cria<QLineEdit>(QStringLiteral("edtA"));
    auto* b = cria<QLineEdit>(QStringLiteral("edtB"));
    mostra();
    b->setFocus();
    EXPECT_TRUE(form->VerificaFoco({a, b}));
    // A null entry does not count, and with neither entry focused the result is false.
    EXPECT_FALSE(form->VerificaFoco({a, nullptr}));
}

TEST_F(FormPadraoFoco, LabelsSeAlinhamAoEditDeMesmoNome)
{
    cria<QLineEdit>(QStringLiteral("edtNome"), nullptr, 120, 40);
    auto* lbl = cria<QLabel>(QStringLiteral("lblNome"), nullptr, 10, 20);
    auto* sem = cria<QLabel>(QStringLiteral("lblOutro"), nullptr, 10, 80);
    mostra();
    // lblNome moves to edtNome's x of 120 and keeps its own y of 20. lblOutro has no edtOutro and
    // stays where it was.
    EXPECT_EQ(lbl->pos(), QPoint(120, 20));
    EXPECT_EQ(sem->pos(), QPoint(10, 80));
}

TEST_F(FormPadraoFoco, CaptionGanhaSufixoSoComAsTresChaves)
{
    const struct {
        bool lojas, analises, doForm, sufixo;
    } casos[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.lojas << c.analises << c.doForm);
        // The suffix needs MultiLojas, MultiAnalisesAtiva and the form's own switch all true.
        MultiLojas = c.lojas;
        MultiAnalisesAtiva = c.analises;
        auto f = std::make_unique<teste::TFormTeste>(QStringLiteral("FormCaption"));
        // This keeps Qt from deleting the window on close, leaving the unique_ptr as its only
        // owner.
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->setWindowTitle(QStringLiteral("  Cadastro  "));
        f->setMultiAnalise(c.doForm);
        f->show();
        // The caption is trimmed and stored before any suffix is added.
        EXPECT_EQ(f->captionOriginal(), QStringLiteral("Cadastro"));
        EXPECT_EQ(f->windowTitle(),
                  c.sufixo ? QStringLiteral("Cadastro [Multi-Análises]") : QStringLiteral("Cadastro"));
        // Showing again starts from the caption as it is then.
        f->hide();
        f->show();
        EXPECT_EQ(f->windowTitle().count(QStringLiteral("[Multi-Análises]")), c.sufixo ? 1 : 0);
    }
}

TEST_F(FormPadraoFoco, AutoAjusteSeEncaixaNaJanelaPrincipal)
{
    QWidget principal;
    principal.setObjectName(QStringLiteral("FormPrin"));
    principal.setGeometry(0, 0, 800, 600);
    auto* bevel = new QWidget(&principal);
    bevel->setObjectName(QStringLiteral("BvlPrin"));
    bevel->setGeometry(0, 0, 700, 500);
    auto* barra = new QWidget(&principal);
    barra->setObjectName(QStringLiteral("barraStatus"));
    barra->setGeometry(0, 560, 800, 40);
    form->SetAutoAjuste(true);
    mostra();
    // Inside the 700×500 BvlPrin the form takes 40 less each way, 660×460, centred across: (700 −
    // 660) / 2 = 20. The frame's bottom meets the top of barraStatus at y 560.
    EXPECT_EQ(form->size(), QSize(660, 460));
    EXPECT_EQ(form->x(), 20);
    EXPECT_EQ(form->frameGeometry().bottom() + 1, principal.geometry().y() + 560);
}

TEST_F(FormPadraoFoco, SemJanelaPrincipalOAutoAjusteNaoMexe)
{
    form->SetAutoAjuste(true);
    mostra();
    // Without those windows the 420×320 size from SetUp is kept.
    EXPECT_EQ(form->size(), QSize(420, 320));
}

TEST_F(FormPadraoFoco, CriacaoPoeOsFormatosBrasileiros)
{
    Formatos.separadorDecimal = u'.';
    Formatos.separadorMilhar = u',';
    Formatos.separadorData = u'-';
    Formatos.dataCurta = QStringLiteral("yyyy-MM-dd");
    Formatos.horaLonga = QStringLiteral("h:mm AP");
    Formatos.simboloMoeda = QStringLiteral("  R$");
    // Creating any form resets these to the Brazilian formats. The currency symbol is trimmed and
    // given one trailing space.
    teste::TFormTeste outro(QStringLiteral("FormOutro"));
    EXPECT_EQ(Formatos.separadorDecimal, u',');
    EXPECT_EQ(Formatos.separadorMilhar, u'.');
    EXPECT_EQ(Formatos.separadorData, u'/');
    EXPECT_EQ(Formatos.dataCurta, QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Formatos.simboloMoeda, QStringLiteral("R$ "));
    EXPECT_EQ(Formatos.horaLonga, QStringLiteral("h:mm AP")); // not one of the formats a window sets
}

} // namespace
} // namespace pdv
