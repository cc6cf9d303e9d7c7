/*
 * Tests LinhasDeDados, which walks a text line by line, skips comment lines and, depending on the
 * Brancos mode, blank lines. It reports each kept line with its 1-based number in the whole text.
 * Its error texts name the file and the current line.
 */
#include "core/LinhasDeDados.h"
#include "support/ImprimeQString.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace pdv {
namespace {

using Lidas = std::vector<std::pair<int, QString>>;

// Calls proxima until it returns false and pairs each kept line with its number; the file name
// only shows up in error texts.
Lidas le(const QString& texto, LinhasDeDados::Brancos brancos)
{
    LinhasDeDados linhas(texto, QStringLiteral("x.txt"), brancos);
    Lidas lidas;
    while (linhas.proxima()) lidas.emplace_back(linhas.numero(), linhas.linha());
    return lidas;
}

TEST(LinhasDeDados, PulaBrancasEComentariosENumeraComoOEditor)
{
    using B = LinhasDeDados::Brancos;
    const struct {
        const char* nome;
        QString texto;
        B brancos;
        Lidas esperadas;
    } casos[] = {
        {"vazio", u""_qs, B::Apara, {}},
        {"só comentários", u"# a\n\n   \n#b"_qs, B::Apara, {}},
        {"aparadas", u"# cabeçalho\n  a = 1  \r\n\n\tb\n"_qs, B::Apara, {{2, u"a = 1"_qs}, {4, u"b"_qs}}},
        // A comment is a "#" that starts the line as read: indented, it starts a trimmed one.
        {"comentário recuado", u"  # não\nsim"_qs, B::Apara, {{2, u"sim"_qs}}},
        {"mantidas", u"T| \" a \" \r\n\n#c\n  x  "_qs, B::Mantem, {{1, u"T| \" a \" "_qs}, {4, u"  x  "_qs}}},
        {"recuada mantida não é comentário", u"  # sim"_qs, B::Mantem, {{1, u"  # sim"_qs}}},
    };
    for (const auto& c : casos) EXPECT_EQ(le(c.texto, c.brancos), c.esperadas) << c.nome;
}

TEST(LinhasDeDados, ErroNomeiaArquivoELinha)
{
    LinhasDeDados linhas(u"# topo\n\nruim"_qs, u"modelos.txt"_qs);
    ASSERT_TRUE(linhas.proxima());
    EXPECT_EQ(linhas.erro(u"linha sem sentido \"ruim\"."_qs).texto(),
              u"modelos.txt, linha 3: linha sem sentido \"ruim\"."_qs);
    EXPECT_FALSE(linhas.proxima());
    EXPECT_FALSE(linhas.proxima()); // stays at the end
}

} // namespace
} // namespace pdv
