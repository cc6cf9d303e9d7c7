/*
 * Tests DataSet over two kinds of source: a CursorContado, whose int counter shows how many rows
 * it has given, and Linhas, which builds rows from column names and value lists. Each test opens
 * the set and reads values back through campo(). The tests cover fetching in packets, navigation
 * past either end, searches and bookmarks, fields declared before opening (with lookups into
 * another set), and the display and edit text of typed fields.
 */
#include "core/Formatos.h"
#include "data/dataset/DataSet.h"
#include "support/AmbienteTeste.h"
#include "support/BackendRoteirizado.h"
#include "support/CursorContado.h"

#include <QDateTime>

namespace pdv {
namespace {

using teste::CursorContado;
using teste::Linhas;

class DataSetTeste : public teste::AmbienteTeste {};

TEST_F(DataSetTeste, PacotesBuscamSoOQueForPreciso)
{
    // The cursor has 200 rows, but with a packet of 70 only the first 70 are read when the set
    // opens.
    int lidas = 0;
    DataSet d;
    // Set before abre, so that opening reads exactly one packet rather than the default amount.
    d.definePacote(70);
    d.abre(std::make_unique<CursorContado>(200, &lidas));
    EXPECT_EQ(lidas, 70);
    EXPECT_EQ(d.numeroLinhas(), 70);
    EXPECT_FALSE(d.todosBuscados());
    EXPECT_EQ(d.campo(QStringLiteral("codigo")).inteiro(), 1);

    // Sixty-nine steps from row 1 reach row 70, the last row fetched; the next step has to pull a
    // second packet, which takes lidas from 70 to 140.
    for (int i = 0; i < 69; ++i) d.proximo();
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 70);
    d.proximo(); // past the fetched rows: the next packet
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 71);
    EXPECT_EQ(lidas, 140);

    // A negative packet makes the next buscaPacote read everything left, 200 − 140 = 60 rows,
    // after which no fetch remains.
    d.definePacote(-1);
    EXPECT_EQ(d.buscaPacote(), 60);
    EXPECT_TRUE(d.todosBuscados());
    d.ultimo();
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 200);
    // Stepping past the last row sets fim but leaves the current row where it was.
    d.proximo();
    EXPECT_TRUE(d.fim());
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 200); // stays on the last row
}

TEST_F(DataSetTeste, NavegacaoEmDataSetVazioECheio)
{
    DataSet d;
    // Column A with no rows: the set is active yet empty, both fim and inicio hold, linhaAtual is
    // −1, and fields read as null with empty text.
    d.abre(Linhas({QStringLiteral("A")}, {}));
    EXPECT_TRUE(d.ativo());
    EXPECT_TRUE(d.vazio());
    EXPECT_TRUE(d.fim());
    EXPECT_TRUE(d.inicio());
    EXPECT_EQ(d.linhaAtual(), -1);
    EXPECT_TRUE(d.campo(QStringLiteral("A")).ehNulo());
    EXPECT_EQ(d.campo(QStringLiteral("A")).texto(), QString());

    d.abre(Linhas({QStringLiteral("A")}, {{u"x"_qs}, {u"y"_qs}, {u"z"_qs}}));
    EXPECT_FALSE(d.fim());
    QStringList vistos;
    // After this loop fim is true while the current row is still "z", so the first anterior lands
    // on "y".
    for (d.primeiro(); !d.fim(); d.proximo()) vistos << d.campo(QStringLiteral("A")).texto();
    EXPECT_EQ(vistos, (QStringList{u"x"_qs, u"y"_qs, u"z"_qs}));
    d.anterior();
    EXPECT_EQ(d.campo(QStringLiteral("A")).texto(), u"y"_qs);
    // From "y", one step reaches "x" and the next goes past the start; that sets inicio but keeps
    // "x" current.
    d.anterior();
    d.anterior();
    EXPECT_TRUE(d.inicio());
    EXPECT_EQ(d.campo(QStringLiteral("A")).texto(), u"x"_qs);

    // Once closed, a known field reads as null, while an unknown name throws ErroPdv whether or
    // not the set is open.
    d.fecha();
    EXPECT_FALSE(d.ativo());
    EXPECT_TRUE(d.campo(QStringLiteral("A")).ehNulo());
    EXPECT_THROW(d.campo(QStringLiteral("NAOEXISTE")), ErroPdv);
}

TEST_F(DataSetTeste, LocalizaEMarcadores)
{
    int lidas = 0;
    DataSet d;
    // Fifty rows in packets of 10, so code 35 is only found after localiza fetches more packets.
    d.definePacote(10);
    d.abre(std::make_unique<CursorContado>(50, &lidas));
    // Taken on row 1 before any search moves the cursor, so vaiPara can return to it at the end.
    const DataSet::Marcador inicio = d.marcador();

    EXPECT_TRUE(d.localiza(QStringLiteral("CODIGO"), {35})); // beyond the first packet
    EXPECT_EQ(d.campo(QStringLiteral("NOME")).texto(), u"Item 35"_qs);
    // Code 4 is found even though the current row was 35 and codes 40–49 also begin with "Item 4".
    EXPECT_TRUE(d.localiza(QStringLiteral("NOME"), {u"item 4"_qs}, DataSet::SemCaixa | DataSet::Parcial));
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 4);
    // Several fields are joined by ';' and take their values in the same order.
    EXPECT_TRUE(d.localiza(QStringLiteral("CODIGO;NOME"), {7, u"Item 7"_qs}));
    EXPECT_FALSE(d.localiza(QStringLiteral("NOME"), {u"item 7"_qs})); // case matters by default
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 7);        // a failed search keeps the row
    EXPECT_FALSE(d.localiza(QStringLiteral("CODIGO"), {999}));
    EXPECT_TRUE(d.todosBuscados());

    EXPECT_TRUE(d.vaiPara(inicio));
    EXPECT_EQ(d.campo(QStringLiteral("CODIGO")).inteiro(), 1);
    // Returns false for 500 when the set holds only 50 rows.
    EXPECT_FALSE(d.vaiPara(500));
}

TEST_F(DataSetTeste, CamposPersistentesELookup)
{
    DataSet cidades;
    cidades.abre(Linhas({u"CODIGO"_qs, u"NOME"_qs}, {{1, u"Recife"_qs}, {2, u"Natal"_qs}}));

    DataSet filiais;
    // Fields are declared before opening and are bound to the cursor's columns by name, whatever
    // order the columns come in. The references adicionaCampo returns are still used after abre.
    Campo& codigo = filiais.adicionaCampo(QStringLiteral("CODIGO"), Campo::Tipo::Inteiro);
    codigo.rotulo = QStringLiteral("Código");
    filiais.adicionaCampo(QStringLiteral("CIDADE"), Campo::Tipo::Inteiro).visivel = false;
    Campo& nomeCidade = filiais.adicionaCampo(QStringLiteral("CIDADE_NOME"), Campo::Tipo::Texto, 30);
    // For each row, the filiais CIDADE value is matched against the CODIGO column of cidades, and
    // that row's NOME becomes the field's value.
    nomeCidade.lookup = {&cidades, QStringLiteral("CIDADE"), QStringLiteral("CODIGO"),
                         QStringLiteral("NOME")};

    // The column EXTRA has no declared field and stays out of campos().
    filiais.abre(Linhas({u"CIDADE"_qs, u"EXTRA"_qs, u"CODIGO"_qs}, {{2, u"x"_qs, 10}, {3, u"y"_qs, 11}}));
    EXPECT_EQ(filiais.campos().size(), 3u); // columns without a field are not fields
    EXPECT_EQ(filiais.campo(QStringLiteral("CODIGO")).inteiro(), 10);
    // The first row has CIDADE 2, which matches Natal.
    EXPECT_EQ(nomeCidade.texto(), u"Natal"_qs);
    filiais.proximo();
    EXPECT_TRUE(nomeCidade.ehNulo()); // no city 3

    DataSet semColuna;
    semColuna.adicionaCampo(QStringLiteral("FALTA"), Campo::Tipo::Texto);
    // A declared field with no matching column makes abre throw and leaves the set closed.
    EXPECT_THROW(semColuna.abre(Linhas({u"A"_qs}, {})), ErroPdv);
    EXPECT_FALSE(semColuna.ativo());
}

TEST_F(DataSetTeste, TextoDeExibicaoEEdicao)
{
    DataSet d;
    d.adicionaCampo(QStringLiteral("VALOR"), Campo::Tipo::Moeda);
    d.adicionaCampo(QStringLiteral("PRECO"), Campo::Tipo::Numero);
    d.adicionaCampo(QStringLiteral("DATA"), Campo::Tipo::DataHora);
    d.adicionaCampo(QStringLiteral("HORA"), Campo::Tipo::DataHora);
    Campo& situacao = d.adicionaCampo(QStringLiteral("SITUACAO"), Campo::Tipo::Texto, 1);
    // The callback receives the field and whether display text is asked for; edit text returns the
    // raw code.
    situacao.aoObterTexto = [](const Campo& c, bool exibicao) {
        if (!exibicao) return c.texto();
        return c.texto() == u"A" ? QStringLiteral("Aberto") : QStringLiteral("Fechado");
    };
    // The type list covers only the first four columns, in the same order as the names.
    d.abre(Linhas({u"VALOR"_qs, u"PRECO"_qs, u"DATA"_qs, u"HORA"_qs, u"SITUACAO"_qs},
                  {{1234.5, 0.25, QDateTime(QDate(2019, 3, 5), QTime(0, 0)),
                    QDateTime(QDate(2019, 3, 5), QTime(14, 7, 9)), u"A"_qs}},
                  {QMetaType::Double, QMetaType::Double, QMetaType::QDateTime, QMetaType::QDateTime}));
    // The value is shown with a comma, no thousands separator and no trailing zero.
    EXPECT_EQ(d.campo(u"VALOR"_qs).textoExibicao(), u"1234,5"_qs);
    EXPECT_EQ(d.campo(u"VALOR"_qs).moeda(), Currency::deDouble(1234.5));
    EXPECT_EQ(d.campo(u"PRECO"_qs).textoExibicao(), u"0,25"_qs);
    // The format changes only textoExibicao; textoEdicao below still gives the plain number.
    d.campo(u"PRECO"_qs).formatoExibicao = u"0.00%"_qs; // on display only
    EXPECT_EQ(d.campo(u"PRECO"_qs).textoExibicao(), u"0,25%"_qs);
    EXPECT_EQ(d.campo(u"PRECO"_qs).textoEdicao(), u"0,25"_qs);
    // Midnight shows as a date alone, while HORA, which has a time, shows date and time.
    EXPECT_EQ(d.campo(u"DATA"_qs).textoExibicao(), u"05/03/2019"_qs);
    EXPECT_EQ(d.campo(u"HORA"_qs).textoExibicao(), u"05/03/2019 14:07:09"_qs);
    EXPECT_EQ(situacao.textoExibicao(), u"Aberto"_qs);
    EXPECT_EQ(situacao.textoEdicao(), u"A"_qs);
    // The text "A" cannot become an integer, so ErroConversao is thrown rather than a default
    // value being returned.
    EXPECT_THROW(d.campo(u"SITUACAO"_qs).inteiro(), ErroConversao);
}

} // namespace
} // namespace pdv

namespace pdv {
namespace {

// Removing a field by its own name: the name must outlive the field.
TEST(DataSetCampos, RemoveCampoPeloProprioNome)
{
    DataSet d;
    for (const char* nome : {"A", "BB", "CCC"})
        d.adicionaCampo(QString::fromLatin1(nome), Campo::Tipo::Texto);
    d.removeCampo(d.campo(QStringLiteral("BB")).nome);
    ASSERT_EQ(d.campos().size(), 2u);
    // The remaining fields keep their order, so CCC moves to index 1.
    EXPECT_EQ(d.campos()[1]->nome, QStringLiteral("CCC"));
}

} // namespace
} // namespace pdv
