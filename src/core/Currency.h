#pragma once
// Money and rates: a 64-bit count of ten-thousandths, so sums and comparisons are exact.

#include <cstdint>

namespace pdv {

// How a value loses decimals: halves away from zero (the suite's usual rule), halves to the even
// neighbour (the number box and the status window), or the extra decimals dropped.
enum class Arredondamento { MetadeLongeDoZero, MetadePar, Trunca };

class Currency {
public:
    static constexpr std::int64_t Escala = 10000;

    constexpr Currency() = default;
    constexpr Currency(int inteiro) : v_(std::int64_t(inteiro) * Escala) {}

    static constexpr Currency deBruto(std::int64_t decimosMilesimos)
    {
        Currency c;
        c.v_ = decimosMilesimos;
        return c;
    }
    // Rounds to the nearest ten-thousandth, halves away from zero.
    static Currency deDouble(double valor);

    constexpr std::int64_t bruto() const { return v_; }
    double paraDouble() const { return double(v_) / Escala; }
    constexpr bool temFracao() const { return v_ % Escala != 0; }
    constexpr std::int64_t parteInteira() const { return v_ / Escala; }

    // The value at `casas` decimals (0 to 4; 4 or more leaves it as it is).
    Currency arredondada(int casas, Arredondamento modo = Arredondamento::MetadeLongeDoZero) const;

    constexpr Currency operator-() const { return deBruto(-v_); }
    constexpr Currency operator+(Currency o) const { return deBruto(v_ + o.v_); }
    constexpr Currency operator-(Currency o) const { return deBruto(v_ - o.v_); }
    Currency operator*(Currency o) const; // rounded to four decimals, halves away from zero
    Currency operator/(Currency o) const; // idem; division by zero raises
    Currency& operator+=(Currency o)
    {
        v_ += o.v_;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        v_ -= o.v_;
        return *this;
    }

    constexpr bool operator==(Currency o) const { return v_ == o.v_; }
    constexpr bool operator!=(Currency o) const { return v_ != o.v_; }
    constexpr bool operator<(Currency o) const { return v_ < o.v_; }
    constexpr bool operator<=(Currency o) const { return v_ <= o.v_; }
    constexpr bool operator>(Currency o) const { return v_ > o.v_; }
    constexpr bool operator>=(Currency o) const { return v_ >= o.v_; }

private:
    std::int64_t v_ = 0;
};

} // namespace pdv
