/*
 * Tests Cript, which swaps characters between two alphabets of TamanhoAlfabeto characters, taking
 * a direction argument (1 goes plain to substitution, 0 goes back) and a rotation. The sample text
 * is Imprimiveis. Scrambling it and then restoring it must give it back unchanged for any
 * rotation, in either order. Rotations outside the accepted range behave as 0. Characters outside
 * the plain alphabet pass through unchanged. The alphabet test requires both tables to hold the
 * same characters with no repeats.
 */
#include "startup/Cript.h"

#include <gtest/gtest.h>

#include <QSet>

namespace pdv {
namespace {

// Built once by a lambda: the 95 ASCII characters from space (32) through '~' (126), then a few
// non-ASCII characters and a tab, so the round trips also cover characters the alphabet may not
// hold.
const QString Imprimiveis = [] {
    QString s;
    for (char16_t c = 32; c < 127; ++c) s.append(QChar(c));
    return s + QStringLiteral("áéíóúçÃõ€\t");
}();

// If the substitution alphabet were not a permutation of the plain one, some scrambled character
// would have no way back. The plain alphabet must open with letters and digits in order and must
// contain none of the listed characters.
TEST(Cript, AlfabetosSaoPermutacaoUmDoOutro)
{
    const QString plano = QString::fromUtf16(AlfabetoPlano);
    const QString subst = QString::fromUtf16(AlfabetoSubstituicao);
    ASSERT_EQ(plano.size(), TamanhoAlfabeto);
    ASSERT_EQ(subst.size(), TamanhoAlfabeto);
    // A set as large as the string proves that no character repeats.
    EXPECT_EQ(QSet<QChar>(plano.begin(), plano.end()).size(), TamanhoAlfabeto);
    EXPECT_EQ(QSet<QChar>(plano.begin(), plano.end()), QSet<QChar>(subst.begin(), subst.end()));
    EXPECT_TRUE(
        plano.startsWith(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")));
    for (QChar proibido : QStringLiteral("=[]; \"'"))
        EXPECT_FALSE(plano.contains(proibido)) << int(proibido.unicode());
}

// The list covers the edges 0, 1, 2, 86 and 87, as well as 1000 and -5 outside the range. Running
// direction 1 then 0, and 0 then 1, shows the two directions are inverses of each other.
TEST(Cript, IdaEVoltaComQualquerRotacao)
{
    for (int rotacao : {0, 1, 2, 45, 86, 87, 1000, -5}) {
        const QString ida = Cript(Imprimiveis, 1, rotacao);
        EXPECT_EQ(ida.size(), Imprimiveis.size());
        EXPECT_EQ(Cript(ida, 0, rotacao), Imprimiveis) << rotacao;
        EXPECT_EQ(Cript(Cript(Imprimiveis, 0, rotacao), 1, rotacao), Imprimiveis) << rotacao;
    }
}

// Rotations 87, 200 and -1 scramble exactly as 0 does, and 1 gives the same result too. Rotation 2
// is the first that shifts the alphabet.
TEST(Cript, RotacaoForaDoIntervaloEquivaleAZero)
{
    for (int rotacao : {87, 200, -1})
        EXPECT_EQ(Cript(Imprimiveis, 1, rotacao), Cript(Imprimiveis, 1, 0)) << rotacao;
    EXPECT_EQ(Cript(Imprimiveis, 1, 1), Cript(Imprimiveis, 1, 0)); // starts at the first character
    EXPECT_NE(Cript(Imprimiveis, 1, 2), Cript(Imprimiveis, 1, 0));
}

TEST(Cript, MapeamentoDeCaracteres)
{
    // Direction 1 takes plain position i to substitution position i of the rotated alphabet.
    EXPECT_EQ(Cript(u"a", 1, 0), QString(QChar(AlfabetoSubstituicao[0])));
    // Rotation 2 moves 'a' one place along the substitution alphabet and wraps '~' onto its first
    // character.
    EXPECT_EQ(Cript(u"a", 1, 2), QString(QChar(AlfabetoSubstituicao[1])));
    EXPECT_EQ(Cript(u"~", 1, 2), QString(QChar(AlfabetoSubstituicao[0])));
    EXPECT_EQ(Cript(QString(QChar(AlfabetoSubstituicao[0])), 0, 0), QStringLiteral("a"));
    // Blanks, accents and anything outside the 86 characters pass unchanged.
    EXPECT_EQ(Cript(u" ção=;[]", 1, 0).mid(1, 1), QStringLiteral("ç"));
    // None of these characters is in the plain alphabet, as the test above requires, so the whole
    // string comes back as it went in.
    EXPECT_EQ(Cript(u" =;[]", 1, 0), QStringLiteral(" =;[]"));
    EXPECT_EQ(Cript(u"", 1, 0), QString());
    // No letter of the plain alphabet stays itself, so scrambled text is unreadable.
    const QString plano = QString::fromUtf16(AlfabetoPlano);
    // With rotation 0, every position is checked one by one.
    const QString ida = Cript(plano, 1, 0);
    for (qsizetype i = 0; i < plano.size(); ++i) EXPECT_NE(ida.at(i), plano.at(i));
}

} // namespace
} // namespace pdv
