#pragma once
// The demo's guided tour when nobody is at the display: every message box is pictured, printed
// and answered with its default button; the clock is left alone; the update assistant is run
// and closed. One line per step on the standard output.

#include "core/desktop/ScriptedDesktopService.h"

#include <QObject>

namespace pdv {

class CapturaJanelas;

class TourDemo : public QObject, public ScriptedDesktopService {
    Q_OBJECT
public:
    TourDemo(CapturaJanelas& capturas, QObject* parent = nullptr);

    Resposta mostraCaixa(const Caixa& caixa) override;
    bool ajustaRelogio(const QDateTime& momento) override;

    // A line of the tour.
    static void Passo(const QString& texto);
    // The station's NFC-e certificates, one line each with its expiry (the main window's NFC-e
    // mode will show them).
    static void ListaCertificadosNFCe();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void conduzAtualizacao(QWidget* janela);

    CapturaJanelas& capturas_;
};

} // namespace pdv
