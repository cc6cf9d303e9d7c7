/*
 * Checks the display catalogue, which turns a stored field value into the text a grid shows for
 * it. Each case finds a model field's handler by name through mostra and compares the text the
 * handler gives. A tax code the handler does not know must show one message box and cancel
 * silently. Name lookups ignore case. The catalogue's reader must refuse malformed handler text
 * with ErroPdv. All tests use the default catalogue and the test environment's desk, which records
 * the boxes shown.
 */
#include "core/Excecoes.h"
#include "datamodule/exibicao/ExibicaoCampos.h"
#include "support/AmbienteTeste.h"
#include "support/ImprimeQString.h"

namespace pdv {
namespace {

using ExibicaoCampos = teste::AmbienteTeste;

// Returns a placeholder text when the field has no handler, so a missing handler fails the
// comparison instead of dereferencing null.
QString mostra(const char* modelo, const char* campo, const QVariant& valor)
{
    const ExibicaoCampo* e =
        CatalogoExibicao::Padrao().doCampo(QString::fromLatin1(modelo), QString::fromLatin1(campo));
    if (!e) return QStringLiteral("<sem exibição>");
    return e->texto(valor);
}

// The cases cover codes mapped to words and unknown codes, which come back as typed, quoted,
// upper-cased or empty depending on the handler. They also cover number formats with a dot for
// thousands and a comma for decimals: 2468.25 gives "2.468,2500", a whole 3 gives a bare "3", and
// -12.5 in VALORTOT shows "12,50", with no sign.
TEST_F(ExibicaoCampos, CodigosEFormatosComoOsCamposOsMostram)
{
    const struct {
        const char* modelo;
        const char* campo;
        // A QVariant, because the cases mix strings and numbers. A null QString stands for an
        // empty column, which shows as "".
        QVariant valor;
        const char* texto;
    } casos[] = {
        {"tReceber", "POSICAO", QStringLiteral("PG01"), "Quitado"},
        {"tReceber", "POSICAO", QStringLiteral("XY"), "XY"},
        {"tPagar", "POSICAO", QStringLiteral("AB"), "Aberto"},
        {"tPessoa", "TPCAD", QStringLiteral("Z"), "Z"},
        {"tPessoa", "TPCAD", QStringLiteral("T"), "Transportadora"},
        {"tNf", "NFE_SIT", QStringLiteral("Z"), "'Z'"},
        {"tNf", "NFE_SIT", QStringLiteral(" A "), "Autorizado"},
        {"tCotacao", "POSICAO", QStringLiteral("Q"), "Aberto"},
        {"tRecibos", "OP", QStringLiteral("Q"), ""},
        {"tMovpdv", "ESPECIE", QStringLiteral("dn"), "Dinheiro"},
        {"tMovpdv", "ESPECIE", QStringLiteral("dn "), "DN "}, // not trimmed
        {"tEstoque", "QUANTM", 3, "3"},
        {"tEstoque", "QUANTM", 3.5, "3,5000"},
        {"tEstoque", "QUANTM", 2468.25, "2.468,2500"},
        {"tAdmc", "TAXA", 5, "5%"},
        {"tAdmc", "TAXA", 2.5, "2,500%"},
        {"tFunario", "FATOR1", 5, "5,000%"},
        {"tReceber", "VALOR", 0, "0,00"},
        {"tReceber", "VALOR", 1234.5, "1.234,50"},
        {"tRazaLoja", "VALORTOT", -12.5, "12,50"},
        {"tPrevnd", "CODIGO", 123, "0000000123"},
        {"tfc_credant", "MES", 1, "Jan."},
        {"tfc_credant", "MES", 2, "Fev."},
        {"tfc_credant", "MES", 13, "."},
        {"tRecebido", "PROCESSO", -2, "Bx Auto Ch"},
        {"tRecebido", "PROCESSO", 7, "7"},
        {"tRazaLoja", "MOVTO", QStringLiteral("VE-"), "Cnc. Venda"},
        {"tRazaLoja", "MOVTO", QStringLiteral("VE"), "Venda"},
        {"tRazaLoja", "MOVTO", QStringLiteral("EN-"), "Baixa de Encomenda"},
        {"tRazaLoja", "MOVTO", QStringLiteral("EN"), "Encomenda"},
        {"tRazaLoja", "MOVTO", QStringLiteral("CE-"), "Cancel. de Encomenda"},
        {"tRazaLoja", "MOVTO", QStringLiteral("VED"), "Dev.Venda"},
        {"tRazaLoja", "MOVTO", QStringLiteral("QQ"), "QQ"},
        {"tMovpdv", "MOVTO", QStringLiteral("ve-"), "Cnc Venda"},
        {"tMovpdv", "MOVTO", QStringLiteral("xy"), "'XY'"},
        {"tChRec", "DEVOLUC", QString(), ""},
        {"tChRec", "DEVOLUC", QStringLiteral("1"), "Sim"},
        {"tChRec", "DEVOLUC", QStringLiteral("N"), "Não"},
        {"tVenda", "FLAGVND", QStringLiteral("2D"), "ECF"},
        {"tVendai", "ALIQUOTA", QStringLiteral("T1700"), "17,00%"},
        {"tVendai", "ALIQUOTA", QStringLiteral("F"), "ST"},
        {"tVendai", "ALIQUOTA", QStringLiteral("T17"), "T17"},
        {"tEstoque", "TIPO", QStringLiteral("00"), "00 - Mercadoria para Revenda"},
        {"tEstoque", "TIPO", QStringLiteral("77"), "77 - '77'"},
        {"tCompra", "REFCIA", QStringLiteral("55-123456789"), "NF-e :: 123456789"},
        {"tNf", "MODELO", QStringLiteral("01"), "Nota Fiscal"},
        {"tEstoque", "ICMS_SAI", QString(), ""},
        {"tEstPDV", "ICMS_SAI", QStringLiteral("F"), "Subst. Tributária"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(mostra(c.modelo, c.campo, c.valor), QString::fromUtf8(c.texto))
            << c.modelo << '.' << c.campo << " = " << qPrintable(c.valor.toString());
    // Matching texts are not enough: no handler may have recorded anything on the desk along the
    // way.
    EXPECT_TRUE(desk.registros.empty());
}

TEST_F(ExibicaoCampos, TributoDesconhecidoAvisaECancela)
{
    // For an unknown code the handler both shows a box naming the value and throws
    // AbortoSilencioso. The box text is checked exactly.
    EXPECT_THROW(mostra("tServico", "ICMS_SAI", QStringLiteral("X")), AbortoSilencioso);
    EXPECT_EQ(desk.textosDasCaixas(),
              QStringList{QStringLiteral("Parâmetro inválido em fisco_CheckDescTributo: 'X'.")});
}

TEST_F(ExibicaoCampos, CamposSemExibicaoEArquivoInvalido)
{
    // A field with no handler gives nullptr. The next line shows that neither the model name nor
    // the field name is matched by case.
    EXPECT_EQ(CatalogoExibicao::Padrao().doCampo(u"tReceber", u"HISTORICO"), nullptr);
    EXPECT_NE(CatalogoExibicao::Padrao().doCampo(u"TRECEBER", u"posicao"), nullptr);
    // Each text breaks one rule of the handler file, and Le must throw ErroPdv for every one. The
    // fifth text gives the same field in another case under a second handler, so duplicates are
    // found regardless of case.
    const char* invalidos[] = {
        "campos: tA.B",                         // outside a section
        "[h]\nformato: fracao",                 // unknown format
        "[h]\nregra: outra",                    // unknown rule
        "[h]\nle: primeiros dois",              // not a number
        "[h]\ncampos: tA.B\n[g]\ncampos: ta.b", // one field, two handlers
        "[h]\nqualquer coisa",                  // neither a key nor a code
    };
    for (const char* texto : invalidos)
        EXPECT_THROW(CatalogoExibicao::Le(QString::fromLatin1(texto)), ErroPdv) << texto;
}

} // namespace
} // namespace pdv
