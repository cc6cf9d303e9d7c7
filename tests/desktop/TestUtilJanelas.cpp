/*
 * Tests two window helpers: checkHora, which pads an hour:minute entry to HH:MM:00 or leaves the
 * text as typed and warns, and ComboBoxLocate, which selects the first item that starts with a
 * prefix.
 */
#include "desktop/UtilJanelas.h"
#include "support/AmbienteTeste.h"

#include <QComboBox>
#include <QLineEdit>

namespace pdv {
namespace {

using UtilJanelas = teste::AmbienteTeste;

TEST_F(UtilJanelas, CheckHoraNormalizaOuAvisa)
{
    QLineEdit edit;
    // Blank or colon-only entries stay as typed with no warning; an hour above 23, minutes above
    // 59 or non-digit parts keep the text and raise the message.
    const struct {
        const char* digitado;
        const char* resultado;
        bool mensagem;
    } casos[] = {
        {" 7:5 ", "07:05:00", false},
        {"23:59", "23:59:00", false},
        {"  :  ", "  :  ", false},
        {"0 :3 ", "00:03:00", false},
        {":", ":", false},
        {" : ", " : ", false},
        {"25:00", "25:00", true},
        {"10:61", "10:61", true},
        {"ab:10", "ab:10", true},
    };
    for (const auto& c : casos) {
        // Cleared on each pass, so the expected list holds only the messages this case raised.
        desk.limpa();
        edit.setText(QString::fromUtf8(c.digitado));
        checkHora(&edit);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.resultado)) << c.digitado;
        EXPECT_EQ(desk.textosDasCaixas(),
                  c.mensagem ? QStringList{QStringLiteral("A hora informada é inválida.")} : QStringList{})
            << c.digitado;
    }
}

TEST_F(UtilJanelas, ComboBoxLocateSelecionaOPrimeiroPrefixo)
{
    QComboBox combo;
    combo.addItems(
        {QStringLiteral("1 - Dinheiro"), QStringLiteral("2 - Cheque"), QStringLiteral("2 - Outro")});
    EXPECT_EQ(ComboBoxLocate(&combo, QStringLiteral("2")), 1);
    EXPECT_EQ(combo.currentIndex(), 1);
    // No match returns -1 and also clears the selection.
    EXPECT_EQ(ComboBoxLocate(&combo, QStringLiteral("3")), -1);
    EXPECT_EQ(combo.currentIndex(), -1);
    // An empty prefix matches the first item, so the result is 0.
    EXPECT_EQ(ComboBoxLocate(&combo, QString()), 0);
    EXPECT_EQ(ComboBoxLocate(&combo, QStringLiteral("1 - dinheiro")), -1); // case matters
}

} // namespace
} // namespace pdv
