#include "data/CatalogoTabelas.h"
#include "data/Consultas.h"
#include "schema/AtualizacaoFixture.h"
#include "schema/catalogo/EstruturaFinal.h"
#include "support/ImprimeQString.h"

namespace pdv::teste {
namespace {

// What the catalogue says a database holds after one update of a new base, against that database:
// the same tables, each with the same columns in the same order and types of the same class.
TEST_F(AtualizacaoFixture, EstruturaFinalEhADaBaseAtualizada)
{
    abre(Modelo::Atualizada);
    AbreSql(QStringLiteral("SELECT name FROM sysobjects WHERE xtype = 'U' ORDER BY name"), &base->tQry2);
    QStringList tabelas;
    for (base->tQry2.primeiro(); !base->tQry2.fim(); base->tQry2.proximo())
        tabelas << base->tQry2.campo(QStringLiteral("name")).texto().toUpper();
    tabelas.sort();
    const EstruturaFinal& final = EstruturaFinal::Padrao();
    EXPECT_EQ(final.tabelas(), tabelas);

    DataSet& sp = base->tStoredProc;
    for (const QString& tabela : tabelas) {
        QStringList naBase, noCatalogo;
        ColunasTabela(tabela);
        for (sp.primeiro(); sp.ativo() && !sp.fim(); sp.proximo())
            naBase << sp.campo(QStringLiteral("COLUMN_NAME")).texto().toUpper() + u' ' +
                          sp.campo(QStringLiteral("TYPE_NAME")).texto().section(u' ', 0, 0).toLower();
        for (const ColunaExigida& c : final.colunas(tabela))
            noCatalogo << c.nome.toUpper() + u' ' + c.tipo.section(u'(', 0, 0).trimmed().toLower();
        EXPECT_EQ(noCatalogo.join(u", "), naBase.join(u", ")) << qPrintable(tabela);
    }
}

} // namespace
} // namespace pdv::teste
