/*
 * Tests how TFormPadrao fills its controls from a DataSet record and lays controls out.
 * PreencheFormulario matches each field to the control named edt plus the field name, and fills it
 * by the control's kind. LimparCampos empties the same controls. ajustarLabels and descAcresLeft
 * line up lists of widgets, and the Acessar helpers set one property on each non-null widget.
 * ProCode highlights the focused control and restores the one highlighted before it.
 */
#include "data/dataset/DataSet.h"
#include "data/sql/Cursor.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/EditCPFCGC.h"
#include "forms/controles/EditDate.h"
#include "forms/controles/EditNum.h"
#include "forms/padrao/FormTeste.h"
#include "forms/padrao/Panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace pdv {
namespace {

class Preenchimento : public teste::FormTeste {
protected:
    void SetUp() override
    {
        FormTeste::SetUp();
        nome = cria<QLineEdit>(QStringLiteral("edtNOME"));
        valor = cria<TEditNum>(QStringLiteral("edtVALOR"));
        data = cria<TEditDate>(QStringLiteral("edtDATA"));
        codigo = cria<TAlignEdit>(QStringLiteral("edtCODIGO"));
        rotulo = cria<QLabel>(QStringLiteral("edtROTULO"));
        painel = cria<TPanel>(QStringLiteral("edtPAINEL"));
        obs = cria<QPlainTextEdit>(QStringLiteral("edtOBS"));
        tipo = cria<QComboBox>(QStringLiteral("edtTIPO"));
        tipo->addItems({QStringLiteral("1 - Um"), QStringLiteral("2 - Dois")});
        // The three check boxes receive S, N and an empty value, covering checked, unchecked and
        // partial.
        for (const char* n : {"edtSIM", "edtNAO", "edtVAZIO"})
            marcas << cria<QCheckBox>(QString::fromLatin1(n));
        // No field is named FORA, so this edit must keep its text.
        fora = cria<QLineEdit>(QStringLiteral("edtFORA"));
        fora->setText(QStringLiteral("intacto"));

        // Each column gives a name, a type and a size, matching one control above.
        const QList<DescricaoColuna> colunas{
            {QStringLiteral("NOME"), QMetaType::QString, 40},
            {QStringLiteral("VALOR"), QMetaType::Double, 0},
            {QStringLiteral("DATA"), QMetaType::QDate, 0},
            {QStringLiteral("CODIGO"), QMetaType::QString, 10},
            {QStringLiteral("ROTULO"), QMetaType::QString, 20},
            {QStringLiteral("PAINEL"), QMetaType::QString, 20},
            {QStringLiteral("OBS"), QMetaType::QString, 0},
            {QStringLiteral("TIPO"), QMetaType::QString, 1},
            {QStringLiteral("SIM"), QMetaType::QString, 1},
            {QStringLiteral("NAO"), QMetaType::QString, 1},
            {QStringLiteral("VAZIO"), QMetaType::QString, 1},
        };
        // One record whose padded strings show which controls trim the text and which keep it.
        std::vector<QList<QVariant>> linhas{
            {QStringLiteral("  Maria  "), 12.5, QDate(2024, 6, 5), QStringLiteral(" 42 "),
             QStringLiteral(" Rótulo "), QStringLiteral("Loja"), QStringLiteral("a\nb"), QStringLiteral("2"),
             QStringLiteral("S"), QStringLiteral("N"), QString()}};
        registro.abre(std::make_unique<CursorMemoria>(colunas, std::move(linhas)));
    }

    QLineEdit* nome;
    TEditNum* valor;
    TEditDate* data;
    TAlignEdit* codigo;
    QLabel* rotulo;
    TPanel* painel;
    QPlainTextEdit* obs;
    QComboBox* tipo;
    QList<QCheckBox*> marcas;
    QLineEdit* fora;
    DataSet registro;
};

TEST_F(Preenchimento, PreencheCadaTipoPeloNomeDoCampo)
{
    form->PreencheFormulario(registro);
    // The line edits, the aligned edit and the label trim. The panel caption gets a space on each
    // side of Loja, the date shows as dd/MM/yyyy, and the memo keeps its line break.
    EXPECT_EQ(nome->text(), QStringLiteral("Maria"));
    EXPECT_EQ(valor->Valor(), Currency::deDouble(12.5));
    EXPECT_EQ(data->text(), QStringLiteral("05/06/2024"));
    EXPECT_EQ(codigo->text(), QStringLiteral("42"));
    EXPECT_EQ(rotulo->text(), QStringLiteral("Rótulo"));
    EXPECT_EQ(painel->Caption(), QStringLiteral(" Loja "));
    EXPECT_EQ(obs->toPlainText(), QStringLiteral("a\nb"));
    // The value 2 selects the item beginning '2 - ', index 1.
    EXPECT_EQ(tipo->currentIndex(), 1);
    EXPECT_EQ(marcas[0]->checkState(), Qt::Checked);
    EXPECT_EQ(marcas[1]->checkState(), Qt::Unchecked);
    // An empty value leaves the box partially checked, not unchecked.
    EXPECT_EQ(marcas[2]->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(fora->text(), QStringLiteral("intacto"));
}

TEST_F(Preenchimento, LimparCamposEsvaziaCadaTipo)
{
    form->PreencheFormulario(registro);
    form->LimparCampos();
    EXPECT_EQ(nome->text(), QString());
    // The date box returns to its empty mask and the combo to its first item, not to no selection.
    EXPECT_EQ(valor->Valor(), Currency());
    EXPECT_EQ(data->text(), TEditDate::MascaraVazia);
    EXPECT_EQ(codigo->text(), QString());
    EXPECT_EQ(rotulo->text(), QString());
    EXPECT_EQ(painel->Caption(), QString());
    EXPECT_EQ(obs->toPlainText(), QString());
    EXPECT_EQ(tipo->currentIndex(), 0);
    for (auto* m : marcas) EXPECT_EQ(m->checkState(), Qt::Unchecked);
}

using PreenchimentoDeEdits = teste::FormTeste;

// The aligned edit takes the field's raw text where QLineEdit takes its edit text; the CPF/CNPJ box,
// with no rule of its own, gets QLineEdit's.
TEST_F(PreenchimentoDeEdits, CadaEditPelaRegraDoSeuTipo)
{
    // Each case gives the field name, a factory for the edit, the field type, the stored value and
    // the expected text. 12.5 shows as 12,5 in a QLineEdit and stays 12.5 in TAlignEdit. ' 123 '
    // is trimmed in TEditCPFCGC.
    const struct {
        const char* campo;
        QLineEdit* (*cria)(QWidget*);
        QMetaType::Type tipo;
        QVariant valor;
        const char* esperado;
    } casos[] = {
        {"LINHA", [](QWidget* p) -> QLineEdit* { return new QLineEdit(p); }, QMetaType::Double, 12.5, "12,5"},
        {"ALINHADO", [](QWidget* p) -> QLineEdit* { return new TAlignEdit(p); }, QMetaType::Double, 12.5,
         "12.5"},
        {"DOC", [](QWidget* p) -> QLineEdit* { return new TEditCPFCGC(p); }, QMetaType::QString,
         QStringLiteral(" 123 "), "123"},
    };
    QList<DescricaoColuna> colunas;
    QList<QVariant> linha;
    QList<QLineEdit*> edits;
    // Columns, values and edits are appended in the same order, so edits[i] lines up with
    // casos[i].
    for (const auto& c : casos) {
        colunas.append({QString::fromLatin1(c.campo), c.tipo, 0});
        linha.append(c.valor);
        edits.append(c.cria(form));
        edits.back()->setObjectName(QStringLiteral("edt") + QString::fromLatin1(c.campo));
    }
    DataSet registro;
    registro.abre(std::make_unique<CursorMemoria>(colunas, std::vector{linha}));
    form->PreencheFormulario(registro);
    for (qsizetype i = 0; i < edits.size(); ++i)
        EXPECT_EQ(edits[i]->text(), QString::fromLatin1(casos[i].esperado)) << casos[i].campo;
}

using Disposicao = teste::FormTeste;

TEST_F(Disposicao, AjustarLabelsEnfileiraOsVisiveisComSeparador)
{
    auto* ancora = cria<QLabel>(QStringLiteral("lblA"), nullptr, 10, 10);
    ancora->setGeometry(10, 10, 50, 20);
    ancora->hide(); // an anchor counts even when hidden
    QList<QWidget*> lista{ancora};
    for (const char* texto : {"Um", "Dois", "Oculto", "Tres", "Qua|tro", "Cinco"}) {
        auto* l = cria<QLabel>(QString::fromLatin1(texto), nullptr, 0, 10);
        l->setText(QString::fromLatin1(texto));
        l->resize(40, 20);
        lista << l;
    }
    // Before the null is inserted at index 2, lista[3] is Oculto.
    lista[3]->hide();
    lista.insert(2, nullptr);
    // With widths of 40 and a gap of 6, Um lands at 10 + 50 + 6 = 66, and each later label is 46
    // further: 112, 158, 204, 250. The null entry puts '| ' before the next label, Dois. The
    // hidden Oculto takes no place and keeps its text.
    form->ajustarLabels(lista);
    const struct {
        int indice;
        int x;
        const char* texto;
    } esperado[] = {
        {1, 66, "Um"}, {3, 112, "| Dois"}, {5, 158, "Tres"}, {6, 204, "Qua|tro"}, {7, 250, "Cinco"}};
    for (const auto& e : esperado) {
        auto* l = static_cast<QLabel*>(lista[e.indice]);
        EXPECT_EQ(l->x(), e.x) << e.texto;
        EXPECT_EQ(l->text(), QString::fromUtf8(e.texto));
    }
    EXPECT_EQ(static_cast<QLabel*>(lista[4])->text(), QStringLiteral("Oculto"));
}

TEST_F(Disposicao, DescAcresLeftNosDoisSentidos)
{
    auto faz = [this](QList<int> lefts) {
        QList<QWidget*> lista;
        for (int left : lefts) {
            auto* w = cria<QLineEdit>(QStringLiteral("edt"), nullptr, left, 10);
            w->resize(30, 20);
            lista << w;
        }
        return lista;
    };
    // Anchor to the right: the chain is laid right to left from it.
    auto direita = faz({300, 10, 50});
    // With the anchor at 300, widths of 30 and a gap of 6: 300 − 30 − 6 = 264, then 264 − 36 =
    // 228.
    form->descAcresLeft(direita);
    EXPECT_EQ(direita[1]->x(), 264);
    EXPECT_EQ(direita[2]->x(), 228);
    // Anchor to the left: the chain starts at the anchor and keeps its own spacing.
    auto esquerda = faz({100, 150, 200, 260});
    // The chain shifts left by 150 − 100 = 50, so 150, 200, 260 become 100, 150, 210.
    form->descAcresLeft(esquerda);
    EXPECT_EQ(esquerda[1]->x(), 100);
    EXPECT_EQ(esquerda[2]->x(), 150);
    EXPECT_EQ(esquerda[3]->x(), 210);
}

TEST_F(Disposicao, AcessarPulaEntradasNulas)
{
    auto* a = cria<QLineEdit>(QStringLiteral("edtA"));
    auto* b = cria<QLineEdit>(QStringLiteral("edtB"));
    // Each static helper skips null entries and applies its setting to the rest.
    TFormPadrao::AcessarLeft({a, nullptr, b}, 77);
    TFormPadrao::AcessarEnabled({a, nullptr}, false);
    TFormPadrao::AcessarVisible({nullptr, b}, false);
    EXPECT_EQ(a->x(), 77);
    EXPECT_EQ(b->x(), 77);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(b->isHidden());
}

TEST_F(Disposicao, ProCodeRealcaOFocadoERestauraOAnterior)
{
    auto* a = cria<QLineEdit>(QStringLiteral("edtA"));
    auto* b = cria<QComboBox>(QStringLiteral("boxB"));
    mostra();
    a->setFocus();
    // ProCode paints the focused widget's Base colour yellow.
    form->ProCode();
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(Qt::yellow));
    b->setFocus();
    form->ProCode();
    EXPECT_EQ(b->palette().color(QPalette::Base), QColor(Qt::yellow));
    // Once another widget is highlighted, the previous one gets back the application's Base
    // colour.
    EXPECT_EQ(a->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(form->ultimoRealcado(), b);
}

} // namespace
} // namespace pdv
