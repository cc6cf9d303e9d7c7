// The update window: its texts, the question, and what a run leaves behind.

#include "config/Encerramento.h"
#include "data/Consultas.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/janela/FormSuporteAtuBancoDados.h"
#include "startup/janelas/UnitMsg.h"
#include "support/ConfigTeste.h"
#include "support/ServidorOnLine.h"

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
        servidor = std::make_unique<teste::ServidorOnLine>(caminho(u"online"_qs));
        // Port 0 means the server did not start, and the message shows why.
        ASSERT_NE(servidor->porta(), 0) << qPrintable(servidor->erro());
        estacao({{u"IDESTABELECIMENTO"_qs, u"3"_qs}, {u"fiscoEnquadrado"_qs, u"2"_qs}});
        abre(Modelo::Atualizada);
        ExecSql(u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (3, 'Loja Centro')"_qs, true);
        janela = std::make_unique<TFormSuporteAtuBancoDados>();
        // The internet check is stubbed to true so that runs reach the loopback server; one test
        // swaps it for false.
        janela->verificaInternet = [] { return true; };
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down the database the window used.
        janela.reset();
        AtualizacaoFixture::TearDown();
    }
    // The station's settings, with the on-line server's.
    void estacao(const teste::Parametros& parametros)
    {
        // The config includes the server's port, so this must run after servidor is created.
        escreveArquivo(u"config.ini"_qs, teste::ServidorOnLine::Config(servidor->porta(), parametros));
    }

    std::unique_ptr<teste::ServidorOnLine> servidor;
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

// A "No" answer sends no SQL to the database, shows the question as the only message, and requests
// no shutdown.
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

// A "Yes" answer ends at version 9.6 with "Concluído." after the question, requests a shutdown,
// and leaves no status window open.
TEST_F(JanelaAtualizacao, ExecucaoCompleta)
{
    desk.respostas.push_back(Resposta::Sim);
    janela->btnOkClick();
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    ASSERT_EQ(desk.registros.size(), 2u);
    EXPECT_EQ(desk.registros[1].texto, u"Concluído."_qs);
    EXPECT_TRUE(EncerramentoPedido());
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    // The on-line tables came from the loopback server.
    EXPECT_EQ(janela->lblTabelasInternasOnLine->text(), u"Tabelas Internas atualizada!"_qs);
    EXPECT_EQ(janela->lblTabelasInternasOnLine->palette().color(QPalette::WindowText), QColor(Qt::blue));
    // The two IBPT_NCM rows are the ones the loopback server serves.
    EXPECT_EQ(linhas(u"IBPT_NCM"_qs), 2);
}

// With the server gone and the version at 3.09, the run stops with AbortoSilencioso after a
// warning. VERSAO stays unchanged and the button stays enabled for another try.
TEST_F(JanelaAtualizacao, SemOServidorOnLineTerminaEmSilencioParaTentarDeNovo)
{
    FlagDb(u"VERSAO"_qs, u"3.09"_qs);
    servidor.reset();
    desk.respostas.push_back(Resposta::Sim);
    EXPECT_THROW(janela->btnOkClick(), AbortoSilencioso);
    ASSERT_EQ(desk.registros.size(), 2u);
    EXPECT_EQ(desk.registros[1].texto, u"Não foi possível acessar conteúdo on-line."_qs);
    EXPECT_EQ(desk.registros[1].titulo, u"Atenção"_qs);
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"3.09"_qs);
    EXPECT_EQ(TFormMsgStatus::Existente(), nullptr);
    EXPECT_FALSE(EncerramentoPedido());
    EXPECT_TRUE(janela->btnOK->isEnabled());
}

TEST_F(JanelaAtualizacao, SemInternetAsTabelasFicamEmVermelho)
{
    janela->verificaInternet = [] { return false; };
    desk.respostas.push_back(Resposta::Sim);
    janela->btnOkClick();
    EXPECT_EQ(janela->lblTabelasInternasOnLine->text(), u"Tabelas Internas não atualizada."_qs);
    EXPECT_EQ(janela->lblTabelasInternasOnLine->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(linhas(u"IBPT_NCM"_qs), 0);
}

TEST_F(JanelaAtualizacao, FalhaDeixaAJanelaProntaParaTentarDeNovo)
{
    FlagDb(u"VERSAO"_qs, u"3.09"_qs);
    // Any SQL containing "ALTER TABLE admc" fails, which stops the update from 3.09 partway
    // through.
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

// Starts from the base model with two branches, a client and an invoice. Afterwards the existing
// rows take branch 3 and regime '2' from the station's settings, and both branches get ENQUADFISCO
// '2'.
TEST_F(JanelaAtualizacao, LinhasExistentesRecebemAFilialEORegimeDaEstacao)
{
    abre(Modelo::Base);
    ExecSql(u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (3, 'Loja Centro')"_qs, true);
    ExecSql(u"INSERT INTO FILIAIS (CODIGO, NOME) VALUES (4, 'Loja Norte')"_qs, true);
    ExecSql(u"INSERT INTO CLIENTE (CODIGO, NOME) VALUES (10, 'Maria')"_qs, true);
    ExecSql(u"INSERT INTO FC_NF (CODIGO) VALUES (20)"_qs, true);
    desk.respostas.push_back(Resposta::Sim);
    janela->btnOkClick();
    EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"9.6"_qs);
    AbreSql(u"SELECT CODFIL FROM CLIENTE"_qs);
    EXPECT_EQ(base->tQry1.campo(u"CODFIL"_qs).inteiro(), 3);
    AbreSql(u"SELECT CODFIL, CRT FROM FC_NF"_qs);
    EXPECT_EQ(base->tQry1.campo(u"CODFIL"_qs).inteiro(), 3);
    EXPECT_EQ(base->tQry1.campo(u"CRT"_qs).texto(), u"2"_qs);
    AbreSql(u"SELECT COUNT(*) AS N FROM FILIAIS WHERE ENQUADFISCO = '2'"_qs);
    EXPECT_EQ(base->tQry1.campo(u"N"_qs).inteiro(), 2);
}

TEST_F(JanelaAtualizacao, FilialDesconhecidaNaoComeca)
{
    // A blank branch code and a code that is not in FILIAIS.
    const struct {
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {"", "ID. do Estabelecimento não informado"},
        {"9", "A filial 9 não está cadastrada em FILIAIS."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        estacao({{u"IDESTABELECIMENTO"_qs, QString::fromLatin1(c.codigo)}});
        // VERSAO is reset to 3.09 on each pass so that an update would have work to do if it
        // started.
        FlagDb(u"VERSAO"_qs, u"3.09"_qs);
        // modificacoes is cleared so that any write during the refused start shows up in the check
        // below.
        banco->modificacoes.clear();
        desk.respostas.push_back(Resposta::Sim);
        try {
            janela->btnOkClick();
            ADD_FAILURE() << "the update started";
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(e.texto().startsWith(QString::fromUtf8(c.mensagem))) << qPrintable(e.texto());
            EXPECT_TRUE(e.texto().endsWith(u"IDESTABELECIMENTO desta estação com o código da sua filial e "
                                           u"tente novamente."_qs));
        }
        EXPECT_TRUE(banco->modificacoes.isEmpty()) << qPrintable(banco->modificacoes.join(u'\n'));
        EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), u"3.09"_qs);
        EXPECT_TRUE(janela->btnOK->isEnabled());
    }
}

} // namespace
} // namespace pdv
