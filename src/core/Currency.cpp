/*
 * Does the Currency operations that need more than the raw count: conversion from double, rounding
 * to fewer decimals, multiplication and division. The last two widen to 128 bits before dividing,
 * so the product of two 64-bit counts cannot overflow.
 */
#include "core/Currency.h"

#include "core/Excecoes.h"

#include <algorithm>
#include <cmath>

namespace pdv {

namespace {
// a / b rounded to the nearest integer, halves away from zero.
std::int64_t divideArredondando(__int128 a, __int128 b)
{
    const bool negativo = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    __int128 q = a / b;
    // Twice the remainder is compared with the divisor so that halves round up in magnitude: 5/2
    // gives 3.
    if ((a % b) * 2 >= b) ++q;
    return std::int64_t(negativo ? -q : q);
}
} // namespace

Currency Currency::deDouble(double valor)
{
    return deBruto(std::int64_t(std::llround(valor * Escala)));
}

Currency Currency::arredondada(int casas, Arredondamento modo) const
{
    if (casas >= 4) return *this;
    std::int64_t passo = 1;
    for (int i = std::max(casas, 0); i < 4; ++i) passo *= 10;
    std::int64_t q = v_ / passo;
    const std::int64_t resto2 = (v_ % passo < 0 ? -(v_ % passo) : v_ % passo) * 2;
    // passo is the raw step of the last kept decimal. With Trunca nothing rises. An exact half
    // rises or goes to the even quotient by mode: raw 12500 at one place has q 12, and an exact
    // half gives 1,3 or 1,2.
    const bool sobe = modo == Arredondamento::Trunca              ? false
                      : resto2 != passo                           ? resto2 > passo
                      : modo == Arredondamento::MetadeLongeDoZero ? true
                                                                  : q % 2 != 0;
    if (sobe) q += v_ < 0 ? -1 : 1;
    return deBruto(q * passo);
}

Currency Currency::operator*(Currency o) const
{
    return deBruto(divideArredondando(__int128(v_) * o.v_, Escala));
}

Currency Currency::operator/(Currency o) const
{
    if (o.v_ == 0) throw ErroPdv(QStringLiteral("Divisão por zero."));
    return deBruto(divideArredondando(__int128(v_) * Escala, o.v_));
}

} // namespace pdv
