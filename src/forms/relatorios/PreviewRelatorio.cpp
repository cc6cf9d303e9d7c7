/*
 * Provides the report preview window and the default report output. The dialog lays the report out
 * once, in its constructor, then reuses that layout for page browsing, printing and PDF saving.
 * Each page is painted into an image whose resolution carries the zoom. The zoom is recalculated
 * whenever the scroll area resizes, so the sheet always fits its width. SaidaPadrao either opens
 * this window modally or sends a fresh layout straight to the report's printer.
 */
#include "forms/relatorios/PreviewRelatorio.h"

#include "core/desktop/DesktopService.h"
#include "data/listagem/ExportaPlanilha.h"
#include "forms/relatorios/PintorRelatorio.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace pdv {

namespace {

constexpr int BordaFolha = 12; // grey around the sheet

QPushButton* Botao(QWidget* pai, QHBoxLayout* barra, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // With auto-default off, pressing Enter in the dialog does not click any of the bar's buttons.
    b->setAutoDefault(false);
    barra->addWidget(b);
    return b;
}

} // namespace

TFormPreviewRelat::TFormPreviewRelat(TQuickRep& relatorio, QWidget* parent)
    : QDialog(parent), relatorio_(relatorio), layout_(relatorio.Pagina())
{
    setObjectName(QStringLiteral("FormPreviewRelat"));
    setWindowTitle(relatorio_.titulo);
    setWindowFlags(Qt::Window | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    auto* principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 4, 6, 4);
    principal->addLayout(barra);
    // Every navigation button goes through mostraPagina, whose clamp makes "<" on the first page
    // and ">" on the last do nothing.
    connect(Botao(this, barra, QStringLiteral("btnPrimeira"), QStringLiteral("|<")), &QPushButton::clicked,
            this, [this] { mostraPagina(0); });
    connect(Botao(this, barra, QStringLiteral("btnAnterior"), QStringLiteral("<")), &QPushButton::clicked,
            this, [this] { mostraPagina(atual_ - 1); });
    connect(Botao(this, barra, QStringLiteral("btnProxima"), QStringLiteral(">")), &QPushButton::clicked,
            this, [this] { mostraPagina(atual_ + 1); });
    connect(Botao(this, barra, QStringLiteral("btnUltima"), QStringLiteral(">|")), &QPushButton::clicked,
            this, [this] { mostraPagina(totalPaginas() - 1); });
    lblPagina_ = new QLabel(this);
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    barra->addWidget(lblPagina_);
    barra->addStretch();
    connect(Botao(this, barra, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir")),
            &QPushButton::clicked, this, &TFormPreviewRelat::imprimir);
    connect(Botao(this, barra, QStringLiteral("btnSalvar"), QStringLiteral("Salvar")), &QPushButton::clicked,
            this, &TFormPreviewRelat::salvar);
    connect(Botao(this, barra, QStringLiteral("btnFechar"), QStringLiteral("Fechar")), &QPushButton::clicked,
            this, &QDialog::close);

    rolagem_ = new QScrollArea(this);
    rolagem_->setObjectName(QStringLiteral("rolagem"));
    rolagem_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rolagem_->setBackgroundRole(QPalette::Dark);
    folha_ = new QLabel;
    folha_->setObjectName(QStringLiteral("folha"));
    folha_->setContentsMargins(BordaFolha, BordaFolha, BordaFolha, BordaFolha);
    rolagem_->setWidget(folha_);
    // The scroll area's own resizes, not the window's: a window shown at its final size gets its
    // resize before its children are laid out.
    rolagem_->installEventFilter(this);
    principal->addWidget(rolagem_, 1);
    mostraPagina(0);
}

double TFormPreviewRelat::zoomLarguraPagina() const
{
    // Room is always kept for the vertical scroll bar, so that its coming and going does not
    // change the zoom.
    const int largura = rolagem_->contentsRect().width() - 2 * BordaFolha -
                        rolagem_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rolagem_);
    // For example, 1000 px of content minus 24 px of border and a 16 px scroll bar leaves 960 px.
    // Over a letter page 816 px wide, that gives a zoom of about 1.18. The zoom never drops below
    // 0.25.
    return std::max(0.25, double(largura) / layout_.tamanhoPagina.width());
}

void TFormPreviewRelat::mostraPagina(int indice)
{
    // With no pages, the page label is never filled and no sheet is drawn.
    if (layout_.paginas.empty()) return;
    atual_ = std::clamp(indice, 0, totalPaginas() - 1);
    lblPagina_->setText(QStringLiteral("Página %1 de %2").arg(atual_ + 1).arg(totalPaginas()));
    desenha();
}

void TFormPreviewRelat::desenha()
{
    if (layout_.paginas.empty()) return;
    // Multiplying by the screen's pixel ratio sizes the image in physical pixels, so it stays
    // sharp on high-density screens.
    const double zoom = zoomLarguraPagina() * devicePixelRatioF();
    const QSize tamanho(int(std::lround(layout_.tamanhoPagina.width() * zoom)),
                        int(std::lround(layout_.tamanhoPagina.height() * zoom)));
    QImage imagem(tamanho, QImage::Format_RGB32);
    // The image's resolution carries the zoom, so the painter scales exactly as on paper.
    const int pontosPorMetro = int(std::lround(96.0 * zoom / 0.0254));
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    imagem.fill(Qt::white);
    {
        QPainter pintor(&imagem);
        PintaPagina(pintor, layout_.paginas[size_t(atual_)]);
    }
    QPixmap folha = QPixmap::fromImage(imagem);
    // The pixel ratio makes the label show the image at its logical size. adjustSize then lets the
    // scroll area pick up the new sheet size.
    folha.setDevicePixelRatio(devicePixelRatioF());
    folha_->setPixmap(folha);
    folha_->adjustSize();
}

bool TFormPreviewRelat::eventFilter(QObject* objeto, QEvent* evento)
{
    // Redrawing on each resize keeps the sheet at the scroll area's current width. The event is
    // still passed on.
    if (objeto == rolagem_ && evento->type() == QEvent::Resize) desenha();
    return QDialog::eventFilter(objeto, evento);
}

void TFormPreviewRelat::imprimir()
{
    QPrinter impressora(QPrinter::HighResolution);
    // The dialog opens on the report's own printer. A printer picked there is stored back as the
    // report's index, but only when it is in the system's list.
    impressora.setPrinterName(NomeImpressora(relatorio_.indiceImpressora));
    QPrintDialog dialogo(&impressora, this);
    if (dialogo.exec() != QDialog::Accepted) return;
    const int indice = IndiceImpressora(impressora.printerName());
    if (indice >= 0) relatorio_.indiceImpressora = indice;
    // The pages printed are the ones already shown, not a new run of the report.
    ImprimeLayout(layout_, impressora, relatorio_.titulo);
}

void TFormPreviewRelat::salvar()
{
    QString nome = desktop().escolheArquivoParaSalvar(
        QStringLiteral("Salvar relatório"), QDir::home().filePath(relatorio_.titulo + QStringLiteral(".pdf")),
        QStringLiteral("PDF (*.pdf);;XLS (*.xls)"));
    if (nome.isEmpty()) return;
    if (nome.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) {
        // XLS exports the report's data set, not the laid-out pages. Without a data set, nothing
        // is written.
        if (relatorio_.dados) ExportaPlanilha(*relatorio_.dados, nome);
        return;
    }
    // Any other ending gets ".pdf" added, so "vendas.txt" is saved as "vendas.txt.pdf".
    if (!nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) nome += QStringLiteral(".pdf");
    GravaPdf(layout_, nome, relatorio_.titulo);
}

void SaidaPadrao(TQuickRep& relatorio, bool visualizar)
{
    // Preview opens a maximized modal window. Otherwise, the report goes straight to the report's
    // printer with no print dialog.
    if (visualizar) {
        TFormPreviewRelat preview(relatorio);
        preview.setWindowState(Qt::WindowMaximized);
        preview.exec();
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(NomeImpressora(relatorio.indiceImpressora));
    // Laid out first: the page events name the report, and the print job after it.
    const LayoutRelatorio layout = relatorio.Pagina();
    ImprimeLayout(layout, impressora, relatorio.titulo);
}

} // namespace pdv
