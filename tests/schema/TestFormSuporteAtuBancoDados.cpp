// The update window: its texts, the question, and what a run leaves behind.

#include "data/Consultas.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/FormSuporteAtuBancoDados.h"
#include "startup/Aplicacao.h"
#include "startup/UnitMsg.h"

#include <QLabel>
#include <QPushButton>

namespace pdv {
namespace {

using Resposta = DesktopService::Resposta;

class JanelaAtualizacao : public teste::AtualizacaoFixture {
protected:
    void SetUp() override
    {
        AtualizacaoFixture::SetUp();
        abre(Modelo::Atualizada);
        janela = std::make_unique<TFormSuporteAtuBancoDados>();
        janela->verificaInternet = [] { return true; };
    }
    void TearDown() override
    {
        janela.reset();
        AtualizacaoFixture::TearDown();
    }
    std::unique_ptr<TFormSuporteAtuBancoDados> janela;
};

TEST_F(JanelaAtualizacao, Textos)
{
    EXPECT_EQ(janela->windowTitle(), u"Utilitário para Atualização"_qs);
    EXPECT_EQ(janela->lblTitle1->text(), u"Utilitário para Atualização da Base de Dados"_qs);
    EXPECT_EQ(janela->lblTitle2->text(), u"Pressione \"Processar\" para inciar o procedimento."_qs);
    EXPECT_TRUE(janela->Label1->text().startsWith(u"Esta opção verifica o Banco de Dados"_qs));
    EXPECT_TRUE(janela->Label2->text().startsWith(u"É recomendado o uso deste utilitário"_qs));
    EXPECT_EQ(janela->lblTabelasInternasOnLine->text(), QString());
    EXPECT_EQ(janela->btnOK->text(), u"Processar"_qs);
    EXPECT_EQ(janela->pergunta(), u"Dados OK?"_qs);
}

TEST_F(JanelaAtualizacao, RespostaNaoNaoExecutaNada)
{
    desk.respostas.push_back(Resposta::Nao);
    banco->instrucoes.clear();
    janela->btnOkClick();
    EXPECT_TRUE(banco->instrucoes.isEmpty());
    ASSERT_EQ(desk.registros.size(), 1u);
    EXPECT_EQ(desk.registros[0].texto, u"Dados OK?"_qs);
    EXPECT_FALSE(EncerramentoPedido());
}

TEST_F(JanelaAtualizacao, ExecucaoCompleta)
{
    desk.respostas.push_back(Resposta::Sim);
    janela->btnOkClick();
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    ASSERT_EQ(desk.registros.size(), 2u);
    EXPECT_EQ(desk.registros[1].texto, u"Concluído."_qs);
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
}

TEST_F(JanelaAtualizacao, FalhaDeixaAJanelaProntaParaTentarDeNovo)
{
    FlagDb(u"VERSAO"_qs, u"3.09"_qs);
    banco->falha = [](const QString& sql) { return sql.contains(u"ALTER TABLE admc"_qs); };
    desk.respostas.push_back(Resposta::Sim);
    EXPECT_THROW(janela->btnOkClick(), ErroPdv);
    EXPECT_TRUE(janela->btnOK->isEnabled());
    EXPECT_TRUE(janela->btnCancelar->isEnabled());
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    EXPECT_FALSE(EncerramentoPedido());
    EXPECT_EQ(desk.registros.size(), 1u); // the question only: no closing message
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"3.09"_qs);
}

} // namespace
} // namespace pdv
