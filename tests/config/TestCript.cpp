#include "config/Cript.h"

#include <gtest/gtest.h>

#include <QSet>

namespace pdv {
namespace {

const QString Imprimiveis = [] {
    QString s;
    for (char16_t c = 32; c < 127; ++c) s.append(QChar(c));
    return s + QStringLiteral("áéíóúçÃõ€\t");
}();

TEST(Cript, AlfabetosSaoPermutacaoUmDoOutro)
{
    const QString plano = QString::fromUtf16(AlfabetoPlano);
    const QString subst = QString::fromUtf16(AlfabetoSubstituicao);
    ASSERT_EQ(plano.size(), TamanhoAlfabeto);
    ASSERT_EQ(subst.size(), TamanhoAlfabeto);
    EXPECT_EQ(QSet<QChar>(plano.begin(), plano.end()).size(), TamanhoAlfabeto);
    EXPECT_EQ(QSet<QChar>(plano.begin(), plano.end()), QSet<QChar>(subst.begin(), subst.end()));
    EXPECT_TRUE(
        plano.startsWith(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")));
    for (QChar proibido : QStringLiteral("=[]; \"'"))
        EXPECT_FALSE(plano.contains(proibido)) << int(proibido.unicode());
}

TEST(Cript, IdaEVoltaComQualquerRotacao)
{
    for (int rotacao : {0, 1, 2, 45, 86, 87, 1000, -5}) {
        const QString ida = Cript(Imprimiveis, 1, rotacao);
        EXPECT_EQ(ida.size(), Imprimiveis.size());
        EXPECT_EQ(Cript(ida, 0, rotacao), Imprimiveis) << rotacao;
        EXPECT_EQ(Cript(Cript(Imprimiveis, 0, rotacao), 1, rotacao), Imprimiveis) << rotacao;
    }
}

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
    EXPECT_EQ(Cript(u"a", 1, 2), QString(QChar(AlfabetoSubstituicao[1])));
    EXPECT_EQ(Cript(u"~", 1, 2), QString(QChar(AlfabetoSubstituicao[0])));
    EXPECT_EQ(Cript(QString(QChar(AlfabetoSubstituicao[0])), 0, 0), QStringLiteral("a"));
    // Blanks, accents and anything outside the 86 characters pass unchanged.
    EXPECT_EQ(Cript(u" ção=;[]", 1, 0).mid(1, 1), QStringLiteral("ç"));
    EXPECT_EQ(Cript(u" =;[]", 1, 0), QStringLiteral(" =;[]"));
    EXPECT_EQ(Cript(u"", 1, 0), QString());
    // No letter of the plain alphabet stays itself, so scrambled text is unreadable.
    const QString plano = QString::fromUtf16(AlfabetoPlano);
    const QString ida = Cript(plano, 1, 0);
    for (qsizetype i = 0; i < plano.size(); ++i) EXPECT_NE(ida.at(i), plano.at(i));
}

// Every stored config.ini, offlib.ini, rights text and control file was scrambled with today's
// alphabets: these pairs were worked out by hand from them, so a changed character fails here
// even though a round trip through the same function would still pass.
TEST(Cript, TextosGravadosContinuamLegiveis)
{
    const struct {
        const char16_t* entrada;
        int direcao;
        int rotacao;
        const char16_t* saida;
    } casos[] = {
        {u"DATABASE", 0, 0, u"o-Y-#-5x"}, // a CONFIG key as stored
        {u"IDESTABELECIMENTO", 0, 0, u"Lox5Y-#xWx|L1x$Y?"},
        {u"Provider=SQLite", 0, 0, u",X2l9hmX=5*W9Tm"},
        {u"DATABASE", 1, 0, u"3hth?huY"},
        {u"Provider=SQLite;Data Source=/srv/pdv/base.db", 1, 0,
         u"-kDjc#2k=usIc~2;3{~{ uDJky2=$<kj$n#j$m{<2R#m"},
        {u"0000=0000;SENHA=123456;", 1, 0, u"::::=::::;uY8@h=Mo.pS7;"}, // a rights text
        {u"Zz09~!", 1, 0, u"Wf:i6*"},
        {u"SENHA", 1, 2, u"tG_a?"}, // an offlib.ini value
        {u"Bematech", 1, 2, u"H19mJ1#c"},
        {u"USERINATIVO", 0, 2, u"64w-K#,XK|>"},
        {u"1234,5", 1, 35, u"my#2~1"}, // the control file of an "AB..." CNPJ
        {u"NSERIE", 1, 35, u"RONlXN"},
        {u"ecf_uso", 0, 3, u"kgxMQO0"},
        {u"Ação 7", 1, 86, u"fçã9 7"},
    };
    for (const auto& c : casos) {
        const QString entrada = QString::fromUtf16(c.entrada);
        const QString saida = QString::fromUtf16(c.saida);
        EXPECT_EQ(Cript(entrada, c.direcao, c.rotacao), saida) << qPrintable(entrada) << ' ' << c.rotacao;
        EXPECT_EQ(Cript(saida, 1 - c.direcao, c.rotacao), entrada) << qPrintable(saida) << ' ' << c.rotacao;
    }
}

} // namespace
} // namespace pdv
