#pragma once
// The base of the suite's printed reports: a letter page with the standard page header (maker
// line, company, title, date and time, page number with the user), a detail band whose rows
// alternate colours and a grey summary band. Listings and descendants add bands and elements.

#include "forms/padrao/FormPadrao.h"
#include "forms/relatorios/MotorRelatorio.h"

#include <QColor>
#include <QList>

namespace pdv {

// The maker line printed at the top left of every report.
inline const QString LinhaFabricante = QStringLiteral("Vexal Soluções Empresariais :: www.vexal.com.br");

// What goes before the user on the page-number field: " por " with several stores,
// "[Multi-Análises] " with several stores and multi-analysis on, else nothing.
QString PrefixoTextoPagina(bool multiLojas, bool multiAnalises);

class TFormRelat : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormRelat(const QString& nome = QStringLiteral("FormRelat"), QWidget* parent = nullptr);

    TQuickRep* QuickRep = nullptr;
    TQRBand* QRBand1 = nullptr; // page header
    TQRLabel* lblEmpresa = nullptr;
    TQRLabel* lblCliente = nullptr;
    TQRLabel* lblTitleRelat = nullptr;
    TQRSysData* QRSysData1 = nullptr;
    TQRSysData* QRSysData2 = nullptr;
    TQRShape* QRPDFShape1 = nullptr;
    TQRBand* QRBand2 = nullptr; // detail
    TQRBand* QRBand3 = nullptr; // summary

    // Removes the first hidden column of `controles` (left to right): the columns after it move
    // left by its width, with their header and total companions; it and its companions are destroyed.
    void AlinhaLeft(const QList<TQRElemento*>& controles);

    // Transparency of labels and data texts and the colours of group bands; descendants that add
    // bands call it again once they are built.
    void AjustaComponentes();

    void QRBand1BeforePrint(TQRBand& banda, bool& imprimir);
    void QRBand2BeforePrint(TQRBand& banda, bool& imprimir);
    void QuickRepStartPage(TQuickRep& relatorio);
    void QuickRepEndPage(TQuickRep& relatorio);

    QColor corLinhaAnterior() const { return corLinhaAnterior_; }

    // Group footer bands alternate these colours; group bands take the summary band's colour.
    static inline const QColor CorRodapeGrupo1 = QColor(180, 180, 180);
    static inline const QColor CorRodapeGrupo2 = QColor(255, 242, 236);

private:
    void FormCreate();

    QColor corLinhaAnterior_;
};

} // namespace pdv
