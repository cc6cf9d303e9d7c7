#include "TelaGravada.h"
#include "config/Config.h"
#include "config/Globais.h"
#include "config/IniFile.h"
#include "data/Consultas.h"
#include "data/registros/tAmbiente.h"
#include "datamodule/UnitDados.h"
#include "demo/EstacaoDemo.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/Versoes.h"
#include "startup/sequencia/SequenciaInicio.h"

#include <QFile>
#include <QFileInfo>

namespace pdv::teste {
namespace {

// The demo tour's update assistant, in process: it runs the update.
class TelaDaEstacao : public TelaGravada {
public:
    TelaDaEstacao()
    {
        aoAtualizar = [] {
            SaidaGravada saida;
            AtualizacaoBanco(saida).Atualiza();
        };
    }
};

class InicioEstacaoDemo : public AtualizacaoFixture {
protected:
    void TearDown() override
    {
        qunsetenv("PATHSISTEMA");
        qunsetenv("TEMP");
        tAmbiente::Reinicia();
        AtualizacaoFixture::TearDown();
    }
    demo::EstacaoCriada criaEstacao()
    {
        SaidaGravada saida;
        auto estacao =
            demo::CriaEstacaoDemo(caminho(u"estacao"_qs), demo::OpcoesEstacaoDemo{50, 50, false}, saida);
        qputenv("PATHSISTEMA", estacao.pasta.toLocal8Bit());
        qputenv("TEMP", pasta.path().toLocal8Bit());
        return estacao;
    }
    // Changes one parameter in the on-line folder's config.ini, which start-up copies.
    static void defineParametro(const demo::EstacaoCriada& estacao, const QString& chave,
                                const QString& valor)
    {
        IniFile config(estacao.pastaOnLine + u"config.ini"_qs);
        EscreveConfig(config, chave, valor);
        config.salva();
    }
    static void executa(TelaDaEstacao& tela)
    {
        TDados dados;
        SequenciaInicio(dados, tela).Executa();
    }
};

// The demo station's two starts: the first finds the old database and updates it, the second
// finds it current; both show the head office.
TEST_F(InicioEstacaoDemo, PrimeiroESegundoInicio)
{
    criaEstacao();
    for (int inicio = 1; inicio <= 2; ++inicio) {
        TDados dados;
        TelaDaEstacao tela;
        SequenciaInicio(dados, tela).Executa();
        EXPECT_EQ(tela.atualizacoes, inicio == 1 ? 1 : 0) << inicio;
        EXPECT_EQ(FlagDb(u"VERSAO"_qs, Sentinela()), VersaoEstruturaAtual) << inicio;
        EXPECT_EQ(StatusConexao, 1);
        ASSERT_EQ(tela.linhas.size(), 4) << inicio;
        EXPECT_EQ(tela.linhas[0], u"SUPERMERCADO BOA COMPRA"_qs);
        EXPECT_TRUE(tela.linhas[1].contains(u" Nº 1500 "_qs)) << qPrintable(tela.linhas[1]);
        EXPECT_EQ(tela.linhas[2], u"CAMPINAS - SP   CEP: 13010-211"_qs);
        EXPECT_TRUE(tela.linhas[3].startsWith(u"CNPJ: 12.ABC.345/0001-88 :: Insc. Estadual: "_qs))
            << qPrintable(tela.linhas[3]);
    }
    EXPECT_EQ(desk.textosDasCaixas().count(u"Versão do sistema desatualizado."_qs), 1);
}

// Without the central database the branch comes from the station's FILIAIS.DBF, whose city is
// not there: the third line keeps its separators around nothing. A mistyped path to the embedded
// database is that case, told with the path, and makes no new database.
TEST_F(InicioEstacaoDemo, SemBaseCentralAFilialVemDaTabelaLocal)
{
    const auto estacao = criaEstacao();
    const QString errado = estacao.pasta + u"dados/centra.db"_qs;
    defineParametro(estacao, u"DATABASE"_qs, u"Provider=SQLite;Data Source="_qs + errado);
    TelaDaEstacao tela;
    executa(tela);
    EXPECT_EQ(StatusConexao, 2);
    EXPECT_EQ(tela.atualizacoes, 0);
    const QStringList caixas = desk.textosDasCaixas();
    ASSERT_EQ(caixas.size(), 1) << qPrintable(caixas.join(u" | "_qs));
    EXPECT_TRUE(caixas[0].startsWith(u"Não foi possível acessar a base de dados central.\n"_qs));
    EXPECT_TRUE(caixas[0].contains(errado)) << qPrintable(caixas[0]);
    EXPECT_FALSE(QFileInfo::exists(errado));
    ASSERT_EQ(tela.linhas.size(), 4);
    EXPECT_EQ(tela.linhas[0], u"SUPERMERCADO BOA COMPRA"_qs);
    EXPECT_TRUE(tela.linhas[1].startsWith(u"AVENIDA OROZIMBO MAIA Nº 1500"_qs)) << qPrintable(tela.linhas[1]);
    EXPECT_EQ(tela.linhas[2], u" -    CEP: 13010-211"_qs);
}

// A branch code the database does not know: the lines are nearly empty and the branch's tax
// regime, empty too, is reported once.
TEST_F(InicioEstacaoDemo, FilialDesconhecida)
{
    const auto estacao = criaEstacao();
    defineParametro(estacao, u"IDESTABELECIMENTO"_qs, u"77"_qs);
    TelaDaEstacao tela;
    executa(tela);
    EXPECT_EQ(tela.linhas,
              (QStringList{QString(), u" Nº 0  - "_qs, u" -    CEP: "_qs, u"CNPJ:  :: Insc. Estadual: "_qs}));
    EXPECT_EQ(desk.textosDasCaixas().count(tMdlFilial::MensagemEnquadramentoInvalido), 1)
        << qPrintable(desk.textosDasCaixas().join(u" | "_qs));
}

} // namespace
} // namespace pdv::teste
