#pragma once
// The parameters of the store, by type, in load order, with the rules that go beyond the
// plain conversions. One engine (tConfig::Carrega) walks this list.

#include <span>

namespace pdv {

enum class TipoParametro { Booleano, Inteiro, Valor, Texto, Cor };

struct DefinicaoParametro {
    const char* chave;
    TipoParametro tipo;
    bool (*condicao)() = nullptr;          // read only when it holds; otherwise the type's zero
    const char* vazioVale = nullptr;       // taken when the stored text is empty after trimming
    const char* conjuntoDigitos = nullptr; // digit-set rule
    bool soDigitos = false;                // the text reduced to its digits
};

std::span<const DefinicaoParametro> CatalogoConfig();

} // namespace pdv
