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

} // namespace
} // namespace pdv
