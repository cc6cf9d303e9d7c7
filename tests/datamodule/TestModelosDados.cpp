#include "datamodule/UnitDados.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using ModelosDadosTeste = teste::AmbienteTeste;

TEST_F(ModelosDadosTeste, CamposDosModelosComLookupsEApresentacao)
{
    TDados dados;
    ModelosDados& m = dados.modelos;
    EXPECT_EQ(m.modelos().size(), 132u);

    const DataSet& receber = m.modelo(u"treceber"_qs);
    EXPECT_EQ(receber.sql, u"RECEBER"_qs);
    const Campo& codigo = receber.campo(u"CODIGO"_qs);
    EXPECT_TRUE(codigo.flagsProvedor & Campo::NaChave);
    EXPECT_EQ(codigo.rotuloExibido(), u"Código"_qs);
    const Campo& nome = receber.campo(u"NOME"_qs); // the lookup of the person's name
    ASSERT_TRUE(nome.ehLookup());
    EXPECT_EQ(nome.lookup.dataset, &m.modelo(u"tPessoa"_qs));
    EXPECT_EQ(nome.lookup.camposOrigem, u"RESP"_qs);
    EXPECT_TRUE(nome.obrigatorio);
    EXPECT_EQ(receber.campos().back()->nome, u"NOME"_qs); // lookups come after the columns
    EXPECT_TRUE(receber.campo(u"POSICAO"_qs).aoObterTexto);

    const DataSet& estoque = m.modelo(u"tEstoque"_qs);
    EXPECT_FALSE(estoque.campo(u"ASSINATURA"_qs).visivel);
    EXPECT_EQ(estoque.campo(u"VENDA"_qs).alinhamento, Qt::AlignRight);
    EXPECT_EQ(estoque.campo(u"LucroVnd"_qs).flagsProvedor, 0);
    EXPECT_EQ(estoque.campo(u"ALIQ_PIS"_qs).formatoExibicao, u"0.00%"_qs);
    EXPECT_EQ(estoque.campo(u"ALIQ_COFINS"_qs).formatoExibicao, u"0.00%"_qs);
    EXPECT_TRUE(m.modelo(u"tPisCof"_qs).campo(u"ALIQPIS"_qs).formatoExibicao.isEmpty());
    EXPECT_EQ(m.modelo(u"tPessoa"_qs).campo(u"CEP"_qs).mascaraEdicao, u"99.999-999;1; "_qs);
    // Secrets never reach a grid: the login's and the branch choice's lookups show these models.
    for (const auto& [modelo, campo] : {std::pair{"tUsers", "COD1"},
                                        {"tUsers", "SENHA_PLUGMOBILE"},
                                        {"tFiliais", "CERT_PIN"},
                                        {"tFiliais", "TOKEN_NFCE"},
                                        {"tPessoa", "SENHACOT"}})
        EXPECT_FALSE(m.modelo(QString::fromLatin1(modelo)).campo(QString::fromLatin1(campo)).visivel)
            << modelo << '.' << campo;
    EXPECT_THROW(m.modelo(u"tNada"_qs), ErroPdv);
}

TEST_F(ModelosDadosTeste, ApresentacaoDoEstoqueCopiadaEReconfiguraFields)
{
    TDados dados;
    ModelosDados& m = dados.modelos;
    DataSet& estoque = m.modelo(u"tEstoque"_qs);
    DataSet& pdv = m.modelo(u"tEstPDV"_qs);
    EXPECT_EQ(pdv.campo(u"VENDA"_qs).rotulo, estoque.campo(u"VENDA"_qs).rotulo);
    EXPECT_FALSE(pdv.campo(u"ASSINATURA"_qs).visivel);
    // Its own binding would show a money value; the product's shows a rate.
    EXPECT_EQ(pdv.campo(u"COMISSAO"_qs).textoExibicao(), u"0,000%"_qs);
    // A looked-up value names the product model's field it came from; a column keeps its own.
    EXPECT_EQ(pdv.campo(u"QTL"_qs).origem, u"tEstoqueQTL"_qs);
    EXPECT_EQ(pdv.campo(u"VENDA"_qs).origem, u"ESTOQUE.VENDA"_qs);

    // A lookup window hides a column and moves another; the next login restores the design.
    const QString primeiro = estoque.campos().front()->nome;
    estoque.campo(u"NOME"_qs).visivel = false;
    estoque.moveCampo(u"VENDA"_qs, 0);
    estoque.campo(u"ASSINATURA"_qs).visivel = true;
    m.ReconfiguraFields();
    EXPECT_TRUE(estoque.campo(u"NOME"_qs).visivel);
    EXPECT_FALSE(estoque.campo(u"ASSINATURA"_qs).visivel);
    EXPECT_EQ(estoque.campos().front()->nome, primeiro);
}

} // namespace
} // namespace pdv
