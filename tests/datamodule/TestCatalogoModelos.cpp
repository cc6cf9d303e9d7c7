#include "core/Excecoes.h"
#include "datamodule/exibicao/ExibicaoCampos.h"
#include "datamodule/modelos/CatalogoModelos.h"
#include "datamodule/modelos/ModelosDados.h"
#include "schema/catalogo/EstruturaFinal.h"
#include "support/AmbienteTeste.h"

namespace pdv {
namespace {

using CatalogoModelosTeste = teste::AmbienteTeste;

// The models, their lookups, the display handlers and the schema catalogue are four files kept by
// hand: every name one of them gives must exist in the others.
TEST_F(CatalogoModelosTeste, ModelosLookupsEExibicoesConferemComOEsquema)
{
    const CatalogoModelos& modelos = CatalogoModelos::Padrao();
    size_t lookups = 0;
    for (const Modelo& m : modelos.modelos()) {
        EXPECT_FALSE(EstruturaFinal::Padrao().colunas(m.tabela).isEmpty()) << qPrintable(m.nome);
        for (const LookupModelo& l : m.lookups) {
            ++lookups;
            const QString onde = m.nome + u'.' + l.campo;
            // The own key is a column, or a lookup field listed before this one.
            const LookupModelo* anterior = m.lookup(l.chavePropria);
            EXPECT_TRUE(m.temCampo(l.chavePropria) && (!anterior || anterior < &l)) << qPrintable(onde);
            const Modelo* relacionado = modelos.modelo(l.modeloRelacionado);
            ASSERT_NE(relacionado, nullptr) << qPrintable(onde);
            EXPECT_TRUE(relacionado->temCampo(l.chaveRelacionada)) << qPrintable(onde);
            EXPECT_TRUE(relacionado->temCampo(l.campoResultado)) << qPrintable(onde);
        }
    }
    EXPECT_EQ(modelos.modelos().size(), 132u);
    EXPECT_EQ(lookups, 139u);

    for (const ExibicaoCampo& e : CatalogoExibicao::Padrao().handlers())
        for (const QString& campo : e.campos) {
            const Modelo* m = modelos.modelo(campo.section(u'.', 0, 0));
            ASSERT_NE(m, nullptr) << qPrintable(campo);
            EXPECT_TRUE(m->temCampo(campo.section(u'.', 1))) << qPrintable(e.nome + u' ' + campo);
        }
}

TEST_F(CatalogoModelosTeste, ArquivoInvalidoNomeiaALinha)
{
    const char* invalidos[] = {
        "NOME = tA.B (C = D)",                  // before any model
        "[tA] A\n[ta] A",                       // the same model twice
        "[tA] A\nNOME = tB.NOME (RESP CODIGO)", // no "=" in the keys
    };
    for (const char* texto : invalidos)
        EXPECT_THROW(CatalogoModelos::Le(QString::fromLatin1(texto)), ErroPdv) << texto;
    EXPECT_EQ(CatalogoModelos::Padrao().modelo(u"TRECEBER"_qs)->tabela, u"RECEBER"_qs);
}

// A grid shows a field's caption, or its bare column name when it has none: every field a grid
// shows has one, short enough for a column header and told apart from the model's other fields.
TEST_F(CatalogoModelosTeste, TodoCampoVisivelTemRotulo)
{
    const ModelosDados modelos(nullptr);
    size_t visiveis = 0;
    for (const auto& d : modelos.modelos()) {
        QHash<QString, QString> porRotulo;
        for (const auto& c : d->campos()) {
            if (!c->visivel) continue;
            ++visiveis;
            const QString onde = d->objectName() + u'.' + c->nome;
            EXPECT_FALSE(c->rotulo.trimmed().isEmpty()) << qPrintable(onde);
            EXPECT_LE(c->rotulo.size(), 25) << qPrintable(onde + u' ' + c->rotulo);
            const QString outro = porRotulo.value(c->rotulo);
            EXPECT_TRUE(outro.isEmpty())
                << qPrintable(QStringLiteral("%1 e %2: %3").arg(onde, outro, c->rotulo));
            porRotulo.insert(c->rotulo, c->nome);
        }
    }
    EXPECT_GT(visiveis, 1800u); // the models were built
}

// The caption a field's own line gives (its table's, for a column; its model's, for a lookup or
// calculated field) before the one every column of its name shares.
TEST_F(CatalogoModelosTeste, RotuloProprioAntesDoGeral)
{
    const ModelosDados modelos(nullptr);
    const struct {
        const char* modelo;
        const char* campo;
        const char* rotulo;
    } casos[] = {
        {"tNf", "BICMS", "Base ICMS"},               // a column of the table
        {"tNf", "FPAGTO", "Forma de Pagto."},        //
        {"tServico", "CODAUX1", "Cód. Auxiliar 1"},  // the table's, in another model of it
        {"tReceber", "VENCTO", "Vencimento"},        // the shared one
        {"tMovint", "VENDOR", "Informa Vendedor"},   // the table's over the shared "Vendedor"
        {"tPrevnd", "VENDOR", "Vendedor"},           // which the other tables keep
        {"tEstoque", "ALIQ_PIS", "Alíq. PIS"},       // a lookup field
        {"tCredito", "FANTASIA", "Fantasia Filial"}, // a lookup's over the shared "Fantasia"
        {"tPessoa", "CIDADE", "Cidade"},             // a lookup with the shared one
        {"tEstoque", "LucroVnd", "Lucro s/ Venda"},  // a calculated field
        {"tfc_credant", "PIS", "Crédito PIS"},       //
    };
    for (const auto& c : casos) {
        const QString modelo = QString::fromLatin1(c.modelo);
        const QString campo = QString::fromLatin1(c.campo);
        const QString esperado = QString::fromUtf8(c.rotulo);
        EXPECT_EQ(modelos.modelo(modelo).campo(campo).rotulo, esperado) << c.modelo << '.' << c.campo;
        EXPECT_EQ(
            CatalogoModelos::Padrao().rotulo(*CatalogoModelos::Padrao().modelo(modelo), campo.toLower()),
            esperado)
            << c.modelo << '.' << c.campo;
    }
}

// rotulos.txt refuses, naming its line, whatever would leave a caption unused or ambiguous.
TEST_F(CatalogoModelosTeste, RotulosInvalidosNomeiamALinha)
{
    // OBS is a column of RECEBER that tA's lookup replaces; JUROS is calculated.
    const QString modelos = QStringLiteral("rotulo: VALOR = Valor\n"
                                           "rotulo: OBS = Observação\n"
                                           "[tA] RECEBER\n"
                                           "NOMECLI = tA.OBS (RESP = CODIGO)\n"
                                           "OBS = tA.REFCIA (CODIGO = CODIGO)\n"
                                           "calculados: JUROS\n");
    const QString validos = QStringLiteral("# a comment\n"
                                           "RECEBER.VALORAB = Valor em Aberto\n"
                                           "tA.NomeCli = Nome Cliente\n"
                                           "\n"
                                           "TA.JUROS =  Juros  \n"
                                           "receber.obs = Obs. da Conta\n");
    const CatalogoModelos c = CatalogoModelos::Le(modelos, validos);
    const Modelo& a = *c.modelo(u"tA"_qs);
    EXPECT_EQ(c.rotulo(a, u"valorab"_qs), u"Valor em Aberto"_qs);
    EXPECT_EQ(c.rotulo(a, u"NOMECLI"_qs), u"Nome Cliente"_qs);
    EXPECT_EQ(c.rotulo(a, u"JUROS"_qs), u"Juros"_qs);
    EXPECT_EQ(c.rotulo(a, u"VALOR"_qs), u"Valor"_qs);
    EXPECT_EQ(c.rotulo(a, u"OBS"_qs), u"Observação"_qs); // the lookup, not the column it replaces
    EXPECT_TRUE(c.rotulo(a, u"VENCTO"_qs).isEmpty());

    const struct {
        const char* rotulos;
        int linha;
    } invalidos[] = {
        {"RECEBER.VALORAB Valor em Aberto", 1},                 // no "="
        {"VALORAB = Valor em Aberto", 1},                       // no table or model
        {"RECEBER.VALORAB =", 1},                               // no caption
        {"RECEBER.VALORAB.X = A", 1},                           //
        {"PAGAR.VALORAB = Valor em Aberto", 1},                 // a table of no model
        {"tB.NOMECLI = Nome Cliente", 1},                       // no such model
        {"RECEBER.NADA = Nada", 1},                             // no such column
        {"RECEBER.NOMECLI = Nome Cliente", 1},                  // a lookup under the table
        {"tA.VALORAB = Valor em Aberto", 1},                    // a column under the model
        {"tA.NADA = Nada", 1},                                  // no such field
        {"RECEBER.VALOR = Valor", 1},                           // the shared caption again
        {"# x\nRECEBER.VALORAB = A\n\nreceber.valorab = B", 4}, // twice, any case
        {"tA.JUROS = A\nTA.juros = A", 2},                      //
    };
    for (const auto& i : invalidos) {
        const QString rotulos = QString::fromLatin1(i.rotulos);
        try {
            CatalogoModelos::Le(modelos, rotulos);
            ADD_FAILURE() << "aceito: " << i.rotulos;
        } catch (const ErroPdv& e) {
            EXPECT_TRUE(e.texto().startsWith(QStringLiteral("rotulos.txt, linha %1:").arg(i.linha)))
                << qPrintable(e.texto());
        }
    }
}

} // namespace
} // namespace pdv
