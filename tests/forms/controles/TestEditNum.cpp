/*
 * Tests TEditNum, which shows a plain text while focused and a grouped, formatted text otherwise.
 * While focused it takes keys like a cash register: integer digits are inserted before the comma,
 * decimal digits overwrite, and removed places fill with zeros. The first key after entering
 * decides whether the old value is kept. Other tests cover the limits on integer size and text
 * length, read-only mode, the key event, rounding, and conversion errors.
 */
#include "config/Globais.h"
#include "forms/controles/EditNum.h"
#include "forms/controles/JanelaTeste.h"

namespace pdv {
namespace {

using CaixaNumero = teste::JanelaTeste<TEditNum>;

// Keys: B Backspace, D Delete, H Home, E End, L Left, R Right; any other character is typed.
void digita(QWidget* w, const char* teclas)
{
    // Upper-case B, D, H, E, L and R are commands here, so letters meant as typed text must be
    // lower case.
    for (const char* p = teclas; *p; ++p) {
        switch (*p) {
        case 'B':
            QTest::keyClick(w, Qt::Key_Backspace);
            break;
        case 'D':
            QTest::keyClick(w, Qt::Key_Delete);
            break;
        case 'H':
            QTest::keyClick(w, Qt::Key_Home);
            break;
        case 'E':
            QTest::keyClick(w, Qt::Key_End);
            break;
        case 'L':
            QTest::keyClick(w, Qt::Key_Left);
            break;
        case 'R':
            QTest::keyClick(w, Qt::Key_Right);
            break;
        default:
            QTest::keyClick(w, *p);
        }
    }
}

// Builds table values through Currency::deDouble, so they can be compared with Valor directly.
Currency moeda(double v)
{
    return Currency::deDouble(v);
}

// In "12,59LB", Left moves the cursor from 5 to 4, and Backspace removes the "5" at 3, leaving
// "12,09". In "12H3", Home then "3" gives "312,00". In ",579", "5" and "7" fill both decimals and
// "9" at the end overwrites the last. With a value of 345.67, a digit starts afresh while ","
// keeps 345. With Negativo off, "-" is ignored; "+" drops the sign; zero never shows "-".
TEST_F(CaixaNumero, DigitacaoDeCaixaRegistradora)
{
    const struct {
        int decimais;
        bool negativo;
        double inicial;
        const char* teclas;
        const char* texto; // while editing
        double valor;
        int cursor;
    } casos[] = {
        // Integer digits are inserted, decimal digits overwrite, the end keeps the last decimal.
        {2, false, 0, "1", "1,00", 1, 1},
        {2, false, 0, "12,5", "12,50", 12.5, 4},
        {2, false, 0, "12,59", "12,59", 12.59, 5},
        {2, false, 0, "12,59B", "12,50", 12.5, 4},
        {2, false, 0, "12,59LB", "12,09", 12.09, 3}, // the removed decimal's place takes a 0
        {2, false, 0, "12,5LB", "1,50", 1.5, 1},     // on the separator: the last integer digit goes
        {2, false, 0, "12,5LLB", "1,50", 1.5, 1},
        {2, false, 0, "12,5HB", "12,50", 12.5, 0},
        {2, false, 0, "1234", "1234,00", 1234, 4},
        {2, false, 0, "12H3", "312,00", 312, 1},
        // A zero integer part.
        {2, false, 0, ",579", "0,59", 0.59, 4},
        {2, false, 0, "0,5", "0,50", 0.5, 3},
        {2, false, 0, "H7", "7,00", 7, 1},
        // What the first character after entering does to the old value.
        {2, false, 345.67, "8", "8,00", 8, 1},
        {2, false, 345.67, ",9", "345,97", 345.97, 5},
        {2, false, 345.67, "a", "0", 345.67, 0},    // refused, but the box is already 0
        {2, false, 345.67, ".", "0,00", 345.67, 2}, // "." starts anew, then acts as the separator
        // Signs.
        {2, false, 0, "12,5-", "12,50", 12.5, 4},
        {2, true, 0, "12,5-", "-12,50", -12.5, 5},
        {2, true, 0, "12,5-+", "12,50", 12.5, 4},
        {2, true, 0, "0-", "0,00", 0, 1},
        {2, true, 0, "12,5-HB", "-12,50", -12.5, 0},
        {2, true, 0, "12,5-LLLLB", "12,50", 12.5, 0},
        {2, true, 0, "12-H4", "-412,00", -412, 2}, // a digit at the start goes after the "-"
        // No decimals.
        {0, false, 0, "123", "123", 123, 3},
        {0, false, 0, "12,3", "123", 123, 3},
        {0, false, 0, "5B", "0", 0, 0},
        {0, false, 0, "123LB", "13", 13, 1},
        // Delete shows at once but keeps Valor for the exit.
        {2, false, 0, "12,5HD", "2,50", 12.5, 0},
        {2, false, 0, "12,5HRRD", "1,50", 12.5, 1},
        {2, false, 0, "12,5LD", "12,00", 12.5, 3},
        {2, true, 0, "12,5-HRD", "-12,50", -12.5, 1},
        {4, false, 0, "3,1416", "3,1416", 3.1416, 6},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        controle->setDecimais(c.decimais);
        controle->setNegativo(c.negativo);
        // Each row starts from its own value and re-enters; sai() at the end of the row makes the
        // next entra() a real focus change.
        controle->AtualizaValor(moeda(c.inicial));
        entra();
        digita(controle, c.teclas);
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(controle->Valor(), moeda(c.valor));
        EXPECT_EQ(controle->cursorPosition(), c.cursor);
        sai();
    }
}

// Entry drops the grouping and any "%" and puts the cursor at 0. Exit regroups with "." every
// three digits and restores "%" when Percentual is on. With no keys typed, the old value comes
// back unchanged.
TEST_F(CaixaNumero, EntradaESaidaTrocamOFormato)
{
    const struct {
        bool percentual;
        const char* teclas;
        const char* aoEntrar;
        const char* aoSair;
        double valor;
    } casos[] = {
        {false, "12,5", "1234,50", "12,50", 12.5},
        {true, "12,5", "1234,50", "12,50%", 12.5},
        {false, "1234567", "1234,50", "1.234.567,00", 1234567},
        {false, "", "1234,50", "1.234,50", 1234.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aoSair);
        controle->setPercentual(c.percentual);
        controle->AtualizaValor(moeda(1234.5));
        EXPECT_EQ(controle->text(), c.percentual ? QStringLiteral("1.234,50%") : QStringLiteral("1.234,50"));
        entra();
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.aoEntrar)); // plain, no "%"
        EXPECT_EQ(controle->cursorPosition(), 0);
        digita(controle, c.teclas);
        sai();
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.aoSair));
        EXPECT_EQ(controle->Valor(), moeda(c.valor));
    }
}

// Exact halves round to the even digit: 0,125 becomes 0,12 and 0,135 becomes 0,14, while 0,1251
// lies above the half and goes up. Dots, leading blanks and "%" in pasted text are ignored. An
// empty text is 0.
TEST_F(CaixaNumero, SaidaArredondaParaOParMaisProximo)
{
    const struct {
        const char* texto;
        const char* mostrado;
        double valor;
    } casos[] = {
        {"0,125", "0,12", 0.12},         {"0,135", "0,14", 0.14}, {"0,1251", "0,13", 0.13},
        {"1.234,5", "1.234,50", 1234.5}, {"  7,5%", "7,50", 7.5}, {"", "0,00", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        entra();
        controle->setText(QString::fromLatin1(c.texto)); // as pasted
        sai();
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.mostrado));
        EXPECT_EQ(controle->Valor(), moeda(c.valor));
    }
}

// MaxValor counts the characters of the integer part, minus sign included: with 3, "999" and "-99"
// pass while "1234" and "-999" do not. A refused value keeps focus, text and Valor, still raises
// the exit event once, and shows no message. A MaxValor of 0 accepts nine digits.
TEST_F(CaixaNumero, MaxValorLimitaOTamanhoDaParteInteira)
{
    const struct {
        int maxValor;
        bool negativo;
        const char* teclas;
        bool aceito;
        const char* texto;
    } casos[] = {
        {3, false, "1234", false, "1234,00"}, {3, false, "999,99", true, "999,99"},
        {3, true, "999-", false, "-999,00"}, // the minus sign counts
        {3, true, "99-", true, "-99,00"},     {0, false, "123456789", true, "123.456.789,00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.teclas);
        // A refused row leaves focus in the box. Lifting the limit first lets this focus change
        // leave cleanly before the counters are cleared.
        controle->setMaxValor(0);
        proximo->setFocus();
        desk.limpa();
        saidas = 0;
        controle->setMaxValor(c.maxValor);
        controle->setNegativo(c.negativo);
        controle->AtualizaValor(0);
        entra();
        digita(controle, c.teclas);
        const Currency digitado = controle->Valor();
        sai();
        EXPECT_EQ(focoNoControle(), !c.aceito);
        EXPECT_EQ(controle->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(controle->Valor(), digitado);
        EXPECT_EQ(saidas, 1);
        EXPECT_TRUE(desk.registros.empty()); // no message either way
    }
}

// At 14 characters, End, "5", "," and "-" change nothing. Backspace is still the first edit after
// entering, so it clears the box to "0,00".
TEST_F(CaixaNumero, ComprimentoMaximoAceitaSoRetrocesso)
{
    controle->AtualizaValor(Currency::deBruto(12345678901LL * Currency::Escala));
    entra();
    ASSERT_EQ(controle->text(), QStringLiteral("12345678901,00")); // 14 characters
    digita(controle, "E5,-");
    EXPECT_EQ(controle->text(), QStringLiteral("12345678901,00"));
    digita(controle, "B");
    EXPECT_EQ(controle->text(), QStringLiteral("0,00")); // the first character still starts anew
}

// Read-only mode leaves the text and cursor alone, and no key reaches the key event.
TEST_F(CaixaNumero, SomenteLeituraRecusaTudo)
{
    controle->AtualizaValor(12);
    controle->setReadOnly(true);
    entra();
    digita(controle, "5B,D-R");
    EXPECT_EQ(controle->text(), QStringLiteral("12,00"));
    EXPECT_EQ(controle->cursorPosition(), 0);
    EXPECT_TRUE(teclas.isEmpty());
}

// Return and Escape pass through as 13 and 27. The handled keys "1", ",", "-" and Backspace arrive
// as four nulls. The refused "a" and "x" never arrive.
TEST_F(CaixaNumero, EventoDeTeclaVeNuloNosTratadosENadaNosRecusados)
{
    controle->setNegativo(true);
    entra();
    QTest::keyClick(controle, Qt::Key_Return);
    digita(controle, "1a,x-B");
    QTest::keyClick(controle, Qt::Key_Escape);
    const QChar nulo;
    EXPECT_EQ(teclas, QString(QChar(13)) + nulo + nulo + nulo + nulo + QChar(27));
    EXPECT_EQ(entradas, 1);
}

// AtualizaValor rounds to Decimais and stores the shown value: 1234.567 becomes 1234.57. With no
// decimals, -2.5 becomes -3, unlike the exit's rounding of ties to even. Percentual keeps the "%"
// suffix.
TEST_F(CaixaNumero, AtualizaValorGuardaOValorMostrado)
{
    controle->setPercentual(true);
    controle->AtualizaValor(moeda(1234.567));
    EXPECT_EQ(controle->text(), QStringLiteral("1.234,57%"));
    EXPECT_EQ(controle->Valor(), moeda(1234.57));
    controle->setDecimais(0);
    controle->AtualizaValor(moeda(-2.5));
    EXPECT_EQ(controle->text(), QStringLiteral("-3%"));
    EXPECT_EQ(controle->Valor(), -3);
    controle->setValor(7); // only stored
    EXPECT_EQ(controle->text(), QStringLiteral("-3%"));
}

// A text that is not a number leaves Valor at 5 and records one TituloAplicacao error. Unlike
// TAlignEdit's Formatar error, no exit event runs.
TEST_F(CaixaNumero, TextoQueNaoEhNumeroDaErroDeConversaoSemEventoDeSaida)
{
    controle->AtualizaValor(5);
    entra();
    controle->setText(QStringLiteral("12abc"));
    sai();
    EXPECT_EQ(controle->Valor(), 5);
    EXPECT_EQ(saidas, 0);
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].titulo, TituloAplicacao);
    EXPECT_EQ(desk.registros[0].icone, DesktopService::Icone::Erro);
}

// A 13-digit integer part is shown in full with grouping, 20 characters, past the 14 where typing
// stops.
TEST_F(CaixaNumero, ValorLongoNaoEhCortadoPeloLimiteDeDigitacao)
{
    controle->AtualizaValor(Currency::deBruto(1234567890123LL * Currency::Escala));
    EXPECT_EQ(controle->text(), QStringLiteral("1.234.567.890.123,00"));
    EXPECT_EQ(controle->Valor(), Currency::deBruto(1234567890123LL * Currency::Escala));
}

} // namespace
} // namespace pdv
