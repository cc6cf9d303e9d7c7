/*
 * Tests TAlignEdit in the shared fixture window: how its Numeric, Formatar and alignment
 * properties pull one another along, how Numeric filters keys, what entering selects, and how
 * Formatar pads with zeros once the exit event has run. Exit tests set the text while the control
 * has focus, then move focus to the next box.
 */
#include "config/Globais.h"
#include "forms/controles/AlignEdit.h"
#include "forms/controles/JanelaTeste.h"

namespace pdv {
namespace {

using CaixaAlinhada = teste::JanelaTeste<TAlignEdit>;

// Numeric true aligns right and false aligns left; Formatar true also turns Numeric on, and
// Numeric false turns Formatar off. Only an actual change of Numeric moves the alignment, so a
// centre alignment survives setting Numeric to the value it already has.
TEST_F(CaixaAlinhada, PropriedadesSeArrastamUmasAsOutras)
{
    enum Passo { NumericSim, NumericNao, FormatarSim, FormatarNao, Centro };
    const struct {
        std::vector<Passo> passos;
        Qt::Alignment alinhamento;
        bool numeric;
        bool formatar;
    } casos[] = {
        {{}, Qt::AlignLeft, false, false},
        {{NumericSim}, Qt::AlignRight, true, false},
        {{NumericSim, NumericNao}, Qt::AlignLeft, false, false},
        {{FormatarSim}, Qt::AlignRight, true, true},
        {{FormatarSim, FormatarNao}, Qt::AlignRight, true, false},
        {{FormatarSim, NumericNao}, Qt::AlignLeft, false, false},
        {{Centro, NumericNao}, Qt::AlignHCenter, false, false}, // same value: nothing changes
        {{NumericSim, Centro, NumericSim}, Qt::AlignHCenter, true, false},
    };
    // Each row builds its own TAlignEdit outside the window, so no row inherits another's
    // settings.
    for (const auto& c : casos) {
        TAlignEdit e;
        for (Passo p : c.passos) {
            switch (p) {
            case NumericSim:
                e.setNumeric(true);
                break;
            case NumericNao:
                e.setNumeric(false);
                break;
            case FormatarSim:
                e.setFormatar(true);
                break;
            case FormatarNao:
                e.setFormatar(false);
                break;
            case Centro:
                e.setAlignment(Qt::AlignHCenter);
                break;
            }
        }
        // The stored property and the line edit's own alignment must agree.
        EXPECT_EQ(e.Alignment(), c.alinhamento);
        EXPECT_EQ(e.alignment() & Qt::AlignHorizontal_Mask, c.alinhamento); // what Qt draws
        EXPECT_EQ(e.Numeric(), c.numeric);
        EXPECT_EQ(e.Formatar(), c.formatar);
    }
}

// "a" and "-" are swallowed yet still reach the key event as null characters. Backspace arrives as
// character 8 and removes the "2", leaving "1".
TEST_F(CaixaAlinhada, NumericTrocaOutrosCaracteresPorNulo)
{
    controle->setNumeric(true);
    entra();
    QTest::keyClicks(controle, QStringLiteral("1a2-"));
    QTest::keyClick(controle, Qt::Key_Backspace);
    EXPECT_EQ(controle->text(), QStringLiteral("1"));
    const QChar nulo;
    EXPECT_EQ(teclas, QStringLiteral("1") + nulo + u'2' + nulo + QChar(8));
}

TEST_F(CaixaAlinhada, SemNumericAceitaTudo)
{
    entra();
    QTest::keyClicks(controle, QStringLiteral("a-1"));
    EXPECT_EQ(controle->text(), QStringLiteral("a-1"));
}

TEST_F(CaixaAlinhada, EntradaLevantaOEventoESelecionaTudo)
{
    controle->setText(QStringLiteral("abc"));
    entra();
    EXPECT_EQ(entradas, 1);
    EXPECT_EQ(controle->selectedText(), QStringLiteral("abc"));
}

// " 42" is trimmed and padded to "000042"; "-5" keeps its sign in front, giving "-005"; empty or
// blank text stays as it is; a limit of 32767 leaves "42" unpadded. No row may record a message.
TEST_F(CaixaAlinhada, FormatarCompletaComZerosDepoisDoEventoDeSaida)
{
    const struct {
        const char* texto;
        int limite;
        const char* depois;
    } casos[] = {
        {"42", 6, "000042"}, {" 42", 6, "000042"}, {"123456", 6, "123456"}, {"-5", 4, "-005"},
        {"", 6, ""},         {"   ", 6, "   "},    {"42", 32767, "42"}, // Qt's default limit means none
    };
    controle->setFormatar(true);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        controle->setMaxLength(c.limite);
        entra();
        controle->setText(QString::fromLatin1(c.texto));
        sai();
        EXPECT_EQ(textoNaSaida, QString::fromLatin1(c.texto)); // the handler saw the typed text
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.depois));
    }
    EXPECT_TRUE(desk.registros.empty());
}

// A non-integer text stays unchanged, the exit event still runs once, and exactly one message
// titled TituloAplicacao is recorded.
TEST_F(CaixaAlinhada, FormatarComTextoQueNaoEhInteiroDaErroDeConversao)
{
    controle->setFormatar(true);
    controle->setMaxLength(6);
    entra();
    controle->setText(QStringLiteral("4x"));
    sai();
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(controle->text(), QStringLiteral("4x"));
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].titulo, TituloAplicacao);
}

} // namespace
} // namespace pdv
