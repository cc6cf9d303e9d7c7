/*
 * Tests the CNPJ, CPF and combined CPF/CNPJ boxes: check-digit validation on leaving, how typing
 * fills masked positions and upper-cases letters, and the width each box asks for. An invalid
 * number records one "Informação" message and keeps focus in the box; a valid or empty number
 * records nothing and lets focus move on. The combined box also picks its mask by length on
 * leaving.
 */
#include "forms/controles/EditCGC.h"
#include "forms/controles/EditCPF.h"
#include "forms/controles/EditCPFCGC.h"
#include "forms/controles/JanelaTeste.h"

#include <QStyle>

namespace pdv {
namespace {

using Icone = DesktopService::Icone;

// An empty caixa string means the exit must record no message and focus must move on.
struct CasoDocumento {
    const char* texto; // set as the box's text, blanks included
    const char* caixa; // the box shown on leaving, "" for none
};

using CaixaCnpj = teste::JanelaTeste<TEditCGC>;

// The text is never rewritten and the exit event runs once, whether or not the digits pass. The
// all-blank mask passes as an empty box.
TEST_F(CaixaCnpj, SaidaConfereDigitosEAindaLevantaOEventoDeSaida)
{
    const CasoDocumento casos[] = {
        {"  .   .   /    -  ", ""},
        {"11.222.333/0001-81", ""},
        {"12.ABC.345/01DE-35", ""}, // the Receita Federal's example of an alphanumeric CNPJ
        {"12.ABC.345/01DE-36", "CNPJ inválido."},
        {"11.222.333/ 001-81", ""}, // a blank counts as 0
        {"11.222.333/0001-82", "CNPJ inválido."},
        {"11.222.333/0001-  ", "CNPJ inválido."}, // blank check digits never match
        {"00.000.000/0000-00", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The fixture clears desk and the counters only in SetUp, so every row clears them again.
        desk.limpa();
        saidas = 0;
        entra();
        controle->setText(QString::fromUtf8(c.texto));
        sai();
        EXPECT_EQ(controle->text(), QString::fromUtf8(c.texto)); // never changed
        EXPECT_EQ(saidas, 1);
        const bool invalido = *c.caixa != '\0';
        EXPECT_EQ(focoNoControle(), invalido);
        if (invalido) {
            ASSERT_EQ(desk.registros.size(), 1u);
            EXPECT_EQ(desk.registros[0].texto, QString::fromUtf8(c.caixa));
            EXPECT_EQ(desk.registros[0].titulo, QStringLiteral("Informação"));
        } else {
            EXPECT_TRUE(desk.registros.empty());
        }
    }
}

// A fresh box already holds the mask's literals and blanks, yet counts as Vazio. Typing from
// position 0 jumps over the dots. "11222*333" fills eight places; the "*" is refused.
TEST_F(CaixaCnpj, TextoVazioTemOsLiteraisEBrancosEDigitacaoPulaOsLiterais)
{
    EXPECT_EQ(controle->text(), QStringLiteral("  .   .   /    -  "));
    EXPECT_TRUE(controle->Vazio());
    entra();
    controle->setCursorPosition(0);
    QTest::keyClicks(controle, QStringLiteral("11222*333"));
    EXPECT_EQ(controle->text(), QStringLiteral("11.222.333/    -  "));
    EXPECT_EQ(controle->property("text").toString(), controle->text());
}

using CaixaCpf = teste::JanelaTeste<TEditCPF>;

// The same pattern as the CNPJ table, read through textosDasCaixas, which must hold exactly the
// expected message or nothing.
TEST_F(CaixaCpf, SaidaConfereDigitos)
{
    const CasoDocumento casos[] = {
        {"   .   .   -  ", ""},
        {"111.444.777-35", ""},
        {"000.000.000-00", ""}, // equal digits are not refused for that
        {"111.444.777-36", "CPF inválido."},
        {"111.444.777-  ", "CPF inválido."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        desk.limpa();
        saidas = 0;
        entra();
        controle->setText(QString::fromUtf8(c.texto));
        sai();
        EXPECT_EQ(saidas, 1);
        EXPECT_EQ(desk.textosDasCaixas(), *c.caixa ? QStringList{QString::fromUtf8(c.caixa)} : QStringList{});
        EXPECT_EQ(focoNoControle(), *c.caixa != '\0');
    }
}

using CaixaCpfCnpj = teste::JanelaTeste<TEditCPFCGC>;

// Typed digits and letters are kept raw, then formatted on leaving by length: 11 characters take
// the CPF mask and 14 the CNPJ mask, with letters upper-cased. "1114447773A" is shaped as a CPF
// and then fails its check. Lengths such as 12 or 4 keep the raw text, show the size message, keep
// focus and raise no exit event. An empty box raises none either.
TEST_F(CaixaCpfCnpj, SaidaPeloTamanho)
{
    const struct {
        const char* digitado;
        const char* texto;
        const char* caixa;
        int saidas;
    } casos[] = {
        {"", "", "", 0},
        {"11144477735", "111.444.777-35", "", 1},
        {"11222333000181", "11.222.333/0001-81", "", 1},
        {"11144477736", "111.444.777-36", "CPF inválido.", 1},
        {"11222333000180", "11.222.333/0001-80", "CNPJ inválido.", 1},
        {"12abc34501de35", "12.ABC.345/01DE-35", "", 1},
        {"12abc34501de53", "12.ABC.345/01DE-53", "CNPJ inválido.", 1},
        {"1114447773A", "111.444.777-3A", "CPF inválido.", 1},
        {"111444777351", "111444777351", "Tamanho inválido para CPF/CGC.", 0},
        {"1234", "1234", "Tamanho inválido para CPF/CGC.", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        desk.limpa();
        saidas = 0;
        // Clearing makes each row type into an empty box instead of appending to the previous
        // row's text.
        controle->clear();
        entra();
        QTest::keyClicks(controle, QString::fromLatin1(c.digitado));
        sai();
        EXPECT_EQ(controle->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(saidas, c.saidas);
        EXPECT_EQ(desk.textosDasCaixas(), *c.caixa ? QStringList{QString::fromUtf8(c.caixa)} : QStringList{});
        for (const auto& r : desk.registros) EXPECT_EQ(r.titulo, QStringLiteral("Informação"));
        EXPECT_EQ(focoNoControle(), *c.caixa != '\0');
    }
}

// Existing dots, dash and surrounding blanks are dropped before the length is measured, so this
// text counts as 11 digits and is rewritten in the CPF mask.
TEST_F(CaixaCpfCnpj, SaidaIgnoraPontuacaoJaPresente)
{
    entra();
    controle->setText(QStringLiteral(" 111.444.777-35 "));
    sai();
    EXPECT_EQ(controle->text(), QStringLiteral("111.444.777-35"));
    EXPECT_TRUE(desk.registros.empty());
}

// From "12a.3-4 ", the ".", "-" and blank are refused and "a" becomes "A". Backspace removes the
// "4", and Return leaves the text as it is.
TEST_F(CaixaCpfCnpj, DigitacaoAceitaDigitosLetrasRetrocessoEEnter)
{
    entra();
    QTest::keyClicks(controle, QStringLiteral("12a.3-4 "));
    QTest::keyClick(controle, Qt::Key_Backspace);
    QTest::keyClick(controle, Qt::Key_Return);
    EXPECT_EQ(controle->text(), QStringLiteral("12A3"));
    // Letters go in upper case; refused characters never reach the key event.
    EXPECT_EQ(teclas, QStringLiteral("12A34") + QChar(8) + QChar(13));
}

// Letters typed into the CNPJ mask are upper-cased and the result passes on leaving. From position
// 16, the first check-digit place, "ab" is refused and only "35" lands.
TEST_F(CaixaCnpj, LetrasDigitadasEmMaiusculas)
{
    entra();
    controle->setCursorPosition(0);
    QTest::keyClicks(controle, QStringLiteral("12abc34501de35"));
    EXPECT_EQ(controle->text(), QStringLiteral("12.ABC.345/01DE-35"));
    sai();
    EXPECT_TRUE(desk.registros.empty());
    // The check digits stay digits.
    controle->setText(QStringLiteral("12.ABC.345/01DE-  "));
    controle->setCursorPosition(16);
    QTest::keyClicks(controle, QStringLiteral("ab35"));
    EXPECT_EQ(controle->text(), QStringLiteral("12.ABC.345/01DE-35"));
}

// A CNPJ box shows whatever CNPJ it can hold, letters and all, in the font it is drawn with.
template <typename Caixa> void MostraQualquerCnpj()
{
    Caixa caixa;
    // The hint must cover the string's advance, 4 more pixels and the frame on both sides. The
    // three strings put digits, and then letters, in every non-literal place.
    const int moldura = caixa.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &caixa);
    for (const char* cnpj : {"00.000.000/0000-00", "12.ABC.345/01DE-35", "WM.WMW.MWM/WMWM-00"}) {
        const int texto = caixa.fontMetrics().horizontalAdvance(QString::fromLatin1(cnpj));
        EXPECT_GE(caixa.sizeHint().width(), texto + 4 + 2 * moldura) << cnpj;
    }
}

// Each box is built alone, without the fixture window.
TEST(CaixasDeCnpj, MostramQualquerCnpjInteiro)
{
    MostraQualquerCnpj<TEditCGC>();
    MostraQualquerCnpj<TEditCPFCGC>();
}

// Switching the active window away and back while the box holds "12" does not count as leaving it.
// There is no exit event and no size message, and the enter count stays 1.
TEST_F(CaixaCpfCnpj, TrocaDeJanelaNaoEhSaida)
{
    entra();
    QTest::keyClicks(controle, QStringLiteral("12"));
    QWidget outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    QApplication::setActiveWindow(janela.get());
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(entradas, 1);
    EXPECT_TRUE(desk.registros.empty());
}

} // namespace
} // namespace pdv
