#pragma once
// A colour as the suite's settings give it, for code without windows; windows turn it into
// their own colour type.

namespace pdv {

struct Cor {
    int vermelho = 255;
    int verde = 255;
    int azul = 255;
    friend bool operator==(const Cor&, const Cor&) = default;
};

inline constexpr Cor Branco{255, 255, 255};
inline constexpr Cor Vermelho{255, 0, 0};
inline constexpr Cor Azul{0, 0, 255};

} // namespace pdv
