/*
 * Tests TFormRelat, the base report form: its page header texts and geometry, and the paging done
 * by QuickRep->Pagina(), which returns a LayoutRelatorio of pages, each with its placed bands and
 * printed items. Each test sets the globals it depends on (store, multi-store flags, zebra colour)
 * before building the form, builds a DataSet with the fixture helpers and attaches it through
 * QuickRep->dados, then adds bands or elements with new and checks the layout. The AlinhaLeft
 * tests watch elements through QPointer, which becomes null when an element is deleted.
 */
#include "AmbienteRelatorio.h"

#include "forms/relatorios/Relat.h"

#include <QPointer>

namespace pdv {
namespace {

class Relat : public teste::AmbienteRelatorio {
protected:
    // `linhas` rows of a code column.
    void abreDados(DataSet& d, int linhas)
    {
        d.adicionaCampo(QStringLiteral("CODIGO"), Campo::Tipo::Inteiro);
        std::vector<QList<QVariant>> v;
        for (int i = 0; i < linhas; ++i) v.push_back({i + 1});
        d.abre(teste::Linhas({QStringLiteral("CODIGO")}, std::move(v), {QMetaType::Int}));
    }

    // Collects the colour of every detail band in page order across all pages, one per record
    // printed.
    std::vector<QColor> coresDasLinhas(const LayoutRelatorio& layout)
    {
        std::vector<QColor> r;
        for (const PaginaRelatorio& p : layout.paginas)
            for (const BandaPosta& b : p.bandas)
                if (b.banda->tipo == TipoBanda::Detalhe) r.push_back(b.cor);
        return r;
    }
};

TEST_F(Relat, TextoDaPaginaConformeLojasEMultiAnalises)
{
    const struct {
        bool multiLojas;
        bool multiAnalises;
        QString esperado;
    } casos[] = {
        {false, false, QStringLiteral("1.ADMIN | Pág. 3")},
        {false, true, QStringLiteral("1.ADMIN | Pág. 3")},
        {true, false, QStringLiteral(" por 1.ADMIN | Pág. 3")},
        {true, true, QStringLiteral("[Multi-Análises] 1.ADMIN | Pág. 3")},
    };
    for (const auto& c : casos) {
        // Only MultiLojas changes the text: alone it adds a " por " prefix, and together with
        // MultiAnalisesAtiva a bracketed one; MultiAnalisesAtiva alone has no effect.
        SCOPED_TRACE(c.esperado.toStdString());
        MultiLojas = c.multiLojas;
        MultiAnalisesAtiva = c.multiAnalises;
        TFormRelat form;
        ContextoImpressao ctx;
        // The page number comes from the print context passed to texto, not from the form.
        ctx.pagina = 3;
        EXPECT_EQ(form.QRSysData2->texto(ctx), c.esperado);
    }
}

TEST_F(Relat, CabecalhoDaPagina)
{
    // Establishment 2 has a name to show; TestRelat's next test uses 9, which has none.
    IdEstabelecimento = 2;
    TFormRelat form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("FormRelat"));
    EXPECT_EQ(form.lblCliente->caption, QStringLiteral("Loja Shopping"));
    EXPECT_EQ(form.lblEmpresa->caption, LinhaFabricante);
    EXPECT_TRUE(form.lblEmpresa->caption.startsWith(QStringLiteral("Vexal Soluções Empresariais :: ")));
    EXPECT_TRUE(form.lblEmpresa->fonte().italic());
    EXPECT_EQ(form.lblEmpresa->fonte().pointSize(), 6);
    EXPECT_TRUE(form.QRSysData1->texto({}).startsWith(QStringLiteral("v.9.6 :: ")));
    EXPECT_EQ(form.QRSysData2->fonte(), form.QRSysData1->fonte());
    EXPECT_TRUE(form.lblCliente->fonte().bold());
    EXPECT_EQ(form.lblCliente->fonte().pointSize(), 8);
    const struct {
        const TQRElemento* e;
        int topo;
    } topos[] = {{form.lblEmpresa, 0},
                 {form.QRSysData1, 0},
                 {form.QRSysData2, 16},
                 {form.lblCliente, 16},
                 {form.lblTitleRelat, 30}};
    // Two header rows at 0 and 16, with the report title below them at 30.
    for (const auto& t : topos) EXPECT_EQ(t.e->top(), t.topo) << t.e->objectName().toStdString();
    EXPECT_EQ(form.QRBand1->altura, 83);
    EXPECT_EQ(form.QRBand2->altura, 17);
    EXPECT_EQ(form.QRBand3->altura, 17);
    EXPECT_EQ(form.QRBand3->cor, QColor(225, 225, 225));
    EXPECT_EQ(form.QuickRep->orientacao, QPageLayout::Portrait);
    // Letter at 96 pixels per inch: 8.5 × 96 = 816 by 11 × 96 = 1056.
    EXPECT_EQ(form.QuickRep->tamanhoPagina(), QSize(816, 1056));
}

TEST_F(Relat, BrancoQuandoAFilialNaoExiste)
{
    IdEstabelecimento = 9;
    TFormRelat form;
    // An unknown establishment leaves the caption empty rather than failing.
    EXPECT_TRUE(form.lblCliente->caption.isEmpty());
}

TEST_F(Relat, PaginasComCabecalhoNumeroETitulo)
{
    DataSet d;
    abreDados(d, 130);
    TFormRelat form;
    form.lblTitleRelat->caption = QStringLiteral("Clientes");
    form.QuickRep->dados = &d;
    auto* codigo = new TQRDBText(form.QRBand2, &d, QStringLiteral("CODIGO"));
    codigo->setObjectName(QStringLiteral("qrtCODIGO"));
    // Pagina() lays out every page in one call and takes its title from lblTitleRelat.
    const LayoutRelatorio layout = form.QuickRep->Pagina();

    // 1056 - 2 × 38 margin - 83 header = 897 pixels: 52 rows of 17 on a page.
    ASSERT_EQ(layout.paginas.size(), 3u);
    EXPECT_EQ(form.QuickRep->titulo, QStringLiteral("Clientes"));
    int linha = 0;
    for (const PaginaRelatorio& p : layout.paginas) {
        SCOPED_TRACE(p.numero);
        ASSERT_FALSE(p.bandas.empty());
        EXPECT_EQ(p.bandas.front().banda, form.QRBand1);
        // The title band repeats at the top margin of every page.
        EXPECT_EQ(p.bandas.front().topo, TQuickRep::Margem);
        const auto pagina = p.itensDe(QStringLiteral("QRSysData2"));
        ASSERT_EQ(pagina.size(), 1u);
        EXPECT_EQ(pagina[0]->texto, QStringLiteral("1.ADMIN | Pág. %1").arg(p.numero));
        // Right-aligned to the band.
        EXPECT_EQ(pagina[0]->area.right() + 1, TQuickRep::Margem + form.QRBand1->largura());
        for (const BandaPosta& b : p.bandas) {
            // No band crosses the bottom margin on any page.
            EXPECT_LE(b.topo + b.altura, 1056 - TQuickRep::Margem);
            if (b.banda == form.QRBand2) {
                // Detail rows are numbered consecutively across pages, so no row is lost or
                // repeated at a page break.
                EXPECT_EQ(b.linha, linha++);
            }
        }
        // The separator spans the header band on every page.
        const auto linhaSeparadora = p.itensDe(QStringLiteral("QRPDFShape1"));
        ASSERT_EQ(linhaSeparadora.size(), 1u);
        EXPECT_EQ(linhaSeparadora[0]->area.width(), form.QRBand1->largura());
        EXPECT_EQ(linhaSeparadora[0]->area.height(), 2);
    }
    EXPECT_EQ(linha, 130);
    EXPECT_EQ(layout.paginas[0].itensDe(QStringLiteral("qrtCODIGO")).size(), 52u);
    // The summary band closes the last page only.
    EXPECT_EQ(layout.paginas.back().bandas.back().banda, form.QRBand3);
}

TEST_F(Relat, RelatorioVazioImprimeUmaPagina)
{
    TFormRelat form;
    const LayoutRelatorio layout = form.QuickRep->Pagina();
    ASSERT_EQ(layout.paginas.size(), 1u);
    // With no data: the title band and the summary band, with no detail.
    ASSERT_EQ(layout.paginas[0].bandas.size(), 2u);
    EXPECT_EQ(layout.paginas[0].bandas[1].banda, form.QRBand3);
}

TEST_F(Relat, LinhasZebradas)
{
    const QColor configurada(0x40, 0x80, 0xFF);
    const QColor branco(Qt::white);
    const struct {
        const char* nome;
        QString parametro;
        std::vector<QColor> cores;
    } casos[] = {
        {"configurada", QStringLiteral("$00FF8040"), {configurada, branco, configurada, branco, configurada}},
        {"vazia", QString(), {branco, branco, branco, branco, branco}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The parameter is set before each form is built; an empty parameter leaves every row
        // white.
        defineCorZebra(c.parametro);
        DataSet d;
        abreDados(d, 5);
        TFormRelat form;
        form.QuickRep->dados = &d;
        EXPECT_EQ(coresDasLinhas(form.QuickRep->Pagina()), c.cores);
        // After a run the form reports the colour of the last row it printed, here the fifth.
        EXPECT_EQ(form.corLinhaAnterior(), c.cores.back());
        // A second run (printing from the preview) starts over with the configured colour.
        EXPECT_EQ(coresDasLinhas(form.QuickRep->Pagina()), c.cores);
    }
}

TEST_F(Relat, CoresDosGruposETransparencias)
{
    TFormRelat form;
    auto* grupo = new TQRBand(form.QuickRep, TipoBanda::Grupo, 17);
    std::vector<TQRBand*> rodapes;
    for (int i = 0; i < 3; ++i) rodapes.push_back(new TQRBand(form.QuickRep, TipoBanda::RodapeGrupo, 17));
    auto* comum = new TQRLabel(form.QRBand2, QStringLiteral("a"));
    auto* protegido = new TQRLabel(form.QRBand2, QStringLiteral("b"));
    // The ignore tag keeps this label opaque while the others are made transparent.
    protegido->setProperty("tag", TagIgnorado);
    auto* texto = new TQRDBText(form.QRBand2);
    // Colours bands by type and, for footers, alternates by their order: grey, the light tone,
    // grey again.
    form.AjustaComponentes();

    EXPECT_EQ(grupo->cor, QColor(225, 225, 225));
    EXPECT_EQ(rodapes[0]->cor, QColor(180, 180, 180));
    EXPECT_EQ(rodapes[1]->cor, QColor(255, 242, 236));
    EXPECT_EQ(rodapes[2]->cor, QColor(180, 180, 180));
    EXPECT_TRUE(comum->transparente);
    EXPECT_FALSE(protegido->transparente);
    EXPECT_TRUE(texto->transparente);
    EXPECT_TRUE(form.lblTitleRelat->transparente);
}

TEST_F(Relat, GrupoFechaComTotalDoGrupo)
{
    DataSet d;
    d.adicionaCampo(QStringLiteral("UF"), Campo::Tipo::Texto, 2);
    d.adicionaCampo(QStringLiteral("VALOR"), Campo::Tipo::Moeda);
    d.abre(teste::Linhas({QStringLiteral("UF"), QStringLiteral("VALOR")},
                         {{u"RJ"_qs, 1.5}, {u"RJ"_qs, 2.0}, {u"SP"_qs, 10.0}},
                         {QMetaType::QString, QMetaType::Double}));
    TFormRelat form;
    form.QuickRep->dados = &d;
    auto* grupo = new TQRBand(form.QuickRep, TipoBanda::Grupo, 17);
    // A new group starts whenever UF changes between consecutive rows.
    grupo->expressaoGrupo = QStringLiteral("UF");
    grupo->rodape = new TQRBand(form.QuickRep, TipoBanda::RodapeGrupo, 17);
    auto* total = new TQRExpr(grupo->rodape, QStringLiteral("SUM(VALOR)"));
    total->setObjectName(QStringLiteral("expVALOR"));
    total->mascara = QStringLiteral("###,###,##0.00");

    const LayoutRelatorio layout = form.QuickRep->Pagina();
    QStringList ordem;
    for (const BandaPosta& b : layout.paginas[0].bandas)
        ordem << (b.banda == grupo           ? u"G"_qs
                  : b.banda == grupo->rodape ? u"R"_qs
                  : b.banda == form.QRBand2  ? u"D"_qs
                                             : u"-"_qs);
    // "-" is the title band before and the summary band after; each state opens with its group
    // band, lists its rows and closes with its footer.
    EXPECT_EQ(ordem.join(QString()), QStringLiteral("-GDDRGDR-"));
    const auto totais = layout.paginas[0].itensDe(QStringLiteral("expVALOR"));
    ASSERT_EQ(totais.size(), 2u);
    // Group totals restart per group: RJ gives 1,5 + 2,0 = 3,50 and SP 10,00.
    EXPECT_EQ(totais[0]->texto, QStringLiteral("3,50"));
    EXPECT_EQ(totais[1]->texto, QStringLiteral("10,00"));
}

TEST_F(Relat, AlinhaLeftRetiraAColunaOculta)
{
    TFormRelat form;
    auto* cabecalho = new TQRBand(form.QuickRep, TipoBanda::CabecalhoColunas, 17);
    QList<TQRElemento*> colunas;
    QMap<QString, QPointer<TQRElemento>> todos;
    const struct {
        const char* nome;
        int left;
        int largura;
        bool visivel;
    } definicao[] = {{"A", 0, 60, true}, {"B", 60, 80, false}, {"C", 140, 50, true}};
    for (const auto& c : definicao) {
        const QString nome = QString::fromLatin1(c.nome);
        auto* coluna = new TQRDBText(form.QRBand2);
        coluna->setObjectName(QStringLiteral("qrt") + nome);
        coluna->setGeometria(QRect(c.left, 0, c.largura, 14));
        coluna->visivel = c.visivel;
        colunas << coluna;
        todos[coluna->objectName()] = coluna;
        // Each column has a header label, a total and a grand total named with its prefix;
        // AlinhaLeft must treat them together with the column.
        const std::pair<TQRBand*, QString> companheiros[] = {{cabecalho, QStringLiteral("lbl")},
                                                             {form.QRBand3, QStringLiteral("exp")},
                                                             {form.QRBand3, QStringLiteral("expGeral")}};
        for (const auto& [banda, prefixo] : companheiros) {
            auto* e = new TQRLabel(banda, nome);
            e->setObjectName(prefixo + nome);
            e->setGeometria(QRect(c.left, 0, c.largura, 14));
            todos[e->objectName()] = e;
        }
    }

    // Hidden column B (80 wide at 60) is deleted with its three companions, and C moves left by
    // B's width: 140 − 80 = 60.
    form.AlinhaLeft(colunas);

    for (const char* nome : {"qrtB", "lblB", "expB", "expGeralB"})
        EXPECT_TRUE(todos[QString::fromLatin1(nome)].isNull()) << nome;
    for (const char* nome : {"qrtA", "lblA", "expA", "expGeralA"}) {
        ASSERT_FALSE(todos[QString::fromLatin1(nome)].isNull()) << nome;
        EXPECT_EQ(todos[QString::fromLatin1(nome)]->left(), 0) << nome;
    }
    for (const char* nome : {"qrtC", "lblC", "expC", "expGeralC"}) {
        ASSERT_FALSE(todos[QString::fromLatin1(nome)].isNull()) << nome;
        EXPECT_EQ(todos[QString::fromLatin1(nome)]->left(), 60) << nome;
    }
}

TEST_F(Relat, AlinhaLeftSemColunaOcultaOuDeLarguraZeroNaoMuda)
{
    for (const bool ocultaDeLarguraZero : {false, true}) {
        SCOPED_TRACE(ocultaDeLarguraZero);
        TFormRelat form;
        QList<TQRElemento*> colunas;
        QList<QPointer<TQRElemento>> guardados;
        for (int i = 0; i < 3; ++i) {
            auto* c = new TQRDBText(form.QRBand2);
            c->setObjectName(QStringLiteral("qrtC%1").arg(i));
            c->setGeometria(QRect(i * 70, 0, 60, 14));
            colunas << c;
            guardados << c;
        }
        if (ocultaDeLarguraZero) {
            colunas[1]->visivel = false;
            // A hidden column of width 0 takes no room, so nothing moves and it is not deleted
            // either.
            colunas[1]->setWidth(0);
        }
        form.AlinhaLeft(colunas);
        for (int i = 0; i < 3; ++i) {
            ASSERT_FALSE(guardados[i].isNull());
            // Columns stay at 0, 70 and 140.
            EXPECT_EQ(guardados[i]->left(), i * 70);
        }
    }
}

} // namespace
} // namespace pdv
