/*
 * Tests for ImprimeDataSet, which turns an open DataSet into a printed listing. The listing's
 * layout is inspected through AmbienteRelatorio's aoSair callback, which receives the built report
 * and its laid-out output. Listagem's SetUp installs a callback that copies the orientation, each
 * band's height and the first print of each named element into fixture fields, and the tests read
 * those fields after ImprimeDataSet returns. A test that needs more either wraps the previous
 * callback, keeping the recording, or replaces it, in which case only what the new callback
 * gathers and the entries in saidas are filled. Settings in ConfigRelatorio are changed before a
 * run and checked again afterwards.
 */
#include "AmbienteRelatorio.h"
#include "PinturaGravada.h"

#include "forms/relatorios/ImprimeDataSet.h"
#include "forms/relatorios/PintorRelatorio.h"
#include "forms/relatorios/PreviewRelatorio.h"
#include "forms/relatorios/Relat.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

namespace pdv {
namespace {

// What a test looks at of one element as printed: its first print.
struct Visto {
    // Fields are copied from the element's first ItemDesenho only; later prints of the same
    // element, such as other detail rows, are ignored.
    QString texto;
    QRect area; // relative to the page's printable area
    QFont fonte;
    Qt::Alignment alinhamento;
    bool quebraLinha = false;
};

class Listagem : public teste::AmbienteRelatorio {
protected:
    // Installs the recorder that every test relies on unless it replaces aoSair.
    void SetUp() override
    {
        AmbienteRelatorio::SetUp();
        aoSair = [this](TQuickRep& r, const teste::SaidaVista& s) {
            orientacao = r.orientacao;
            // Keyed by band object name, so a test can read a height even for a band that printed
            // nothing.
            for (TQRBand* b : r.bandas()) alturas[b->objectName()] = b->altura;
            for (const PaginaRelatorio& p : s.layout.paginas)
                for (const ItemDesenho& i : p.itens) {
                    // Items with no source element are skipped, and only an element's first
                    // appearance in page order is kept.
                    if (!i.origem || vistos.contains(i.origem->objectName())) continue;
                    // Only the horizontal margin is taken off; vertical coordinates still include
                    // the top margin, which is why the height checks below subtract
                    // TQuickRep::Margem themselves.
                    vistos[i.origem->objectName()] = {i.texto, i.area.translated(-TQuickRep::Margem, 0),
                                                      i.fonte, i.alinhamento, i.quebraLinha};
                    // Each shape element's first print overwrites separador, so it ends up
                    // describing the last distinct shape met in page order.
                    if (auto* forma = qobject_cast<const TQRShape*>(i.origem))
                        separador = {forma->top(), forma->corCaneta, forma->estiloCaneta};
                }
        };
    }

    // `colunas` visible text fields 30 characters wide (193 pixels), one row each.
    static void abreLargo(DataSet& d, int colunas)
    {
        // Columns are named C1, C2, … and the single row holds "valor 1", "valor 2", …, so a test
        // finds the last column's text and label by number.
        QStringList nomes;
        QList<QVariant> linha;
        for (int i = 0; i < colunas; ++i) {
            nomes << QStringLiteral("C%1").arg(i + 1);
            linha << QStringLiteral("valor %1").arg(i + 1);
            d.adicionaCampo(nomes.back(), Campo::Tipo::Texto, 30);
        }
        d.abre(teste::Linhas(nomes, {linha}));
    }

    // Code, name, quantity, value, a hidden cost and a note; three rows.
    static void abreProdutos(DataSet& d)
    {
        // The third row has a null VALOR and a null OBS: the VALOR total is 1000,25 + 234,25 =
        // 1.234,50 and the QTD total 1000 + 200 + 34 = 1234.
        d.adicionaCampo(QStringLiteral("CODIGO"), Campo::Tipo::Inteiro).alinhamento = Qt::AlignRight;
        Campo& nome = d.adicionaCampo(QStringLiteral("NOME"), Campo::Tipo::Texto, 20);
        nome.rotulo = QStringLiteral("Descrição");
        d.adicionaCampo(QStringLiteral("QTD"), Campo::Tipo::Inteiro).alinhamento = Qt::AlignRight;
        d.adicionaCampo(QStringLiteral("VALOR"), Campo::Tipo::Moeda).alinhamento = Qt::AlignRight;
        // Hidden: it must get neither a column nor a total, nor take any width.
        d.adicionaCampo(QStringLiteral("CUSTO"), Campo::Tipo::Moeda).visivel = false;
        d.adicionaCampo(QStringLiteral("OBS"), Campo::Tipo::Texto, 10);
        d.abre(teste::Linhas({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("QTD"),
                              QStringLiteral("VALOR"), QStringLiteral("CUSTO"), QStringLiteral("OBS")},
                             {{1, u"Arroz"_qs, 1000, 1000.25, 5.0, u"a"_qs},
                              {2, u"Feijão"_qs, 200, 234.25, 5.0, u"b"_qs},
                              {3, u"Sal"_qs, 34, QVariant(), 5.0, QVariant()}},
                             {QMetaType::Int, QMetaType::QString, QMetaType::Int, QMetaType::Double,
                              QMetaType::Double, QMetaType::QString}));
    }

    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    QMap<QString, int> alturas;
    QMap<QString, Visto> vistos;
    struct {
        // -1 means no shape was seen; tests reset this between cases.
        int topo = -1;
        QColor cor;
        Qt::PenStyle estilo = Qt::NoPen;
    } separador;
};

TEST_F(Listagem, LarguraDaColuna)
{
    const struct {
        int caracteres;
        int pixels;
    } casos[] = {{0, 0}, {1, 6}, {3, 19}, {10, 64}, {25, 161}, {30, 193}, {100, 644}};
    // Every pair in the table matches 6.44 pixels per character rounded: 3 × 6.44 = 19.32 → 19 and
    // 30 × 6.44 = 193.2 → 193.
    for (const auto& c : casos) EXPECT_EQ(LarguraColuna(c.caracteres), c.pixels) << c.caracteres;
}

TEST_F(Listagem, RetratoPaisagemELinhasQuebradas)
{
    // 193-pixel columns, 6 apart: three fit portrait's 740, five pass landscape's 980.
    const struct {
        int colunas;
        QPageLayout::Orientation orientacao;
        int alturaDetalhe;
        QPoint ultimaColuna;
    } casos[] = {
        {3, QPageLayout::Portrait, 17, {398, 3}},
        {4, QPageLayout::Landscape, 17, {597, 3}},
        {6, QPageLayout::Landscape, 34, {199, 20}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.colunas);
        // The fixture's recorded state persists between loop iterations, so each case clears it
        // first.
        saidas.clear();
        vistos.clear();
        separador = {};
        DataSet d;
        abreLargo(d, c.colunas);
        ImprimeDataSet(QStringLiteral("Largo"), d, {});
        ASSERT_EQ(saidas.size(), 1u);
        EXPECT_TRUE(saidas[0].visualizar);
        EXPECT_EQ(orientacao, c.orientacao);
        EXPECT_EQ(saidas[0].layout.orientacao, c.orientacao);
        EXPECT_EQ(alturas[u"QRBand2"_qs], c.alturaDetalhe);
        EXPECT_EQ(alturas[u"QRBandColunas"_qs], c.alturaDetalhe);

        const QString ultima = QStringLiteral("C%1").arg(c.colunas);
        const Visto texto = vistos[u"qrt"_qs + ultima];
        const Visto rotulo = vistos[u"lbl"_qs + ultima];
        EXPECT_EQ(texto.texto, QStringLiteral("valor %1").arg(c.colunas));
        EXPECT_EQ(texto.area.width(), 193);
        EXPECT_EQ(texto.area.left(), c.ultimaColuna.x());
        EXPECT_EQ(rotulo.texto, ultima);
        EXPECT_EQ(rotulo.area.left(), c.ultimaColuna.x());
        // Bottom-aligned: the header label one pixel above its band's bottom, the text on the bottom.
        EXPECT_EQ(texto.area.bottom() + 1 - alturas[u"QRBand1"_qs] - alturas[u"QRBandColunas"_qs] -
                      TQuickRep::Margem,
                  c.alturaDetalhe);
        // Here + 2 instead of + 1: the label ends one pixel above the column-header band's bottom.
        EXPECT_EQ(rotulo.area.bottom() + 2 - alturas[u"QRBand1"_qs] - TQuickRep::Margem, c.alturaDetalhe);

        // A detail band taller than one 17-pixel line means the columns wrapped, and only then is
        // a separator drawn between records.
        const bool quebrou = c.alturaDetalhe > 17;
        EXPECT_EQ(vistos.contains(u"shpSeparador"_qs), quebrou);
        if (quebrou) {
            EXPECT_EQ(separador.topo, 0);
            EXPECT_EQ(separador.cor, QColor(225, 225, 225));
            EXPECT_EQ(separador.estilo, Qt::DotLine);
            EXPECT_EQ(vistos[u"shpSeparador"_qs].area.width(), 980);
        }
    }
}

TEST_F(Listagem, TotaisEContagem)
{
    DataSet d;
    abreProdutos(d);
    ImprimeDataSet(QStringLiteral("Produtos"), d,
                   QStringLiteral(";qtd;;Valor;;NOME|'TOTAL GERAL';;CUSTO;;OBS|COUNT(OBS);"));
    ASSERT_EQ(saidas.size(), 1u);
    EXPECT_EQ(saidas[0].titulo, QStringLiteral("Produtos"));

    const struct {
        const char* elemento;
        QString texto;
        Qt::Alignment alinhamento;
    } casos[] = {
        {"expQTD", QStringLiteral("1234"), Qt::AlignRight},
        {"expVALOR", QStringLiteral("1.234,50"), Qt::AlignRight},
        {"expNOME", QStringLiteral("TOTAL GERAL"), Qt::AlignLeft},
        {"expOBS", QStringLiteral("3"), Qt::AlignLeft},
    };
    // The - 2 here and + 2 below cancel: every summary element must share expQTD's top.
    const int topoResumo = vistos[u"expQTD"_qs].area.top() - 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elemento);
        ASSERT_TRUE(vistos.contains(QString::fromLatin1(c.elemento)));
        const Visto& v = vistos[QString::fromLatin1(c.elemento)];
        EXPECT_EQ(v.texto, c.texto);
        EXPECT_TRUE(v.fonte.bold());
        EXPECT_EQ(v.alinhamento, c.alinhamento);
        EXPECT_EQ(v.area.top(), topoResumo + 2);
        // Under its column.
        const Visto& coluna = vistos[u"qrt"_qs + QString::fromLatin1(c.elemento).mid(3)];
        EXPECT_EQ(v.area.left(), coluna.area.left());
        EXPECT_EQ(v.area.width(), coluna.area.width());
    }
    EXPECT_FALSE(vistos.contains(u"expCUSTO"_qs));
    EXPECT_FALSE(vistos.contains(u"qrtCUSTO"_qs));
    EXPECT_FALSE(vistos.contains(u"expCODIGO"_qs));
    EXPECT_EQ(vistos[u"lblRegistros"_qs].texto, QStringLiteral("3 Registro(s)."));
    EXPECT_EQ(vistos[u"lblRegistros"_qs].area.left(), 1);
    // Under the totals: it covers none of them, the first column's included.
    EXPECT_EQ(vistos[u"lblRegistros"_qs].area.top(), vistos[u"expQTD"_qs].area.bottom() + 3);
    EXPECT_EQ(vistos[u"lblNOME"_qs].texto, QStringLiteral("Descrição"));
    // Columns 64 + 6 apart; the hidden cost takes no room.
    EXPECT_EQ(vistos[u"qrtNOME"_qs].area.left(), 70);
    // After NOME come its 129 pixels (20 characters), QTD's 64 and VALOR's 77, each followed by a
    // 6-pixel gap; hidden CUSTO adds nothing.
    EXPECT_EQ(vistos[u"qrtOBS"_qs].area.left(), 70 + 129 + 6 + 64 + 6 + 77 + 6);
}

TEST_F(Listagem, TituloDeVariasLinhas)
{
    ConfigRelatorio.tamanhoFonte = 10;
    DataSet d;
    abreLargo(d, 1);
    // Both "\r\n" and a lone "\r" split the title; each extra line sits 16 pixels lower at size
    // 10, and the title band grows from 83 by 2 × 16.
    ImprimeDataSet(QStringLiteral("Clientes\r\nAtivos\rSão Paulo"), d, {});
    EXPECT_EQ(vistos[u"lblTitleRelat"_qs].texto, QStringLiteral("Clientes"));
    EXPECT_EQ(vistos[u"lblTitulo2"_qs].texto, QStringLiteral("Ativos"));
    EXPECT_EQ(vistos[u"lblTitulo3"_qs].texto, QStringLiteral("São Paulo"));
    EXPECT_EQ(vistos[u"lblTitulo2"_qs].area.top() - vistos[u"lblTitleRelat"_qs].area.top(), 16);
    EXPECT_EQ(vistos[u"lblTitulo3"_qs].area.top() - vistos[u"lblTitleRelat"_qs].area.top(), 32);
    EXPECT_EQ(vistos[u"lblTitulo2"_qs].fonte.pointSize(), 10);
    EXPECT_EQ(vistos[u"lblTitulo2"_qs].fonte.bold(), vistos[u"lblTitleRelat"_qs].fonte.bold());
    EXPECT_EQ(alturas[u"QRBand1"_qs], 83 + 32);
    // The separator line stays under the last title line.
    EXPECT_GT(vistos[u"QRPDFShape1"_qs].area.top(), vistos[u"lblTitulo3"_qs].area.bottom());
    // Only the first title line becomes the output's title.
    EXPECT_EQ(saidas[0].titulo, QStringLiteral("Clientes"));
}

TEST_F(Listagem, ConfiguracaoUsadaEDepoisRestaurada)
{
    ConfigRelatorio.tamanhoFonte = 10;
    ConfigRelatorio.indiceImpressora = 3;
    ConfigRelatorio.paisagem = true;
    ConfigRelatorio.ajusteAutomatico = true;
    ConfigRelatorio.visualizar = false;
    // The user picks another printer while the report is out.
    aoSair = [this, anterior = aoSair](TQuickRep& r, const teste::SaidaVista& s) {
        anterior(r, s);
        r.indiceImpressora = 5;
    };
    DataSet d;
    abreProdutos(d);
    ImprimeDataSet(QStringLiteral("Produtos"), d, {});

    ASSERT_EQ(saidas.size(), 1u);
    EXPECT_FALSE(saidas[0].visualizar);
    EXPECT_EQ(saidas[0].indiceImpressora, 3);
    EXPECT_EQ(orientacao, QPageLayout::Landscape);
    EXPECT_EQ(vistos[u"qrtNOME"_qs].fonte.pointSize(), 10);
    // Word wrap follows from ajusteAutomatico being on for this run.
    EXPECT_TRUE(vistos[u"qrtNOME"_qs].quebraLinha);
    EXPECT_EQ(vistos[u"lblNOME"_qs].fonte.pointSize(), 10);

    // Font, orientation, adjustment and preview go back to their defaults after the run, while the
    // printer chosen during it is kept.
    EXPECT_EQ(ConfigRelatorio.tamanhoFonte, 8);
    EXPECT_EQ(ConfigRelatorio.indiceImpressora, 5);
    EXPECT_FALSE(ConfigRelatorio.paisagem);
    EXPECT_FALSE(ConfigRelatorio.ajusteAutomatico);
    EXPECT_TRUE(ConfigRelatorio.visualizar);

    // The next listing uses the printer, with the defaults.
    saidas.clear();
    // With no callback nothing is recorded in the fixture fields, yet saidas still receives the
    // output.
    aoSair = nullptr;
    ImprimeDataSet(QStringLiteral("Produtos"), d, {});
    ASSERT_EQ(saidas.size(), 1u);
    EXPECT_TRUE(saidas[0].visualizar);
    EXPECT_EQ(saidas[0].indiceImpressora, 5);
    EXPECT_EQ(saidas[0].layout.orientacao, QPageLayout::Portrait);
}

TEST_F(Listagem, VoltaALinhaLembradaTambemComErro)
{
    // The first pass uses the fixture's recorder; the second replaces it with one that throws, and
    // the replacement stays for the rest of the test.
    for (const bool falha : {false, true}) {
        SCOPED_TRACE(falha);
        ConfigRelatorio.paisagem = true;
        ConfigRelatorio.tamanhoFonte = 12;
        if (falha)
            aoSair = [](TQuickRep&, const teste::SaidaVista&) {
                throw ErroPdv(QStringLiteral("Sem papel."));
            };
        DataSet d;
        abreProdutos(d);
        // Row 1 is the second row; it must be current again after printing, whether ImprimeDataSet
        // returns or throws.
        d.vaiPara(1);
        if (falha)
            EXPECT_THROW(ImprimeDataSet(QStringLiteral("Produtos"), d, {}), ErroPdv);
        else
            ImprimeDataSet(QStringLiteral("Produtos"), d, {});
        EXPECT_EQ(d.linhaAtual(), 1);
        EXPECT_FALSE(ConfigRelatorio.paisagem);
        EXPECT_EQ(ConfigRelatorio.tamanhoFonte, 8);
    }
}

// The first page as a printer gets it: the title, a line's value, the totals under their columns
// and the count under them.
TEST_F(Listagem, PaginaPintadaComTituloValorETotal)
{
    DataSet d;
    abreProdutos(d);
    teste::PinturaGravada pagina;
    // Replaces the recorder: the first page is painted into a recording device that keeps each
    // text with its position.
    aoSair = [&](TQuickRep&, const teste::SaidaVista& s) {
        ASSERT_FALSE(s.layout.paginas.empty());
        QPainter pintor(&pagina);
        PintaPagina(pintor, s.layout.paginas.front());
    };
    ImprimeDataSet(QStringLiteral("Produtos da loja"), d, QStringLiteral(";VALOR;;QTD;"));
    const auto* titulo = pagina.acha(u"Produtos da loja"_qs);
    // A detail value prints without a thousands separator, while its total does.
    const auto* valor = pagina.acha(u"1000,25"_qs);
    const auto* total = pagina.acha(u"1.234,50"_qs);
    const auto* totalQtd = pagina.acha(u"1234"_qs);
    const auto* contagem = pagina.acha(u"3 Registro(s)."_qs);
    ASSERT_TRUE(titulo && valor && total && totalQtd && contagem);
    EXPECT_LT(titulo->posicao.y(), valor->posicao.y());
    EXPECT_LT(valor->posicao.y(), total->posicao.y());
    EXPECT_EQ(total->posicao.y(), totalQtd->posicao.y());
    EXPECT_GT(contagem->posicao.y(), total->posicao.y());
    // Right-aligned under the value's column: both end at the column's right edge.
    QFontMetricsF metricaValor(vistos[u"qrtVALOR"_qs].fonte), metricaTotal(vistos[u"expVALOR"_qs].fonte);
    // Ends are compared through each text's advance in its font, allowing 2 pixels of difference.
    EXPECT_NEAR(valor->posicao.x() + metricaValor.horizontalAdvance(valor->texto),
                total->posicao.x() + metricaTotal.horizontalAdvance(total->texto), 2.0);
}

// A column is never narrower than its caption, its widest value or its total in the fonts they
// print in, whatever its display width says; the other columns move right to make room.
TEST_F(Listagem, ColunaNuncaCortaRotuloValorOuTotal)
{
    DataSet d;
    d.adicionaCampo(QStringLiteral("UF"), Campo::Tipo::Texto, 2);
    d.adicionaCampo(QStringLiteral("QTD"), Campo::Tipo::Inteiro, 3).alinhamento = Qt::AlignRight;
    Campo& situacao = d.adicionaCampo(QStringLiteral("SIT"), Campo::Tipo::Texto, 1);
    situacao.rotulo = QStringLiteral("Situação do cadastro");
    d.adicionaCampo(QStringLiteral("NOME"), Campo::Tipo::Texto, 30);
    // QTD values of 999999999 sum to 1999999998 in the bold total, wider than any single value;
    // SIT's one-character width is narrower than its caption.
    d.abre(teste::Linhas(
        {u"UF"_qs, u"QTD"_qs, u"SIT"_qs, u"NOME"_qs},
        {{u"SP"_qs, 999999999, u"A"_qs, u"Arroz"_qs}, {u"MG"_qs, 999999999, u"I"_qs, u"Feijão"_qs}},
        {QMetaType::QString, QMetaType::LongLong, QMetaType::QString, QMetaType::QString}));
    ImprimeDataSet(QStringLiteral("Estreita"), d, QStringLiteral(";QTD;"));
    const auto cabe = [&](const char* elemento, const QString& texto) {
        const Visto& v = vistos[QString::fromLatin1(elemento)];
        EXPECT_EQ(v.texto, texto) << elemento;
        EXPECT_GE(v.area.width(), QFontMetricsF(v.fonte).horizontalAdvance(texto)) << elemento;
    };
    cabe("qrtUF", u"SP"_qs);
    cabe("qrtQTD", u"999999999"_qs);
    cabe("expQTD", u"1999999998"_qs); // bold, and wider than any value
    cabe("lblSIT", u"Situação do cadastro"_qs);
    // NOME's 30 characters already fit its values and caption, so it keeps LarguraColuna(30) and
    // only moves to 6 pixels past SIT's widened right edge.
    EXPECT_EQ(vistos[u"qrtNOME"_qs].area.width(), LarguraColuna(30)); // wide enough already
    EXPECT_EQ(vistos[u"qrtNOME"_qs].area.left(),
              vistos[u"qrtSIT"_qs].area.left() + vistos[u"qrtSIT"_qs].area.width() + 6);
}

// Nothing is wider than a line of the page: a number still longer shows as "###", never as
// another number cut short.
TEST_F(Listagem, NumeroQueNaoCabeNaLinha)
{
    DataSet d;
    d.adicionaCampo(QStringLiteral("NUMERO"), Campo::Tipo::Texto, 3).alinhamento = Qt::AlignRight;
    d.adicionaCampo(QStringLiteral("NOME"), Campo::Tipo::Texto, 3);
    // Both columns are 3 characters wide; the 200-digit value becomes "###", while the name widens
    // its column and prints whole.
    d.abre(teste::Linhas({u"NUMERO"_qs, u"NOME"_qs}, {{QString(200, u'9'), u"Arroz integral"_qs}}));
    ImprimeDataSet(QStringLiteral("Estreita"), d, {});
    EXPECT_EQ(vistos[u"qrtNUMERO"_qs].texto, QStringLiteral("###"));
    EXPECT_EQ(vistos[u"qrtNOME"_qs].texto, QStringLiteral("Arroz integral"));
}

// Renders a listing of several landscape pages to a PDF file and reads its structure back.
TEST_F(Listagem, PdfComAsPaginasDaListagem)
{
    DataSet d;
    QStringList nomes;
    for (int i = 0; i < 4; ++i) {
        nomes << QStringLiteral("C%1").arg(i + 1);
        d.adicionaCampo(nomes.back(), Campo::Tipo::Texto, 30);
    }
    std::vector<QList<QVariant>> linhas;
    for (int i = 0; i < 80; ++i) linhas.push_back({i, u"b"_qs, u"c"_qs, u"d"_qs});
    // Four 30-character columns need 790 pixels, more than portrait's 740, so the listing comes
    // out landscape.
    d.abre(teste::Linhas(nomes, std::move(linhas)));
    const QString arquivo = caminho(QStringLiteral("listagem.pdf"));
    int paginasDoLayout = 0;
    aoSair = [&](TQuickRep& r, const teste::SaidaVista& s) {
        paginasDoLayout = int(s.layout.paginas.size());
        GravaPdf(s.layout, arquivo, r.titulo);
    };
    ImprimeDataSet(QStringLiteral("Listagem em PDF"), d, {});

    // Landscape: 816 - 76 - 83 - 17 = 640 pixels of rows, 37 a page: 80 rows take three pages.
    EXPECT_EQ(paginasDoLayout, 3);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    // Trimmed because a line break may follow the end marker.
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // Latin-1 maps each byte to one character, so binary streams inside the file cannot break the
    // search.
    const QString texto = QString::fromLatin1(pdf);
    // The negative lookahead excludes "/Pages", the page tree node, so only page objects are
    // counted.
    const qsizetype paginas = texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")));
    EXPECT_EQ(paginas, 3);
    // Letter landscape: 11 × 8.5 inches in points.
    const QRegularExpression caixa(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    int caixas = 0;
    for (const auto& m : caixa.globalMatch(texto)) {
        ++caixas;
        // 11 × 72 = 792 and 8.5 × 72 = 612 points.
        EXPECT_NEAR(m.captured(1).toDouble(), 792, 1);
        EXPECT_NEAR(m.captured(2).toDouble(), 612, 1);
    }
    EXPECT_GE(caixas, 1);
}

// The preview fits the sheet to the window's width from the first show, also when the window
// is shown at its final size (no window manager maximising it afterwards), and after a resize.
TEST_F(Listagem, PreviaAjustaAFolhaALarguraDaJanela)
{
    DataSet d;
    abreProdutos(d);
    std::vector<int> larguras;
    aoSair = [&](TQuickRep& r, const teste::SaidaVista&) {
        TFormPreviewRelat previa(r);
        // Records the sheet's width each time and accepts it when it is at most the scroll area's
        // content width and no more than 40 pixels narrower.
        const auto folhaCabe = [&] {
            const auto* rolagem = previa.findChild<QScrollArea*>(QStringLiteral("rolagem"));
            const auto* folha = previa.findChild<QLabel*>(QStringLiteral("folha"));
            const int largura = folha->width();
            larguras.push_back(largura);
            return largura <= rolagem->contentsRect().width() &&
                   largura >= rolagem->contentsRect().width() - 40;
        };
        previa.resize(900, 700);
        previa.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&previa));
        EXPECT_TRUE(folhaCabe());
        previa.resize(600, 500);
        // Lets the resize be handled before the sheet is measured again.
        QCoreApplication::processEvents();
        EXPECT_TRUE(folhaCabe());
        EXPECT_LT(larguras[1], larguras[0]);
    };
    ImprimeDataSet(QStringLiteral("Produtos"), d, {});
    // Two widths prove the callback ran both checks; a failed ASSERT inside it returns from the
    // callback only.
    ASSERT_EQ(larguras.size(), 2u);
}

} // namespace
} // namespace pdv
