#pragma once
// Draws laid-out report pages on any paint device (preview image, printer, PDF file), scaled by
// the device's resolution, so that the three show the same page.

#include "forms/relatorios/MotorRelatorio.h"

class QPainter;
class QPrinter;

namespace pdv {

// Paints one page; the painter's device resolution decides the scale (96 dpi is one to one).
void PintaPagina(QPainter& pintor, const PaginaRelatorio& pagina);

// Writes the pages to a PDF file on letter paper; ErroPdv when the file cannot be written.
void GravaPdf(const LayoutRelatorio& layout, const QString& arquivo, const QString& titulo);

// Sends the pages to `impressora` (already chosen), in the layout's orientation.
void ImprimeLayout(const LayoutRelatorio& layout, QPrinter& impressora, const QString& titulo);

// The installed printer of that index (as listed by the system), or the default one for -1 or
// an index out of range.
QString NomeImpressora(int indice);
// The index of a printer name in the system's list; -1 when not found.
int IndiceImpressora(const QString& nome);

} // namespace pdv
