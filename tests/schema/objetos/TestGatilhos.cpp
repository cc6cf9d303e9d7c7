// Triggers on products, orders, sales and card payments, and the barcode clean-up procedure.

#include "schema/objetos/ObjetosFixture.h"

namespace pdv::teste {
namespace {

// Tests the database triggers on products, orders, sales and card rows, and the procedure that
// drops orphan barcodes. Each test seeds rows, runs one statement that fires a trigger or the
// procedure, then reads the tables back through the fixture's exec, valor, linhas and erro. The
// two helpers here turn results into trimmed strings so they compare as a QStringList. Product
// deletion is tested twice: once with the refusing trigger in place, and once after dropping it so
// the clean-up trigger's effect can be seen on its own.
class Gatilhos : public ObjetosFixture {
protected:
    QString texto(const QString& sql)
    {
        const QVariant v = valor(sql);
        // A NULL result becomes the marker (nulo) so it cannot pass for an empty string. Other
        // values are trimmed so padded column values equal plain literals.
        return v.isNull() ? u"(nulo)"_qs : v.toString().trimmed();
    }

    QStringList codigos(const QString& sql)
    {
        QStringList r;
        // Only the first column of each row is kept. The order is whatever the query's ORDER BY
        // gives.
        for (const auto& l : linhas(sql)) r << l[0].toString().trimmed();
        return r;
    }

    // Products 1 and 2 with barcodes, and a barcode left by a product deleted long ago.
    void semeiaProdutos()
    {
        // Product 2 has two barcodes, so a delete must take all of a product's codes. Barcode row
        // 9 has no estoque row and is the orphan the clean-up should remove.
        exec(u"INSERT INTO estoque ( codigo, nome ) VALUES ( 1, 'ARROZ' ) "
             "INSERT INTO estoque ( codigo, nome ) VALUES ( 2, 'FEIJAO' ) "
             "INSERT INTO estcod ( codigo, ean ) VALUES ( 1, '7890000000011' ) "
             "INSERT INTO estcod ( codigo, ean ) VALUES ( 2, '7890000000028' ) "
             "INSERT INTO estcod ( codigo, ean ) VALUES ( 2, '7890000000035' ) "
             "INSERT INTO estcod ( codigo, ean ) VALUES ( 9, '7890000000097' )"_qs);
    }
};

TEST_F(Gatilhos, ProdutoNaoPodeSerApagado)
{
    semeiaProdutos();

    // The refusing trigger raises this text and the whole DELETE fails.
    EXPECT_TRUE(
        erro(u"DELETE FROM estoque WHERE codigo = 2"_qs).contains(u"NAO PODE DELETAR NESTA TABELA"_qs));

    // The rollback undoes the barcode clean-up of the other delete trigger as well.
    EXPECT_EQ(codigos(u"SELECT codigo FROM estoque ORDER BY codigo"_qs), (QStringList{u"1"_qs, u"2"_qs}));
    // All four barcode rows remain, including the orphan of product 9.
    EXPECT_EQ(codigos(u"SELECT codigo FROM estcod ORDER BY codigo, ean"_qs),
              (QStringList{u"1"_qs, u"2"_qs, u"2"_qs, u"9"_qs}));
    // The failed delete leaves no transaction open.
    EXPECT_EQ(valor(u"SELECT @@TRANCOUNT"_qs).toInt(), 0);
}

TEST_F(Gatilhos, ApagarProdutoLevaOsCodigosDeBarrasSemProduto)
{
    semeiaProdutos();
    // Without the refusing trigger the clean-up trigger's own effect shows.
    exec(u"DROP TRIGGER trigger_DeleteProdEstoque"_qs);

    // With only the clean-up trigger left, deleting product 2 removes both of its barcodes and
    // also the orphan of product 9, so only product 1's barcode remains.
    exec(u"DELETE FROM estoque WHERE codigo = 2"_qs);

    EXPECT_EQ(codigos(u"SELECT codigo FROM estcod ORDER BY codigo"_qs), QStringList{u"1"_qs});
}

TEST_F(Gatilhos, LiberaCodbarApagaSoOsCodigosSemProduto)
{
    semeiaProdutos();

    // Only the barcode of product 9, which has no estoque row, is removed; both barcodes of
    // product 2 stay.
    exec(u"EXEC usp_EstLiberaCodbar"_qs);

    EXPECT_EQ(codigos(u"SELECT ean FROM estcod ORDER BY ean"_qs),
              (QStringList{u"7890000000011"_qs, u"7890000000028"_qs, u"7890000000035"_qs}));
}

TEST_F(Gatilhos, PedidoCanceladoMarcaSincronizacaoDoAfv)
{
    // Order 3 starts with flag S. Order 4 is inserted already cancelled and is never updated.
    exec(u"INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 1, 'A' ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 2, 'A' ) "
         "INSERT INTO at_pedido ( codigo, posicao, flagafvsync ) VALUES ( 3, 'A', 'S' ) "
         "INSERT INTO at_pedido ( codigo, posicao ) VALUES ( 4, 'C' )"_qs);

    // Moving the position to 'C' makes the trigger set flagafvsync to 'C'.
    exec(u"UPDATE at_pedido SET posicao = 'C' WHERE codigo = 1"_qs);
    // An update of another column leaves the flag as it was: NULL for order 2, S for order 3.
    exec(u"UPDATE at_pedido SET entrega = 'S' WHERE codigo IN ( 2, 3 )"_qs);

    // NULL reads as '-'. Order 4, inserted as 'C' without an update, stays '-', so an INSERT does
    // not mark the flag.
    EXPECT_EQ(codigos(u"SELECT ISNULL( flagafvsync, '-' ) FROM at_pedido ORDER BY codigo"_qs),
              (QStringList{u"C"_qs, u"-"_qs, u"S"_qs, u"-"_qs}));
}

TEST_F(Gatilhos, VendaGravaADataDaUltimaCompraDoCliente)
{
    exec(u"INSERT INTO cliente ( codigo, nome, dtultvnd ) VALUES ( 1, 'ANA', '2018-12-01' ) "
         "INSERT INTO cliente ( codigo, nome, dtultvnd ) VALUES ( 2, 'BIA', '2018-12-01' )"_qs);

    // A sale of customer 1 (resp) copies its date into dtultvnd. Style 120 cut to ten characters
    // yields yyyy-mm-dd.
    exec(u"INSERT INTO venda ( codigo, data, resp ) VALUES ( 10, '2019-03-02 15:30', 1 )"_qs);
    EXPECT_EQ(texto(u"SELECT CONVERT( varchar(10), dtultvnd, 120 ) FROM cliente WHERE codigo = 1"_qs),
              u"2019-03-02"_qs);

    // Updating the sale's date fires the trigger again. Customer 2, who has no sale, keeps
    // 2018-12-01.
    exec(u"UPDATE venda SET data = '2019-03-04' WHERE codigo = 10"_qs);
    EXPECT_EQ(texto(u"SELECT CONVERT( varchar(10), dtultvnd, 120 ) FROM cliente WHERE codigo = 1"_qs),
              u"2019-03-04"_qs);
    EXPECT_EQ(texto(u"SELECT CONVERT( varchar(10), dtultvnd, 120 ) FROM cliente WHERE codigo = 2"_qs),
              u"2018-12-01"_qs);
}

TEST_F(Gatilhos, CartaoIncluidoGanhaGuidProprio)
{
    // The trigger gives this card a GUID of its own too; an UPDATE does not fire it.
    exec(u"INSERT INTO icartao ( nvenda, seq ) VALUES ( 5, 1 )"_qs);
    exec(u"UPDATE icartao SET guidvenda = 'GUID-DE-OUTRA-VENDA' WHERE nvenda = 5"_qs);

    // Both rows arrive in one INSERT, so the trigger must handle every inserted row.
    exec(u"INSERT INTO icartao ( nvenda, seq ) SELECT 6, 1 UNION ALL SELECT 6, 2"_qs);

    const auto guids = codigos(u"SELECT guidvenda FROM icartao WHERE nvenda = 6 ORDER BY seq"_qs);
    ASSERT_EQ(guids.size(), 2);
    // Each generated GUID is 30 characters long; on failure the value is printed.
    for (const auto& g : guids) EXPECT_EQ(g.size(), 30) << g.toStdString();
    // The two cards of sale 6 get distinct GUIDs.
    EXPECT_NE(guids[0], guids[1]);
    // A card of another sale with the same sequence number keeps its GUID.
    EXPECT_EQ(texto(u"SELECT guidvenda FROM icartao WHERE nvenda = 5"_qs), u"GUID-DE-OUTRA-VENDA"_qs);
}

} // namespace
} // namespace pdv::teste
