// Cript keeps the length and the two directions with the same rotation are exact inverses.

#include "config/Cript.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    if (tamanho < 2) return 0;
    const int rotacao = int(int8_t(dados[0])) * 2; // covers negatives, 0..86 and beyond
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(dados + 1), qsizetype(tamanho - 1));
    for (int direcao : {0, 1}) {
        const QString ida = pdv::Cript(texto, direcao, rotacao);
        if (ida.size() != texto.size()) std::abort();
        if (pdv::Cript(ida, 1 - direcao, rotacao) != texto) std::abort();
    }
    return 0;
}
