#include "core/Currency.h"
#include "core/Excecoes.h"

#include <gtest/gtest.h>

namespace pdv {
namespace {

TEST(Currency, AritmeticaExataEArredondamentoAwayFromZero)
{
    EXPECT_EQ((Currency::deDouble(0.1) + Currency::deDouble(0.2)), Currency::deDouble(0.3));
    EXPECT_EQ(Currency::deDouble(1.00005).bruto(), 10001);
    EXPECT_EQ(Currency::deDouble(-1.00005).bruto(), -10001);
    EXPECT_EQ((Currency::deDouble(2.5) * Currency::deDouble(0.0001)).bruto(), 3); // 0.00025 -> 0.0003
    EXPECT_EQ((Currency(10) / Currency(3)).bruto(), 33333);
    EXPECT_EQ((Currency(-20) / Currency(3)).bruto(), -66667);
    EXPECT_THROW(Currency(1) / Currency(), ErroPdv);
    EXPECT_TRUE(Currency::deDouble(1.5).temFracao());
    EXPECT_FALSE(Currency(-3).temFracao());
    EXPECT_LT(Currency(-1), Currency());
}

// The one rounding of the program, in its three modes (values in ten-thousandths).
TEST(Currency, ArredondadaNosTresModos)
{
    using A = Arredondamento;
    const struct {
        std::int64_t bruto;
        int casas;
        std::int64_t longe, par, trunca;
    } casos[] = {
        {2'3450, 2, 2'3500, 2'3400, 2'3400},     // a half: away, to the even 4, dropped
        {2'3550, 2, 2'3600, 2'3600, 2'3500},     // a half with an odd neighbour
        {-2'3450, 2, -2'3500, -2'3400, -2'3400}, // negative: symmetric
        {2'3451, 2, 2'3500, 2'3500, 2'3400},     // past the half
        {2'3449, 2, 2'3400, 2'3400, 2'3400},
        {2'5000, 0, 3'0000, 2'0000, 2'0000},
        {-5000, 0, -1'0000, 0, 0},
        {1'2345, 4, 1'2345, 1'2345, 1'2345}, // four decimals or more: unchanged
        {1'2345, 7, 1'2345, 1'2345, 1'2345},
    };
    for (const auto& c : casos) {
        const Currency v = Currency::deBruto(c.bruto);
        EXPECT_EQ(v.arredondada(c.casas, A::MetadeLongeDoZero).bruto(), c.longe) << c.bruto << "/" << c.casas;
        EXPECT_EQ(v.arredondada(c.casas, A::MetadePar).bruto(), c.par) << c.bruto << "/" << c.casas;
        EXPECT_EQ(v.arredondada(c.casas, A::Trunca).bruto(), c.trunca) << c.bruto << "/" << c.casas;
    }
}

} // namespace
} // namespace pdv
