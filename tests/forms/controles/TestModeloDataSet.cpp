#include "data/dataset/DataSet.h"
#include "forms/controles/ModeloDataSet.h"
#include "support/AmbienteTeste.h"
#include "support/CursorContado.h"

#include <memory>

namespace pdv {
namespace {

using teste::CursorContado;
using ModeloDataSetTeste = teste::AmbienteTeste;

TEST_F(ModeloDataSetTeste, ModeloMostraCamposVisiveisEBuscaAoRolar)
{
    int lidas = 0;
    DataSet d;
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

} // namespace
} // namespace pdv
