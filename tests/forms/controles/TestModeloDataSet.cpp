/*
 * Checks ModeloDataSet, the Qt item model over a DataSet. It lists only visible fields under their
 * labels, shows one packet of rows and fetches the rest on demand, and colours rows through a
 * callback. None of this may move the data set's current row.
 */
#include "data/dataset/DataSet.h"
#include "forms/controles/ModeloDataSet.h"
#include "support/AmbienteTeste.h"
#include "support/CursorContado.h"

#include <QColor>

#include <memory>

namespace pdv {
namespace {

using teste::CursorContado;
using ModeloDataSetTeste = teste::AmbienteTeste;

TEST_F(ModeloDataSetTeste, ModeloMostraCamposVisiveisEBuscaAoRolar)
{
    int lidas = 0;
    DataSet d;
    // With packets of 70 over a 100-row cursor, the model first reports 70 rows. One fetchMore
    // brings the other 30, after which nothing is left to fetch.
    d.definePacote(70);
    ModeloDataSet modelo(&d);
    d.abre(std::make_unique<CursorContado>(100, &lidas));
    d.campo(QStringLiteral("CODIGO")).visivel = false;
    d.campo(QStringLiteral("NOME")).rotulo = QStringLiteral("Descrição");
    modelo.atualizaColunas();

    EXPECT_EQ(modelo.columnCount(), 1);
    EXPECT_EQ(modelo.rowCount(), 70);
    EXPECT_EQ(modelo.headerData(0, Qt::Horizontal).toString(), u"Descrição"_qs);
    EXPECT_EQ(modelo.data(modelo.index(5, 0)).toString(), u"Item 6"_qs);
    EXPECT_EQ(d.linhaAtual(), 0); // painting does not move the data set

    ASSERT_TRUE(modelo.canFetchMore({}));
    modelo.fetchMore({});
    EXPECT_EQ(modelo.rowCount(), 100);
    EXPECT_FALSE(modelo.canFetchMore({}));

    d.fecha();
    EXPECT_EQ(modelo.rowCount(), 0);
}

TEST_F(ModeloDataSetTeste, CorDeCadaLinhaComALinhaAtual)
{
    int lidas = 0;
    DataSet d;
    ModeloDataSet modelo(&d);
    d.abre(std::make_unique<CursorContado>(10, &lidas));
    EXPECT_FALSE(modelo.data(modelo.index(2, 0), Qt::ForegroundRole).isValid());
    // The callback reads the data set as if positioned on the painted row. Index row 2 is Item 3
    // and turns red; other rows get no colour.
    modelo.defineCorDaLinha([](const DataSet& linha) -> std::optional<Cor> {
        if (linha.campo(QStringLiteral("NOME")).texto() == u"Item 3") return Cor{255, 0, 0};
        return std::nullopt;
    });
    EXPECT_EQ(modelo.data(modelo.index(2, 1), Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_FALSE(modelo.data(modelo.index(3, 1), Qt::ForegroundRole).isValid());
    EXPECT_EQ(d.linhaAtual(), 0);
}

} // namespace
} // namespace pdv
