/*
 * Tests TEditDate: completion of partial dates on leaving, typing over the "dd/MM/yyyy" mask, the
 * auto-complete options on entry and exit, and the reset of the global short-date format. The
 * fixture pins today to 15/03/2026, so blank or zero parts resolve to fixed values.
 */
#include "core/Formatos.h"
#include "forms/controles/EditDate.h"
#include "forms/controles/JanelaTeste.h"

namespace pdv {
namespace {

class CaixaData : public teste::JanelaTeste<TEditDate> {
protected:
    // Today is pinned before the base SetUp, because the window's activation there may already
    // enter and leave the box.
    void SetUp() override
    {
        TEditDate::DefineHoje([] { return QDate(2026, 3, 15); });
        JanelaTeste::SetUp();
    }
    void TearDown() override
    {
        JanelaTeste::TearDown();
        // Cleared only after the window is gone, so no later exit handling sees a missing or stale
        // date source.
        TEditDate::DefineHoje(nullptr);
    }
};

// A day past the month's end is cut to the last day: 2024 gives 29/02, while 2023 and 2100 give
// 28/02. Two-digit years fall in 1976 to 2075. Four-digit years below 1900 become 1900; years
// above 2100 become 2070. Day 00, a blank day or month 13 fail with an "Atenção" error and keep
// focus.
TEST_F(CaixaData, SaidaCompletaEAjustaAData)
{
    const struct {
        const char* texto;
        const char* resultado;
        bool valida;
    } casos[] = {
        {"31/02/2023", "28/02/2023", true},
        {"30/02/2024", "29/02/2024", true},
        {"29/02/2100", "28/02/2100", true},
        {"31/04/    ", "30/04/2026", true}, // blank year: the current one, then the month's end
        {"15/06/    ", "15/06/2026", true},
        {"10/00/2024", "10/03/2024", true}, // month 00: the current month
        {"10/  /    ", "10/03/2026", true},
        {"05/07/24  ", "05/07/2024", true},
        {"05/07/ 7  ", "05/07/2007", true},
        {"05/07/76  ", "05/07/1976", true}, // fifty years back is the window's start
        {"05/07/75  ", "05/07/2075", true},
        {"05/07/2500", "05/07/2070", true},
        {"05/07/1850", "05/07/1900", true},
        {"05/07/2101", "05/07/2070", true},
        {"05/07/2100", "05/07/2100", true},
        {" 5/07/2024", "05/07/2024", true},
        {"5 /07/2024", "05/07/2024", true},
        {"00/07/2024", "00/07/2024", false},
        {"  /07/2024", "  /07/2024", false},
        {"10/13/2024", "10/13/2024", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        desk.limpa();
        saidas = 0;
        entra();
        controle->setText(QString::fromLatin1(c.texto));
        // Confirms that setText stored the text as given, so any later change comes from leaving.
        ASSERT_EQ(controle->text(), QString::fromLatin1(c.texto));
        sai();
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.resultado));
        EXPECT_EQ(saidas, 1); // the exit event runs after a failure too
        EXPECT_EQ(focoNoControle(), !c.valida);
        if (c.valida) {
            EXPECT_TRUE(desk.registros.empty());
        } else {
            ASSERT_EQ(desk.registros.size(), 1u);
            EXPECT_EQ(desk.registros[0].texto, QStringLiteral("Data inválida."));
            EXPECT_EQ(desk.registros[0].titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(desk.registros[0].icone, DesktopService::Icone::Erro);
        }
    }
    EXPECT_EQ(entradas, 0); // the date box raises no enter event
}

// Four digits typed from position 0 skip both slashes. On leaving, the blank year becomes 2026.
TEST_F(CaixaData, DigitacaoPreencheAsPosicoesEPulaAsBarras)
{
    entra();
    controle->setCursorPosition(0);
    QTest::keyClicks(controle, QStringLiteral("0102"));
    EXPECT_EQ(controle->text(), QStringLiteral("01/02/    "));
    sai();
    EXPECT_EQ(controle->text(), QStringLiteral("01/02/2026"));
}

// Leaving puts the global short-date pattern back to "dd/MM/yyyy", whatever it held before.
TEST_F(CaixaData, SaidaRestauraOFormatoDeDataCurta)
{
    Formatos.dataCurta = QStringLiteral("MM-dd-yy");
    entra();
    controle->setText(QStringLiteral("01/02/2024"));
    sai();
    EXPECT_EQ(Formatos.dataCurta, QStringLiteral("dd/MM/yyyy"));
}

// AutoCompletarEnter fills today's date on entry. AutoCompletarExit leaves the box blank on entry
// and completes it on leaving. With both off, an empty mask stays empty without a message. The
// whole text is selected on entry in every case.
TEST_F(CaixaData, CompletarNaEntradaENaSaida)
{
    const struct {
        bool naEntrada;
        bool naSaida;
        const char* aoEntrar;
        const char* aoSair;
    } casos[] = {
        {false, false, "  /  /    ", "  /  /    "},
        {true, false, "15/03/2026", "15/03/2026"},
        {false, true, "  /  /    ", "15/03/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aoSair);
        controle->clear();
        controle->setAutoCompletarEnter(c.naEntrada);
        controle->setAutoCompletarExit(c.naSaida);
        entra();
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.aoEntrar));
        EXPECT_EQ(controle->selectionStart(), 0);
        EXPECT_EQ(controle->selectionLength(), controle->text().size()); // all selected
        sai();
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.aoSair));
    }
    EXPECT_TRUE(desk.registros.empty());
}

// Completion on entry applies only to an empty box; a partly typed date stays as typed.
TEST_F(CaixaData, EntradaNaoCompletaUmaDataJaDigitada)
{
    controle->setAutoCompletarEnter(true);
    controle->setText(QStringLiteral("01/  /    "));
    entra();
    EXPECT_EQ(controle->text(), QStringLiteral("01/  /    "));
}

} // namespace
} // namespace pdv
