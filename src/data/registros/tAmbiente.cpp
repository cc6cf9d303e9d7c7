/*
 * Keeps the current branch in one function-local static owned pointer, so every call shares the
 * same record.
 */
#include "data/registros/tAmbiente.h"

#include <memory>

namespace pdv {

namespace {
std::unique_ptr<tMdlFilial>& atual()
{
    static std::unique_ptr<tMdlFilial> filial;
    return filial;
}
} // namespace

void tAmbiente::DefineFilial(const tMdlFilial& filial)
{
    if (!atual()) atual() = std::make_unique<tMdlFilial>();
    // Later calls copy into the same object, so earlier FilialAtual pointers stay valid.
    atual()->Copiar(filial);
}

tMdlFilial* tAmbiente::FilialAtual()
{
    return atual().get();
}

void tAmbiente::Reinicia()
{
    atual().reset();
}

} // namespace pdv
