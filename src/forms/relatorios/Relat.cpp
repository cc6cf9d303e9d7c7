/*
 * Builds the standard report layout in code: a report with a page-header band (maker line,
 * company, title, date and time, page number and a rule), a detail band and a grey summary band.
 * The constructor wires the band and page callbacks, then FormCreate fills the texts from the
 * session's globals and the branch's row, places the header elements and calls AjustaComponentes.
 * The detail callback alternates row colours through corLinhaAnterior_, which the report-start
 * callback resets, so each run's first row takes the configured colour. AlinhaLeft serves listings
 * that hide a column and must close the gap.
 */
#include "forms/relatorios/Relat.h"

#include "config/Globais.h"
#include "config/tConfig.h"
#include "data/BaseDados.h"
#include "data/Consultas.h"

namespace pdv {

namespace {

// Band heights in report units; the header's rule is placed at 83 − 4 = 79 and is 2 high, just
// above the band's bottom edge.
constexpr int AlturaCabecalho = 83;
constexpr int AlturaDetalhe = 17;
constexpr int AlturaResumo = 17;
// The summary band's grey, which AjustaComponentes also copies to group bands.
const QColor CorResumo(225, 225, 225);

} // namespace

QString PrefixoTextoPagina(bool multiLojas, bool multiAnalises)
{
    // Multi-analysis without several stores gives nothing, the same as neither.
    if (multiLojas && !multiAnalises) return QStringLiteral(" por ");
    if (multiLojas && multiAnalises) return QStringLiteral("[Multi-Análises] ");
    return {};
}

TFormRelat::TFormRelat(const QString& nome, QWidget* parent) : TFormPadrao(nome, parent)
{
    setWindowTitle(QStringLiteral("FormRelat"));

    QuickRep = new TQuickRep(this);
    QuickRep->setObjectName(QStringLiteral("QuickRep"));

    QRBand1 = new TQRBand(QuickRep, TipoBanda::CabecalhoPagina, AlturaCabecalho);
    QRBand1->setObjectName(QStringLiteral("QRBand1"));
    lblEmpresa = new TQRLabel(QRBand1);
    lblEmpresa->setObjectName(QStringLiteral("lblEmpresa"));
    lblEmpresa->autoTamanho = true;
    lblCliente = new TQRLabel(QRBand1);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    lblCliente->autoTamanho = true;
    lblTitleRelat = new TQRLabel(QRBand1, QStringLiteral("Relatório de Sistema"));
    lblTitleRelat->setObjectName(QStringLiteral("lblTitleRelat"));
    lblTitleRelat->autoTamanho = true;
    lblTitleRelat->setFonte(FonteRelatorio(QStringLiteral("Arial"), 10, true));
    QRSysData1 = new TQRSysData(QRBand1, TQRSysData::Dado::DataHora);
    QRSysData1->setObjectName(QStringLiteral("QRSysData1"));
    QRSysData2 = new TQRSysData(QRBand1, TQRSysData::Dado::NumeroPagina);
    QRSysData2->setObjectName(QStringLiteral("QRSysData2"));
    for (TQRSysData* s : {QRSysData1, QRSysData2}) {
        s->alinhamento = Qt::AlignRight;
        s->alinharNaBanda = AlinhamentoNaBanda::Direita;
        s->autoTamanho = true;
    }
    QRPDFShape1 = new TQRShape(QRBand1);
    QRPDFShape1->setObjectName(QStringLiteral("QRPDFShape1"));
    // Starts 100 wide; QRBand1BeforePrint stretches it to the band's width on the first header
    // print.
    QRPDFShape1->setGeometria(QRect(0, AlturaCabecalho - 4, 100, 2));

    QRBand2 = new TQRBand(QuickRep, TipoBanda::Detalhe, AlturaDetalhe);
    QRBand2->setObjectName(QStringLiteral("QRBand2"));
    QRBand3 = new TQRBand(QuickRep, TipoBanda::Resumo, AlturaResumo);
    QRBand3->setObjectName(QStringLiteral("QRBand3"));
    QRBand3->cor = CorResumo;

    QRBand1->antesDeImprimir = [this](TQRBand& b, bool& imprimir) { QRBand1BeforePrint(b, imprimir); };
    QRBand2->antesDeImprimir = [this](TQRBand& b, bool& imprimir) { QRBand2BeforePrint(b, imprimir); };
    QuickRep->inicioPagina = [this](TQuickRep& r) { QuickRepStartPage(r); };
    QuickRep->fimPagina = [this](TQuickRep& r) { QuickRepEndPage(r); };
    // Every run starts its zebra with the configured colour.
    QuickRep->inicioRelatorio = [this](TQuickRep&) { corLinhaAnterior_ = QColor(); };

    // Runs last, once every element it sets exists.
    FormCreate();
}

void TFormRelat::FormCreate()
{
    // Example: several stores without multi-analysis, user 7 named ANA gives " por 7.ANA | Pág. ",
    // followed by the page number.
    QRSysData2->prefixo = PrefixoTextoPagina(MultiLojas, MultiAnalisesAtiva) + QString::number(CodUsuario) +
                          u'.' + NomeUsuario + QStringLiteral(" | Pág. ");

    // Reads the branch's trade name through the shared query tQry1; a missing field leaves the
    // client label empty.
    AbreSql(QStringLiteral("select fantasia from filiais where codigo = ") +
            QString::number(IdEstabelecimento));
    const Campo* fantasia = BaseDados::Instancia().tQry1.achaCampo(QStringLiteral("fantasia"));
    lblCliente->caption = fantasia ? fantasia->texto() : QString();

    // Only sets transparency and band colours, so the fonts and positions set below are not
    // touched by it.
    AjustaComponentes();

    const QFont pequena = FonteRelatorio(QStringLiteral("Arial"), 6);
    lblEmpresa->caption = LinhaFabricante;
    lblEmpresa->setTop(0);
    lblEmpresa->setFonte(FonteRelatorio(QStringLiteral("Arial"), 6, false, true));

    QRSysData1->setTop(0);
    QRSysData1->setFonte(pequena);
    QRSysData1->prefixo = QStringLiteral("v.9.6 :: ");

    // Two header rows: maker line and date/time at 0, company and page number at 16, with the
    // title under them at 30.
    QRSysData2->setTop(16);
    QRSysData2->setFonte(pequena);

    lblCliente->setTop(16);
    lblCliente->setFonte(FonteRelatorio(QStringLiteral("Tahoma"), 8, true));
    lblTitleRelat->setTop(30);
}

void TFormRelat::AjustaComponentes()
{
    bool primeiroRodape = true;
    // findChildren walks the whole tree under the report, so elements on any band count; footer
    // bands alternate in that order: the first gets CorRodapeGrupo1, the second CorRodapeGrupo2,
    // the third CorRodapeGrupo1 again.
    for (QObject* o : QuickRep->findChildren<QObject*>()) {
        if (auto* label = qobject_cast<TQRLabel*>(o)) {
            // A label tagged TagIgnorado keeps its own background.
            if (TagDe(label) != TagIgnorado) label->transparente = true;
        } else if (auto* texto = qobject_cast<TQRDBText*>(o)) {
            texto->transparente = true;
        } else if (auto* banda = qobject_cast<TQRBand*>(o)) {
            if (banda->tipo == TipoBanda::RodapeGrupo) {
                banda->cor = primeiroRodape ? CorRodapeGrupo1 : CorRodapeGrupo2;
                primeiroRodape = !primeiroRodape;
            } else if (banda->tipo == TipoBanda::Grupo) {
                // Group bands take the summary band's colour as it is at the time of this call.
                banda->cor = QRBand3->cor;
            }
        }
    }
}

void TFormRelat::AlinhaLeft(const QList<TQRElemento*>& controles)
{
    // Only the first hidden column counts; with none, or with a zero-wide one, nothing moves.
    qsizetype oculto = -1;
    for (qsizetype i = 0; i < controles.size(); ++i)
        if (controles[i] && !controles[i]->visivel) {
            oculto = i;
            break;
        }
    if (oculto < 0) return;
    const int largura = controles[oculto]->width();
    if (largura == 0) return;

    // A column's companions share its name after the first three characters: for dbtPreco they are
    // lblPreco, expPreco and expGeralPreco, whichever of them Componente finds as report elements.
    const auto companheiros = [this](const TQRElemento* c) {
        const QString nome = c->objectName().mid(3);
        QList<TQRElemento*> r;
        for (const char* prefixo : {"lbl", "exp", "expGeral"})
            if (auto* e = qobject_cast<TQRElemento*>(Componente(QLatin1String(prefixo) + nome))) r << e;
        return r;
    };
    // Every column from the hidden one on moves left by its width and pulls its companions to its
    // new left: with lefts 0, 50, 90, 130 and a 40-wide hidden column at index 1, the later
    // columns land at 50 and 90.
    for (qsizetype i = oculto; i < controles.size(); ++i) {
        TQRElemento* c = controles[i];
        if (!c) continue;
        c->setLeft(c->left() - largura);
        for (TQRElemento* e : companheiros(c)) e->setLeft(c->left());
    }
    TQRElemento* escondido = controles[oculto];
    // A companion that is the column itself (a column whose name starts with lbl) is skipped here,
    // so it is deleted once, just below.
    for (TQRElemento* e : companheiros(escondido))
        if (e != escondido) delete e;
    delete escondido;
}

void TFormRelat::QRBand1BeforePrint(TQRBand& banda, bool&)
{
    // The shape's tag marks that it was already stretched, so the width is set on the first header
    // print only.
    if (TagDe(QRPDFShape1) == 0) {
        QRPDFShape1->setWidth(banda.largura());
        QRPDFShape1->setProperty("tag", 1);
    }
}

void TFormRelat::QRBand2BeforePrint(TQRBand& banda, bool&)
{
    // The configured colour is read for each row; example: after a reset the previous colour is
    // invalid, so rows go C, white, C, white; if C is white every row is white.
    const Cor zebra = tConfig::CorZebraRelat();
    const QColor corRelatorio(zebra.vermelho, zebra.verde, zebra.azul);
    banda.cor = corLinhaAnterior_ == corRelatorio ? QColor(Qt::white) : corRelatorio;
    corLinhaAnterior_ = banda.cor;
}

void TFormRelat::QuickRepStartPage(TQuickRep& relatorio)
{
    // Both page callbacks copy the title label's caption to the report's title, so a caption
    // changed during the run applies from the next page boundary.
    relatorio.titulo = lblTitleRelat->caption;
}

void TFormRelat::QuickRepEndPage(TQuickRep& relatorio)
{
    relatorio.titulo = lblTitleRelat->caption;
}

} // namespace pdv
