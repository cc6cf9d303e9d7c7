// Structure versions compare by their first number, then as texts; the rights fix-up reads two
// numbers out of one.

#include "core/Excecoes.h"
#include "schema/atualizacao/Versoes.h"

#include <gtest/gtest.h>

namespace pdv {
namespace {

// "antes" is strictly before and "ateh" is before or equal. First numbers compare numerically, so
// 10.0 comes after 9.6. Equal first numbers compare as texts, so 9.10 comes before 9.6 ("1" before
// "6") and "9" comes before "9.6". "A.1" is neither before nor at 9.6.
TEST(Versoes, Comparacao)
{
    const struct {
        const char* versao;
        const char* limite;
        bool antes;
        bool ateh;
    } casos[] = {
        {"3.09", "9.6", true, true},
        {"9.6", "3.09", false, false},
        {"2.03.10", "3.09", true, true},
        {"10.0", "9.6", false, false},
        {"9.6", "10.0", true, true},
        {"10.0", "3.09", false, false},
        {"10.0", "9.2.1", false, false},
        {"9.10", "9.6", true, true},
        {"9.6", "9.10", false, false},
        {"10.0", "10.0", false, true},
        {"9", "9.6", true, true},
        {"A.1", "9.6", false, false},
        {"9.6", "9.6", false, true},
        {"0.00.00", "2.03.10", true, true},
        {"2.03.10", "2.03.10", false, true},
        {"8.1.1", "8.1.1", false, true},
        {"8.2", "8.1.1", false, false},
    };
    for (const auto& c : casos) {
        const QString v = QString::fromLatin1(c.versao), l = QString::fromLatin1(c.limite);
        EXPECT_EQ(VersaoAntes(v, l), c.antes) << c.versao << " < " << c.limite;
        EXPECT_EQ(VersaoAteh(v, l), c.ateh) << c.versao << " <= " << c.limite;
    }
}

// Results are fixed case by case, e.g. 3.07 and 7.1.1 need the fix while 3.09, 7.9.1 and 8.01 do
// not.
TEST(Versoes, CorrecaoDeDireitos)
{
    const struct {
        const char* versao;
        bool corrige;
    } casos[] = {
        {"0.00.00", true}, {"3.07", true},  {"7.07", true},   {"3.09", false},
        {"7.10", false},   {"8.01", false}, {"9.6", false},   {"2.03.10", true},
        {"8.1.1", false},  {"7.1.1", true}, {"7.9.1", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PrecisaCorrigirDireitos(QString::fromLatin1(c.versao)), c.corrige) << c.versao;
    // A version without a second number, with letters, or empty throws ErroConversao.
    for (const char* invalida : {"9", "A.01", "3.xx", ""})
        EXPECT_THROW(PrecisaCorrigirDireitos(QString::fromLatin1(invalida)), ErroConversao) << invalida;
}

} // namespace
} // namespace pdv
