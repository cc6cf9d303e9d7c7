// NF-e and MDF-e setters, the interstate ICMS rate of a customer and the count of open orders.

#include "schema/catalogo/CatalogoEsquema.h"
#include "schema/catalogo/ModeloObjeto.h"
#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

struct Setter {
    QString procedimento;
    QString coluna;
    QString argumento; // as written in the EXEC
    QString esperado;  // the stored value, trailing blanks left out
};

struct CasoAliquota {
    int resp;
    QString origem;
    double primeiroTexto; // rate of the state's lowest code
    double segundoTexto;  // highest rate of the state
};

class NotasFiscais : public ObjetosFixture {
protected:
    QString lido(const QString& tabela, const QString& coluna, int codigo)
    {
        const QVariant v = valor(u"SELECT CAST( %1 AS varchar(60) ) FROM %2 WHERE codigo = %3"_qs.arg(
            coluna, tabela, QString::number(codigo)));
        return v.isNull() ? u"(nulo)"_qs : v.toString().trimmed();
    }

    // Each setter writes its column of the given row only, leaves no transaction open, and its
    // own transaction nests in the caller's: rolling the caller's back restores the old value.
    void confere(const QString& tabela, const std::vector<Setter>& casos)
    {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.procedimento.toStdString());
            exec(u"BEGIN TRANSACTION EXEC %1 1, %2 ROLLBACK TRANSACTION"_qs.arg(c.procedimento, c.argumento));
            EXPECT_EQ(lido(tabela, c.coluna, 1), u"(nulo)"_qs);

            exec(u"EXEC %1 1, %2"_qs.arg(c.procedimento, c.argumento));
            EXPECT_EQ(lido(tabela, c.coluna, 1), c.esperado);
            EXPECT_EQ(lido(tabela, c.coluna, 2), u"(nulo)"_qs);
            EXPECT_EQ(valor(u"SELECT @@TRANCOUNT"_qs).toInt(), 0);

            exec(u"BEGIN TRANSACTION EXEC %1 1, NULL ROLLBACK TRANSACTION"_qs.arg(c.procedimento));
            EXPECT_EQ(lido(tabela, c.coluna, 1), c.esperado);
        }
    }

    void semeiaClientes()
    {
        exec(u"INSERT INTO cidades ( codigo, nome, uf ) VALUES ( 1, 'SAO PAULO', 'SP' ) "
             "INSERT INTO cidades ( codigo, nome, uf ) VALUES ( 2, 'BELO HORIZONTE', 'MG' ) "
             "INSERT INTO cidades ( codigo, nome, uf ) VALUES ( 3, 'SEM UF', NULL ) "
             "INSERT INTO cidades ( codigo, nome, uf ) VALUES ( 4, 'RIO DE JANEIRO', 'RJ' ) "
             "INSERT INTO cidades ( codigo, nome, uf ) VALUES ( 5, 'CURITIBA', 'PR' ) "
             "INSERT INTO cliente ( codigo, nome, municipio ) VALUES ( 10, 'PAULISTA', 1 ) "
             "INSERT INTO cliente ( codigo, nome, municipio ) VALUES ( 11, 'MINEIRO', 2 ) "
             "INSERT INTO cliente ( codigo, nome, municipio ) VALUES ( 12, 'CIDADE SEM UF', 3 ) "
             "INSERT INTO cliente ( codigo, nome ) VALUES ( 13, 'SEM CIDADE' ) "
             "INSERT INTO cliente ( codigo, nome, municipio ) VALUES ( 14, 'CARIOCA', 4 ) "
             "INSERT INTO cliente ( codigo, nome, municipio ) VALUES ( 15, 'PARANAENSE', 5 ) "
             // Two rates for MG, the lower one under the lower code; PR's rate has no interstate value.
             "INSERT INTO aliquota ( codigo, uf, interuf ) VALUES ( 1, 'MG', 7 ) "
             "INSERT INTO aliquota ( codigo, uf, interuf ) VALUES ( 2, 'MG', 12 ) "
             "INSERT INTO aliquota ( codigo, uf, interuf ) VALUES ( 3, 'SP', 4 ) "
             "INSERT INTO aliquota ( codigo, uf, interuf ) VALUES ( 4, 'PR', NULL )"_qs);
    }

    void confere(const std::vector<CasoAliquota>& casos, bool primeiroTexto)
    {
        for (const auto& c : casos) {
            SCOPED_TRACE(u"cliente %1, origem %2"_qs.arg(c.resp).arg(c.origem).toStdString());
            // The caller's value must be overwritten, never left behind.
            const QVariant v = valor(u"DECLARE @v numeric(7,2) SET @v = 55 "
                                     "EXEC usp_ChecaAliqInterUF %1, '%2', @v OUTPUT SELECT @v"_qs.arg(c.resp)
                                         .arg(c.origem));
            ASSERT_FALSE(v.isNull());
            EXPECT_DOUBLE_EQ(v.toDouble(), primeiroTexto ? c.primeiroTexto : c.segundoTexto);
        }
    }
};

TEST_F(NotasFiscais, SettersDaNFeGravamSoASuaColunaNumaTransacaoAninhada)
{
    exec(u"INSERT INTO fc_nf ( codigo ) VALUES ( 1 ) INSERT INTO fc_nf ( codigo ) VALUES ( 2 )"_qs);
    confere(u"fc_nf"_qs,
            {
                {u"usp_AtuNf_Chave"_qs, u"nfe_key"_qs, u"'35190312345678000199550010000001231000001234'"_qs,
                 u"35190312345678000199550010000001231000001234"_qs},
                {u"usp_AtuNf_Lote"_qs, u"nfe_lot"_qs, u"123456789012345"_qs, u"123456789012345"_qs},
                {u"usp_AtuNf_Recibo"_qs, u"nfe_rec"_qs, u"'351000012345678'"_qs, u"351000012345678"_qs},
                {u"usp_AtuNf_ProtID"_qs, u"nfe_protid"_qs, u"'135190000123456'"_qs, u"135190000123456"_qs},
            });
}

TEST_F(NotasFiscais, SettersDoMDFeGravamSoASuaColunaNumaTransacaoAninhada)
{
    for (int codigo : {1, 2})
        exec(u"INSERT INTO fc_mdfe ( codigo, modelo, numero, serie, dtemissao, ufdescarregamento, dtstatus, "
             "status, posicao, usuario ) VALUES ( %1, '58', %1, '1', '2019-03-05', 'MG', '2019-03-05', 'A', "
             "'A', 1 )"_qs.arg(codigo));
    confere(
        u"fc_mdfe"_qs,
        {
            {u"usp_AtuMDFe_Chave"_qs, u"mdfe_key"_qs, u"'31190312345678000199580010000000011000000019'"_qs,
             u"31190312345678000199580010000000011000000019"_qs},
            {u"usp_AtuMDFe_Lote"_qs, u"mdfe_lot"_qs, u"987654321098765"_qs, u"987654321098765"_qs},
            {u"usp_AtuMDFe_Recibo"_qs, u"mdfe_rec"_qs, u"'311000098765432'"_qs, u"311000098765432"_qs},
        });
}

TEST_F(NotasFiscais, ChaveDaNFeMaiorQueAColunaEhRecusadaSemTransacaoAberta)
{
    exec(u"INSERT INTO fc_nf ( codigo, nfe_key ) VALUES ( 1, 'ANTIGA' )"_qs);
    // The parameter is wider than the column: a longer key is refused, not cut.
    EXPECT_EQ(erro(u"EXEC usp_AtuNf_Chave 1, '35190312345678000199550010000001231000001234999'"_qs),
              u"CHAVE DA NF-E COM MAIS DE 44 CARACTERES"_qs);
    EXPECT_EQ(valor(u"SELECT @@TRANCOUNT"_qs).toInt(), 0);
    EXPECT_EQ(lido(u"fc_nf"_qs, u"nfe_key"_qs, 1), u"ANTIGA"_qs);
    // A short key is stored without the padding of the parameter.
    exec(u"EXEC usp_AtuNf_Chave 1, '3519'"_qs);
    EXPECT_EQ(valor(u"SELECT nfe_key FROM fc_nf WHERE codigo = 1"_qs).toString(), u"3519"_qs);
}

const std::vector<CasoAliquota> casosAliquota = {
    {11, u"SP"_qs, 7, 12},                       // MG customer
    {10, u"SP"_qs, 0, 0},                        // same state: no interstate rate although SP has one
    {10, u"MG"_qs, 4, 4},  {14, u"SP"_qs, 0, 0}, // RJ has no rate
    {15, u"SP"_qs, 0, 0},                        // PR's rate has no interstate value
    {12, u"SP"_qs, 0, 0},                        // city without a state
    {13, u"SP"_qs, 0, 0},                        // customer without a city
    {99, u"SP"_qs, 0, 0},                        // unknown customer
};

TEST_F(NotasFiscais, AliquotaInterestadualInstaladaEhAMaiorDoEstado)
{
    semeiaClientes();
    confere(casosAliquota, false);
}

TEST_F(NotasFiscais, AliquotaInterestadualDoPrimeiroTextoEhADoMenorCodigo)
{
    semeiaClientes();
    ObjetoProgramado primeiro;
    primeiro.nome = u"usp_ChecaAliqInterUF"_qs;
    primeiro.arquivo = u"objetos/AtualizaStored/usp_ChecaAliqInterUF.sql"_qs;
    exec(u"DROP PROCEDURE usp_ChecaAliqInterUF"_qs);
    exec(TextoObjeto(primeiro, OpcoesObjetos{}));
    confere(casosAliquota, true);
}

TEST_F(NotasFiscais, PedidosAbertosContaESomaSoOsAbertosDoCliente)
{
    exec(u"INSERT INTO venda ( codigo, resp, valor ) VALUES ( 1, 10, 100.50 ) "
         "INSERT INTO venda ( codigo, resp, valor ) VALUES ( 2, 10, 20 ) "
         "INSERT INTO venda ( codigo, resp, valor ) VALUES ( 3, 10, 1000 ) "
         "INSERT INTO venda ( codigo, resp, valor ) VALUES ( 4, 10, 300 ) "
         "INSERT INTO venda ( codigo, resp, valor ) VALUES ( 5, 11, 7 ) "
         // A sale that is not an order.
         "INSERT INTO venda ( codigo, resp, valor ) VALUES ( 6, 10, 50 ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 1, 'A' ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 2, 'A' ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 3, 'F' ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 4, 'C' ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 5, 'A' )"_qs);
    const auto abertos = linhas(u"EXEC usp_At_NPedidoAbResp 10"_qs);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0][0].toInt(), 2);
    EXPECT_DOUBLE_EQ(abertos[0][1].toDouble(), 120.50);

    const auto nenhum = linhas(u"EXEC usp_At_NPedidoAbResp 12"_qs);
    ASSERT_EQ(nenhum.size(), 1u);
    EXPECT_EQ(nenhum[0][0].toInt(), 0);
    EXPECT_DOUBLE_EQ(nenhum[0][1].toDouble(), 0);
}

} // namespace
} // namespace pdv::teste
