// Any bytes as the printer simulator's settings file must read as some settings, and the numbers
// in it as a number or nothing; never crash, hang or read past the text.

#include "Ini.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const std::string_view texto(reinterpret_cast<const char*>(dados), tamanho);
    for (const auto& [chave, valor] : g32cfi::LeSecao(texto, "SIMULADOR")) {
        (void)g32cfi::Inteiro(valor);
        (void)g32cfi::DecimosMilesimos(valor);
    }
    (void)g32cfi::LeSecao(texto, "ECF");
    return 0;
}
