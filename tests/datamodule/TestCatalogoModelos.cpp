#include "core/Excecoes.h"
#include "datamodule/exibicao/ExibicaoCampos.h"
#include "datamodule/modelos/CatalogoModelos.h"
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

} // namespace
} // namespace pdv
