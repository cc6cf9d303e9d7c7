/*
 * Checks form->VerificaEdits, which walks a list of controls in order, paired with captions by
 * position. At the first empty one, it shows a "Favor informar o campo" box titled "Atenção",
 * focuses that control, places shpNotific around it on the same parent and throws
 * AbortoSilencioso. The fixture fills one control of each main kind on a panel, so every case
 * starts from a form that passes. Null or hidden controls are skipped. An unknown class produces
 * its own message, then counts as filled.
 */
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCGC.h"
#include "forms/controles/EditCPFCGC.h"
#include "forms/controles/EditDate.h"
#include "forms/controles/EditNum.h"
#include "forms/padrao/FormTeste.h"
#include "forms/padrao/Panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <memory>

namespace pdv {
namespace {

class VerificaEdits : public teste::FormTeste {
protected:
    void SetUp() override
    {
        FormTeste::SetUp();
        painel = cria<TPanel>(QStringLiteral("pnlDados"));
        painel->setGeometry(10, 10, 380, 200);
        cnpj = cria<TEditCGC>(QStringLiteral("edtCnpj"), painel, 10, 10);
        data = cria<TEditDate>(QStringLiteral("edtData"), painel, 10, 50);
        valor = cria<TEditNum>(QStringLiteral("edtValor"), painel, 10, 90);
        combo = cria<QComboBox>(QStringLiteral("boxTipo"), painel, 10, 130);
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        marca = cria<QCheckBox>(QStringLiteral("edtAtivo"), painel, 200, 10);
        nome = cria<QLineEdit>(QStringLiteral("edtNome"), painel, 200, 50);
        cnpj->setText(QStringLiteral("11.222.333/0001-81"));
        data->setText(QStringLiteral("12/03/2024"));
        // A nonzero value is filled; the empty Currency() used below counts as empty.
        valor->AtualizaValor(Currency(5));
        marca->setChecked(true);
        nome->setText(QStringLiteral("X"));
        mostra();
    }

public:
    // Order matters: VerificaEdits reports only the first empty control in this list.
    QList<QWidget*> todos() const { return {cnpj, data, valor, combo, marca, nome}; }
    // Captions are shown trimmed and without one trailing colon. "CNPJ:" gives CNPJ, "Data::"
    // gives Data:, and " Valor " gives Valor, as the expected messages show.
    const QStringList captions{QStringLiteral("CNPJ:"), QStringLiteral("Data::"), QStringLiteral(" Valor "),
                               QStringLiteral("Tipo"),  QStringLiteral("Ativo"),  QStringLiteral("Nome")};

    TPanel* painel = nullptr;
    TEditCGC* cnpj = nullptr;
    TEditDate* data = nullptr;
    TEditNum* valor = nullptr;
    QComboBox* combo = nullptr;
    QCheckBox* marca = nullptr;
    QLineEdit* nome = nullptr;
};

TEST_F(VerificaEdits, TudoPreenchidoPassaSemMensagem)
{
    EXPECT_NO_THROW(form->VerificaEdits(todos(), captions));
    EXPECT_TRUE(desk.registros.empty());
    EXPECT_FALSE(form->shpNotific()->isVisible());
}

// Each way of emptying shows what counts as empty: a cleared or blank text, a date with only
// "12/03/" filled, a zero value, combo index -1 and an unchecked box.
TEST_F(VerificaEdits, PrimeiroVazioEFocadoMarcadoEAvisado)
{
    const struct {
        const char* nome;
        std::function<void(VerificaEdits*)> esvazia;
        const char* mensagem;
    } casos[] = {
        {"edtCnpj", [](VerificaEdits* t) { t->cnpj->setText(QString()); },
         "Favor informar o campo \"CNPJ\"."},
        {"edtData", [](VerificaEdits* t) { t->data->setText(QStringLiteral("12/03/    ")); },
         "Favor informar o campo \"Data:\"."},
        {"edtValor", [](VerificaEdits* t) { t->valor->AtualizaValor(Currency()); },
         "Favor informar o campo \"Valor\"."},
        {"boxTipo", [](VerificaEdits* t) { t->combo->setCurrentIndex(-1); },
         "Favor informar o campo \"Tipo\"."},
        {"edtAtivo", [](VerificaEdits* t) { t->marca->setChecked(false); },
         "Favor informar o campo \"Ativo\"."},
        {"edtNome", [](VerificaEdits* t) { t->nome->setText(QStringLiteral("   ")); },
         "Favor informar o campo \"Nome\"."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.esvazia(this);
        // Cleared just before the call so that only this case's box is compared.
        desk.limpa();
        EXPECT_THROW(form->VerificaEdits(todos(), captions), AbortoSilencioso);
        ASSERT_EQ(desk.textosDasCaixas(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(desk.registros.front().titulo, QStringLiteral("Atenção"));
        auto* controle = form->findChild<QWidget*>(QString::fromLatin1(c.nome));
        EXPECT_EQ(nomeDoFoco(), controle->objectName());
        EXPECT_TRUE(form->shpNotific()->isVisible());
        EXPECT_EQ(form->shpNotific()->parentWidget(), painel);
        // The marker is the control's rectangle grown by 3 px left and right and 2 px top and
        // bottom. A control at x 10, y 10 gives a marker at x 7, y 8 that is 6 px wider and 4 px
        // taller.
        EXPECT_EQ(form->shpNotific()->geometry(), controle->geometry().adjusted(-3, -2, 3, 2));
        // A fresh form for the next case.
        delete form.data();
        proximaLinha = 0;
        SetUp();
    }
}

// The captions pair by position, so "x" goes with the null entry. The hidden empty CNPJ is
// skipped, and data is filled, so nothing is shown.
TEST_F(VerificaEdits, OcultosENulosSaoPulados)
{
    cnpj->setText(QString());
    cnpj->hide();
    EXPECT_NO_THROW(form->VerificaEdits(
        {nullptr, cnpj, data}, {QStringLiteral("x"), QStringLiteral("CNPJ"), QStringLiteral("Data")}));
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(VerificaEdits, ClasseDesconhecidaAvisaEContaComoPreenchida)
{
    // Shown because hidden controls are skipped before their class is checked.
    auto* barra = cria<QSlider>(QStringLiteral("sldNivel"));
    barra->show();
    nome->clear();
    // The unknown-class box does not stop the walk: Nome is still checked and reported after it,
    // in that order.
    EXPECT_THROW(form->VerificaEdits({barra, nome}, {QStringLiteral("Nivel"), QStringLiteral("Nome")}),
                 AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas(),
              (QStringList{QStringLiteral("Componente de classe desconhecida ao Verificar Edits: QSlider"),
                           QStringLiteral("Favor informar o campo \"Nome\".")}));
}

// The kinds the cases above leave out; the two line edits have no rule of their own and must reach
// QLineEdit's rather than count as unknown.
TEST_F(VerificaEdits, DemaisTiposPelaSuaRegraDeVazio)
{
    using Cria = QWidget* (*)(QWidget * pai, const QString& texto);
    // Each factory builds one control of the kind with the given text, so the same blank and
    // nonblank texts run through every kind.
    const struct {
        const char* tipo;
        Cria cria;
    } casos[] = {
        {"TEditCPFCGC",
         [](QWidget* pai, const QString& texto) -> QWidget* {
             auto* c = new TEditCPFCGC(pai);
             c->setText(texto);
             return c;
         }},
        {"TAlignEdit",
         [](QWidget* pai, const QString& texto) -> QWidget* {
             auto* c = new TAlignEdit(pai);
             c->setText(texto);
             return c;
         }},
        {"QPlainTextEdit",
         [](QWidget* pai, const QString& texto) -> QWidget* {
             // A trailing newline and space are added, so blank input gives "  \n " and still
             // counts as empty: only whitespace is ignored.
             return new QPlainTextEdit(texto + QStringLiteral("\n "), pai);
         }},
        {"QLabel", [](QWidget* pai, const QString& texto) -> QWidget* { return new QLabel(texto, pai); }},
        {"TPanel",
         [](QWidget* pai, const QString& texto) -> QWidget* {
             auto* c = new TPanel(pai);
             c->setCaption(texto);
             return c;
         }},
    };
    const struct {
        const char* texto;
        bool vazio;
    } textos[] = {{"  ", true}, {" x ", false}};
    for (const auto& c : casos) {
        for (const auto& t : textos) {
            SCOPED_TRACE(std::string(c.tipo) + " \"" + t.texto + '"');
            // Owned here so each control is deleted at the end of its iteration, leaving only one
            // extra control on the panel at a time.
            std::unique_ptr<QWidget> controle{c.cria(painel, QString::fromLatin1(t.texto))};
            controle->show();
            desk.limpa();
            if (t.vazio) {
                EXPECT_THROW(form->VerificaEdits({controle.get()}, {QStringLiteral("Campo")}),
                             AbortoSilencioso);
                EXPECT_EQ(desk.textosDasCaixas(),
                          QStringList{QStringLiteral("Favor informar o campo \"Campo\".")});
            } else {
                EXPECT_NO_THROW(form->VerificaEdits({controle.get()}, {QStringLiteral("Campo")}));
                EXPECT_TRUE(desk.registros.empty());
            }
        }
    }
}

TEST_F(VerificaEdits, DeVoltaAUmaCaixaComMascaraADigitacaoPreenche)
{
    // Sent back to an empty CNPJ box from another field: what the user types fills it from its
    // first position.
    cnpj->setText(QString());
    // Focus starts elsewhere so the check has to move it back into the masked box.
    nome->setFocus();
    EXPECT_THROW(form->VerificaEdits(todos(), captions), AbortoSilencioso);
    ASSERT_EQ(nomeDoFoco(), u"edtCnpj"_qs);
    QTest::keyClicks(cnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(cnpj->text(), QStringLiteral("11.222.333/0001-81"));

    // Clicked past what was typed: the typing goes on where it stopped.
    nome->setFocus();
    cnpj->setText(QStringLiteral("11.222.   /    -  "));
    // Clicks near the right edge, well past the typed "11.222.", before events are processed so
    // the click settles.
    QTest::mouseClick(cnpj, Qt::LeftButton, {}, QPoint(cnpj->width() - 4, cnpj->height() / 2));
    QCoreApplication::processEvents();
    QTest::keyClicks(cnpj, QStringLiteral("333000181"));
    // Typing resumes at the first unfilled mask position, completing the same CNPJ as before.
    EXPECT_EQ(cnpj->text(), QStringLiteral("11.222.333/0001-81"));
}

} // namespace
} // namespace pdv
