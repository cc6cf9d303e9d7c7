/*
 * Turns laid-out report pages into paint calls on a preview image, a printer or a PDF file.
 * PintaPagina scales the painter by the device's dpi over 96, so report pixels become physical
 * size, and draws each item in list order. GravaPdf and ImprimeLayout both set up letter paper
 * with no margins and hand PintaPaginas a device-specific new-page call. NomeImpressora and
 * IndiceImpressora convert between the report's printer index and the system's printer names.
 */
#include "forms/relatorios/PintorRelatorio.h"

#include "core/Excecoes.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace pdv {

namespace {

// The PDF resolution: a whole multiple of the report's 96 dpi keeps lines on device pixels.
constexpr int ResolucaoPdf = 288;

// Zero margins put the report's origin at the paper's corner, which is where ItemDesenho areas are
// measured from.
QPageLayout LayoutPapel(QPageLayout::Orientation orientacao)
{
    return QPageLayout(QPageSize(QPageSize::Letter), orientacao, QMarginsF(0, 0, 0, 0));
}

// The first page uses the page the device already has open, so a new page is requested only before
// each later page. With no pages, nothing is painted.
void PintaPaginas(QPainter& pintor, const LayoutRelatorio& layout, const std::function<bool()>& novaPagina)
{
    for (size_t i = 0; i < layout.paginas.size(); ++i) {
        if (i > 0 && !novaPagina()) throw ErroPdv(QStringLiteral("Falha ao iniciar uma nova página."));
        PintaPagina(pintor, layout.paginas[i]);
    }
}

} // namespace

// For example, a 288 dpi PDF gives a scale of 3, so a 100 px report rectangle covers 300 device
// pixels.
void PintaPagina(QPainter& pintor, const PaginaRelatorio& pagina)
{
    const double dpi = pintor.device()->logicalDpiY();
    const double escala = pintor.device()->logicalDpiX() / 96.0;
    // The outer save and restore hand the caller's painter back without the scale or render hints.
    pintor.save();
    pintor.scale(escala, escala);
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ItemDesenho& item : pagina.itens) {
        switch (item.tipo) {
        case ItemDesenho::Tipo::Fundo:
            pintor.fillRect(item.area, item.corFundo);
            break;
        case ItemDesenho::Tipo::Forma: {
            QPen caneta(item.cor, 1, item.estiloCaneta);
            caneta.setCosmetic(false);
            pintor.setPen(caneta);
            pintor.setBrush(item.corFundo.isValid() ? QBrush(item.corFundo) : QBrush(Qt::NoBrush));
            if (item.corFundo.isValid() && item.corFundo == item.cor)
                pintor.fillRect(item.area, item.corFundo);
            else
                pintor.drawRect(QRectF(item.area).adjusted(0.5, 0.5, -0.5, -0.5));
            break;
        }
        case ItemDesenho::Tipo::Linha: {
            QPen caneta(item.cor, 1, item.estiloCaneta);
            pintor.setPen(caneta);
            // The line runs along the top row of its area, at that row's pixel centre.
            const double y = item.area.top() + 0.5;
            pintor.drawLine(QPointF(item.area.left(), y), QPointF(item.area.left() + item.area.width(), y));
            break;
        }
        case ItemDesenho::Tipo::Texto: {
            // Points are meant on paper: undo the device's own scaling of the font under the painter's.
            QFont f = item.fonte;
            // For example, at 300 dpi the scale is 3.125. A 10 pt font becomes 3.2 pt, which
            // renders 13.33 px and is scaled to 41.67 px, the true 10 pt at 300 dpi.
            f.setPointSizeF(item.fonte.pointSizeF() * 96.0 / dpi);
            pintor.setFont(f);
            pintor.setPen(item.cor);
            pintor.save();
            // The clip keeps text inside its element. The inner save lets the clip be dropped
            // before the next item is drawn.
            pintor.setClipRect(item.area);
            int flags = int(item.alinhamento);
            if (!(item.alinhamento & Qt::AlignVertical_Mask)) flags |= Qt::AlignTop;
            if (item.quebraLinha) flags |= Qt::TextWordWrap;
            pintor.drawText(item.area, flags, item.texto);
            pintor.restore();
            break;
        }
        }
    }
    pintor.restore();
}

void GravaPdf(const LayoutRelatorio& layout, const QString& arquivo, const QString& titulo)
{
    // The trial open turns an unwritable path into ErroPdv, naming the file, before the PDF writer
    // is set up. It also empties any existing file.
    QFile teste(arquivo);
    if (!teste.open(QIODevice::WriteOnly))
        throw ErroPdv(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    teste.close();
    QPdfWriter pdf(arquivo);
    pdf.setResolution(ResolucaoPdf);
    pdf.setPageLayout(LayoutPapel(layout.orientacao));
    pdf.setTitle(titulo);
    pdf.setCreator(QStringLiteral("Vexal Soluções Empresariais"));
    QPainter pintor;
    if (!pintor.begin(&pdf))
        throw ErroPdv(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    PintaPaginas(pintor, layout, [&] { return pdf.newPage(); });
    pintor.end();
}

void ImprimeLayout(const LayoutRelatorio& layout, QPrinter& impressora, const QString& titulo)
{
    // With the full page set, the painter's origin is the paper's corner, not the printable
    // area's, so it matches the PDF.
    impressora.setFullPage(true);
    impressora.setPageLayout(LayoutPapel(layout.orientacao));
    impressora.setDocName(titulo);
    QPainter pintor;
    if (!pintor.begin(&impressora))
        throw ErroPdv(QStringLiteral("Não foi possível imprimir em %1.").arg(impressora.printerName()));
    PintaPaginas(pintor, layout, [&] { return impressora.newPage(); });
    pintor.end();
}

QString NomeImpressora(int indice)
{
    const QStringList nomes = QPrinterInfo::availablePrinterNames();
    if (indice >= 0 && indice < nomes.size()) return nomes.at(indice);
    return QPrinterInfo::defaultPrinterName();
}

int IndiceImpressora(const QString& nome)
{
    // indexOf returns -1 for a name not in the list, and that -1 is passed on unchanged.
    return int(QPrinterInfo::availablePrinterNames().indexOf(nome));
}

} // namespace pdv
