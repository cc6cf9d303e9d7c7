// Commission reports: the eligible sales of a period, the older sales paid in it and a sale's items.

#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

class Comissoes : public ObjetosFixture {
protected:
    // Sales of seller 1 (JOAO) and 2 (MARIA) around the period 2019-03-01 to 2019-03-05.
    void semeiaVendas()
    {
        exec(u"INSERT INTO cliente ( codigo, nome ) VALUES ( 7, 'ANA' ) "
             "INSERT INTO at_funario ( codigo, nome, fator1 ) VALUES ( 1, 'JOAO', 2 ) "
             "INSERT INTO at_funario ( codigo, nome, fator1 ) VALUES ( 2, 'MARIA', 3 ) "
             // coupon sale whose order is still open: eligible by its flag
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 100, '2019-03-01 09:00', 7, 50, 0, 'CF', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 100, 1, 'A', 'F' ) "
             // order sale of the evening of the last day: eligible by its closed order
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 101, '2019-03-05 18:00', 7, 60, 0, 'PE', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 101, 2, 'F', 'F' ) "
             // cancelled sale
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 102, '2019-03-02 10:00', 7, 70, 0, 'CF', 'C' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 102, 1, 'F', 'F' ) "
             // order sale whose order is still open
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 103, '2019-03-02 10:00', 7, 80, 0, 'PE', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 103, 1, 'A', 'F' ) "
             // bonus order
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 104, '2019-03-02 10:00', 7, 90, 0, 'CF', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 104, 1, 'F', 'B' ) "
             // the first minute after the period
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 105, '2019-03-06 00:00', 7, 95, 0, 'CF', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 105, 2, 'F', 'F' ) "
             // sales of February
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 106, '2019-02-10 10:00', 7, 200, 0, 'PE', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 106, 2, 'F', 'F' ) "
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 107, '2019-02-11 10:00', 7, 300, 0, 'CF', 'C' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 107, 1, 'F', 'F' ) "
             "INSERT INTO venda ( codigo, data, resp, valor, descacres, flagvnd, posicao ) "
             "  VALUES ( 108, '2019-02-12 10:00', 7, 400, 0, 'PE', 'F' ) "
             "INSERT INTO at_pedido ( codigo, funario, posicao, tipo ) VALUES ( 108, 1, 'A', 'F' )"_qs);
    }
};

struct CasoPeriodo {
    QString chamada;
    std::vector<QStringList> esperado; // CODIGO, VENDOR, NOMEVENDOR
};

TEST_F(Comissoes, VendasDoPeriodoSoAsElegiveisDoVendedor)
{
    semeiaVendas();
    const std::vector<CasoPeriodo> casos = {
        {u"EXEC usp_ComissVendas '2019-03-01', '2019-03-05', 0"_qs,
         {{u"100"_qs, u"1"_qs, u"JOAO"_qs}, {u"101"_qs, u"2"_qs, u"MARIA"_qs}}},
        {u"EXEC usp_ComissVendas '2019-03-01', '2019-03-05', 2"_qs, {{u"101"_qs, u"2"_qs, u"MARIA"_qs}}},
        {u"EXEC usp_ComissVendas '2019-03-01', '2019-03-05', 9"_qs, {}},
        // A period ending on a time still takes in the whole last day.
        {u"EXEC usp_ComissVendas '2019-03-05', '2019-03-05 08:00', 0"_qs,
         {{u"101"_qs, u"2"_qs, u"MARIA"_qs}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chamada.toStdString());
        EXPECT_EQ(colunasComoTexto(c.chamada, {u"CODIGO"_qs, u"VENDOR"_qs, u"NOMEVENDOR"_qs}), c.esperado);
    }
}

TEST_F(Comissoes, VendasAntigasRecebidasNoPeriodoComOValorRecebido)
{
    semeiaVendas();
    exec(u"INSERT INTO receber ( codigo, resp, processo, valor, valorab ) VALUES ( 1, 7, 106, 100, 0 ) "
         "INSERT INTO receber ( codigo, resp, processo, valor, valorab ) VALUES ( 2, 7, 106, 100, 60 ) "
         "INSERT INTO recebido ( codigo, codrec, data, valor ) VALUES ( 1, 1, '2019-03-01', 100 ) "
         "INSERT INTO recebido ( codigo, codrec, data, valor ) VALUES ( 2, 2, '2019-03-05 17:00', 40 ) "
         // paid before the period: not part of the period's receipts
         "INSERT INTO recebido ( codigo, codrec, data, valor ) VALUES ( 3, 2, '2019-02-20', 10 ) "
         // a cancelled sale and one whose order is open, both paid in the period
         "INSERT INTO receber ( codigo, resp, processo, valor, valorab ) VALUES ( 3, 7, 107, 300, 0 ) "
         "INSERT INTO recebido ( codigo, codrec, data, valor ) VALUES ( 4, 3, '2019-03-02', 300 ) "
         "INSERT INTO receber ( codigo, resp, processo, valor, valorab ) VALUES ( 4, 7, 108, 400, 0 ) "
         "INSERT INTO recebido ( codigo, codrec, data, valor ) VALUES ( 5, 4, '2019-03-02', 400 ) "
         // a sale of the period itself, paid in the period: it is counted among the period's sales
         "INSERT INTO receber ( codigo, resp, processo, valor, valorab ) VALUES ( 5, 7, 101, 60, 0 ) "
         "INSERT INTO recebido ( codigo, codrec, data, valor ) VALUES ( 6, 5, '2019-03-05', 60 )"_qs);

    const QStringList nomes = {u"CODIGO"_qs, u"VENDOR"_qs, u"VALORRECEBIDO"_qs};
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_ComissVendasRec '2019-03-01', '2019-03-05', 0"_qs, nomes),
              (std::vector<QStringList>{{u"106"_qs, u"2"_qs, u"140"_qs}}));
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_ComissVendasRec '2019-03-01', '2019-03-05', 2"_qs, nomes),
              (std::vector<QStringList>{{u"106"_qs, u"2"_qs, u"140"_qs}}));
    EXPECT_TRUE(
        colunasComoTexto(u"EXEC usp_ComissVendasRec '2019-03-01', '2019-03-05', 1"_qs, nomes).empty());
    // In the second half of February only the 10 paid on the 20th counts.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_ComissVendasRec '2019-02-15', '2019-02-28', 0"_qs, nomes),
              (std::vector<QStringList>{{u"106"_qs, u"2"_qs, u"10"_qs}}));
}

TEST_F(Comissoes, ItensComissionaveisComTaxasEValorLiquidoDoDescontoDaVenda)
{
    // Items worth 20 + 20 + 25 + 10 = 75; the sale's discount of 15 takes 20% off each of them.
    exec(u"INSERT INTO at_funario ( codigo, nome, fator1 ) VALUES ( 2, 'MARIA', 3 ) "
         "INSERT INTO venda ( codigo, data, valor, descacres, flagvnd ) VALUES ( 1, '2019-03-05', 60, -15, "
         "'PE' ) "
         "INSERT INTO at_pedido ( codigo, funario, posicao ) VALUES ( 1, 2, 'F' ) "
         "INSERT INTO estoque ( codigo, nome, un, comissao, comissionado ) VALUES ( 1, 'ARROZ', 'KG', 5, '1' "
         ") "
         "INSERT INTO estoque ( codigo, nome, un, comissao, comissionado ) VALUES ( 2, 'FEIJAO', 'KG', 4, "
         "'0' ) "
         "INSERT INTO estoque ( codigo, nome, un, comissao ) VALUES ( 3, 'MONTAGEM', 'SE', NULL ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 1, 0, 1, 1, 99, 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 1, 1, 1, 2, 10, 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 1, 2, 2, 1, 20, 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 1, 3, 3, 3, 10, 'F', -5 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 1, 4, 1, 1, 10, 'C', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 1, 5, 1, 1, 10, 'F', 0 ) "
         "INSERT INTO vendai ( nvenda, seq, codprod, quant, unitario, posicao, descacres ) "
         "  VALUES ( 2, 1, 1, 1, 10, 'F', 0 )"_qs);

    // Sequence 0, the cancelled item and the product kept out of commissions are left out.
    EXPECT_EQ(colunasComoTexto(u"EXEC usp_ComissCarregaVnd 1"_qs,
                               {u"SEQ"_qs, u"NOMEPROD"_qs, u"COMISSAOPADRAO"_qs, u"COMISSAOITEM"_qs,
                                u"VALORITEM"_qs, u"VALORLIQUIDO"_qs}),
              (std::vector<QStringList>{
                  {u"1"_qs, u"ARROZ"_qs, u"3"_qs, u"5"_qs, u"20"_qs, u"16"_qs},
                  {u"3"_qs, u"MONTAGEM"_qs, u"3"_qs, u"(nulo)"_qs, u"25"_qs, u"20"_qs},
                  {u"5"_qs, u"ARROZ"_qs, u"3"_qs, u"5"_qs, u"10"_qs, u"8"_qs},
              }));

    // Without a sale discount the net value is the item's own.
    EXPECT_EQ(
        colunasComoTexto(u"EXEC usp_ComissCarregaVnd 2"_qs, {u"SEQ"_qs, u"VALORITEM"_qs, u"VALORLIQUIDO"_qs}),
        (std::vector<QStringList>{{u"1"_qs, u"10"_qs, u"10"_qs}}));
}

} // namespace
} // namespace pdv::teste
