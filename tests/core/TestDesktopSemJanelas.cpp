/*
 * Checks what the desktop service does when there is no window system: with both the installed
 * service and the program default cleared, each box returns its own default answer, text prompts
 * and program starts report false and file choice returns an empty result.
 */
#include "core/desktop/DesktopService.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using Resposta = DesktopService::Resposta;
using DesktopSemJanelasTeste = teste::AmbienteTeste;

// A program without windows that meets a box must go on with the box's default answer, never
// with an answer nobody gave.
TEST_F(DesktopSemJanelasTeste, CaixasTomamARespostaPadrao)
{
    // instalaDesktop returns the service it replaces, so both services are saved first and put
    // back at the end in reverse order.
    DesktopService* fixture = instalaDesktop(nullptr);
    DesktopService* padraoDoPrograma = &desktop();
    defineDesktopPadrao(nullptr);
    const struct {
        DesktopService::Botoes botoes;
        Resposta padrao;
    } casos[] = {
        {DesktopService::Botoes::SimNao, Resposta::Nao},
        {DesktopService::Botoes::SimNao, Resposta::Sim},
        {DesktopService::Botoes::Ok, Resposta::Ok},
    };
    for (const auto& c : casos)
        EXPECT_EQ(desktop().mostraCaixa({QStringLiteral("Atenção"), DesktopService::Icone::Pergunta,
                                         QStringLiteral("Continuar?"), c.botoes, c.padrao}),
                  c.padrao);
    EXPECT_FALSE(desktop().pedeTexto(QStringLiteral("t"), QStringLiteral("r"), QString(), false));
    EXPECT_TRUE(desktop().escolheArquivo(QStringLiteral("t"), QString(), QString()).isEmpty());
    // Even a command that exists is not started.
    EXPECT_FALSE(desktop().iniciaPrograma(QStringLiteral("/bin/true"), {}));
    defineDesktopPadrao(padraoDoPrograma);
    instalaDesktop(fixture);
}

} // namespace
} // namespace pdv
