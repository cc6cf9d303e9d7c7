#pragma once
// The report preview: one page at a time, zoomed to the window's width, with page navigation,
// printing and saving (PDF by default, or XLS of the report's data set).

#include "forms/relatorios/MotorRelatorio.h"

#include <QDialog>

class QLabel;
class QScrollArea;

namespace pdv {

class TFormPreviewRelat : public QDialog {
    Q_OBJECT
public:
    explicit TFormPreviewRelat(TQuickRep& relatorio, QWidget* parent = nullptr);

    int totalPaginas() const { return int(layout_.paginas.size()); }
    void mostraPagina(int indice);
    // Zoom that fits the page's width into the visible area.
    double zoomLarguraPagina() const;

    void imprimir();
    // Asks for a file name: ".xls" exports the data set as a spreadsheet, anything else a PDF.
    void salvar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void desenha();

    TQuickRep& relatorio_;
    LayoutRelatorio layout_;
    int atual_ = 0;
    QScrollArea* rolagem_ = nullptr;
    QLabel* folha_ = nullptr;
    QLabel* lblPagina_ = nullptr;
};

// The real output: the maximised preview, or the printer chosen by the report's printer index.
void SaidaPadrao(TQuickRep& relatorio, bool visualizar);

} // namespace pdv
