#pragma once
// The demo's guided tour when nobody is at the display: every message box is pictured, printed
// and answered with its default button; the clock is left alone; the update assistant is run,
// pictured with its result and closed. One line per step on the standard output.

#include "core/desktop/ScriptedDesktopService.h"

#include <QObject>

namespace pdv {

class CapturaJanelas;
class TFormPrin;

class TourDemo : public QObject, public ScriptedDesktopService {
    Q_OBJECT
public:
    TourDemo(CapturaJanelas& capturas, QObject* parent = nullptr);

    Resposta mostraCaixa(const Caixa& caixa) override;
    bool ajustaRelogio(const QDateTime& momento) override;
    std::optional<QString> pedeTexto(const QString& titulo, const QString& rotulo, const QString& inicial,
                                     bool oculto) override;

    // Answers the login with user 1 and the password the demo station keeps in senhas-demo.txt.
    void preparaLogin();
    // Uses the main window as a technician would, a picture of each state: a printer chosen and
    // identified, registered, programmed, its control file written, an X reading; then NFC-e mode.
    void percorreJanelaPrincipal(TFormPrin& prin);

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
