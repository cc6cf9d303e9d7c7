#include "data/Consultas.h"
#include "datamodule/UnitDados.h"
#include "demo/EstacaoDemo.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "schema/atualizacao/Versoes.h"
#include "startup/Globais.h"
#include "startup/sequencia/SequenciaInicio.h"
#include "startup/sequencia/TelaInicio.h"

#include <QFile>

namespace pdv::teste {
namespace {

// The start-up window of the demo's tour, in process: the update assistant runs the update.
class TelaDaEstacao : public TelaInicio {
public:
    QStringList linhas;
    int atualizacoes = 0;

    void Status(const QString&) override {}
    void Anime(int) override {}
    void cp(const QString& arquivo) override
    {
        QFile::remove(PathSistema + arquivo);
        QFile::copy(PathOnLine + arquivo, PathSistema + arquivo);
    }
    void LimpaFilial() override { linhas.clear(); }
    void MostraFilial(const QStringList& l) override { linhas = l; }
    QStringList impressorasInstaladas() override { return {}; }
    void AbreAtualizacao() override
    {
        ++atualizacoes;
        SaidaGravada saida;
        AtualizacaoBanco(saida).Atualiza();
    }
};

using InicioEstacaoDemo = AtualizacaoFixture;

// The demo station's two starts: the first finds the old database and updates it, the second
// finds it current; both show the head office.
TEST_F(InicioEstacaoDemo, PrimeiroESegundoInicio)
{
    SaidaGravada saida;
    const demo::EstacaoCriada estacao =
        demo::CriaEstacaoDemo(caminho(u"estacao"_qs), demo::OpcoesEstacaoDemo{50, 50, false}, saida);
    qputenv("PATHSISTEMA", estacao.pasta.toLocal8Bit());
    qputenv("TEMP", pasta.path().toLocal8Bit());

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
    qunsetenv("PATHSISTEMA");
    qunsetenv("TEMP");
}

} // namespace
} // namespace pdv::teste
