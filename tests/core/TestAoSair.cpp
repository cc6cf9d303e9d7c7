#include "core/AoSair.h"
#include "core/Excecoes.h"

#include <gtest/gtest.h>

namespace pdv {
namespace {

TEST(AoSair, RodaEmTodoCaminhoEOPrimeiroErroVence)
{
    int vezes = 0;
    {
        const AoSair conta([&] { ++vezes; });
    }
    EXPECT_EQ(vezes, 1);

    // Leaving through an error: the action runs, and its own failure does not replace the error.
    try {
        const AoSair falha([&] {
            ++vezes;
            throw ErroPdv(QStringLiteral("da limpeza"));
        });
        throw ErroPdv(QStringLiteral("do trabalho"));
    } catch (const ErroPdv& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("do trabalho"));
    }
    EXPECT_EQ(vezes, 2);

    // Leaving normally: a failing action is an error of its own.
    EXPECT_THROW({ const AoSair falha([] { throw ErroPdv(QStringLiteral("da limpeza")); }); }, ErroPdv);
}

} // namespace
} // namespace pdv
