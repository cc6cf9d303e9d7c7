#include "config/Encerramento.h"
#include "config/Globais.h"
#include "startup/janelas/Aplicacao.h"
#include "support/AmbienteTeste.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

namespace pdv {
namespace {

using Aplicacao = teste::AmbienteTeste;

// Delivers one event to a receiver whose handler runs `acao`, through the application's dispatch.
class Receptor : public QObject {
public:
    std::function<void()> acao;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            acao();
            return true;
        }
        return QObject::event(e);
    }
};

bool entrega(std::function<void()> acao)
{
    Receptor r;
    r.acao = std::move(acao);
    QEvent e(QEvent::User);
    return QCoreApplication::sendEvent(&r, &e);
}

TEST_F(Aplicacao, AbortoSilenciosoEDescartado)
{
    EXPECT_FALSE(entrega([] { Abortar(); }));
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(Aplicacao, OutroErroVaiParaACaixaDeErro)
{
    entrega([] { throw ErroPdv(QStringLiteral("Falha na consulta.")); });
    entrega([] { throw 42; });
    const auto caixas = desk.doTipo(QStringLiteral("caixa"));
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("Devezurazoved oz IVU"));
    EXPECT_EQ(caixas[0].icone, DesktopService::Icone::Erro);
    EXPECT_EQ(caixas[0].texto, QStringLiteral("Falha na consulta."));
    EXPECT_FALSE(caixas[1].texto.isEmpty());
}

TEST_F(Aplicacao, PedidoDeEncerramentoValeQuandoOLacoRetoma)
{
    QEventLoop laco;
    bool continuou = false;
    QTimer::singleShot(0, [&] {
        PedeEncerramento();
        continuou = true; // the code that asked runs to its end
    });
    QTimer seguranca;
    QObject::connect(&seguranca, &QTimer::timeout, &laco, [&] { laco.exit(1); });
    seguranca.start(5000);
    EXPECT_EQ(laco.exec(), 0);
    EXPECT_TRUE(continuou);
    EXPECT_TRUE(EncerramentoPedido());
}

// A request taken back posts no exit: a later message loop runs to its own end.
TEST_F(Aplicacao, PedidoCanceladoNaoEncerraOLacoSeguinte)
{
    PedeEncerramento();
    PedeEncerramento(); // asked twice, one exit
    CancelaPedidoEncerramento();
    QEventLoop laco;
    QTimer::singleShot(0, &laco, [&] { laco.exit(7); });
    EXPECT_EQ(laco.exec(), 7);
    EXPECT_FALSE(EncerramentoPedido());
}

// Qt's own texts read in Portuguese beside the program's; window titles are the captions alone
// (a display name would be added to every one of them).
TEST_F(Aplicacao, TextosDoQtEmPortuguesETitulosSemSufixo)
{
    QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), u"Cancelar"_qs);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Save)->text(), u"Salvar"_qs);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST_F(Aplicacao, ValoresGlobaisComecamZerados)
{
    EXPECT_EQ(TituloAplicacao, QStringLiteral("Devezurazoved oz IVU"));
    EXPECT_EQ(CodUsuario, 0);
    EXPECT_TRUE(NomeUsuario.isEmpty());
    EXPECT_EQ(ConfigRelatorio.tamanhoFonte, 8);
    EXPECT_EQ(ConfigRelatorio.indiceImpressora, -1);
    EXPECT_TRUE(ConfigRelatorio.visualizar);
    ConfigRelatorio.indiceImpressora = 2;
    ConfigRelatorio.paisagem = true;
    ConfigRelatorio.restaura();
    EXPECT_FALSE(ConfigRelatorio.paisagem);
    EXPECT_EQ(ConfigRelatorio.indiceImpressora, 2); // keeps the printer the last listing used
}

} // namespace
} // namespace pdv
