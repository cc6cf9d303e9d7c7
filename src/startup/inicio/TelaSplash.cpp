/*
 * Adapts the start-up window to the interface the start-up sequence calls, forwarding each call to
 * the window. ExecutaInicio runs that sequence from the window's first activation.
 */
#include "startup/inicio/TelaSplash.h"

#include "config/Globais.h"
#include "datamodule/UnitDados.h"
#include "schema/janela/FormSuporteAtuBancoDados.h"
#include "startup/janelas/AbreForm.h"
#include "startup/janelas/UnitSplash.h"
#include "startup/sequencia/SequenciaInicio.h"

#include <QLabel>
#include <QPrinterInfo>

namespace pdv {

void TelaSplash::Status(const QString& texto)
{
    splash_.Status(texto);
}

void TelaSplash::Anime(int n)
{
    splash_.Anime(n);
}

void TelaSplash::cp(const QString& arquivo)
{
    splash_.cp(arquivo);
}

void TelaSplash::LimpaFilial()
{
    splash_.LimpaFilial();
}

void TelaSplash::MostraFilial(const QStringList& linhas)
{
    QLabel* rotulos[] = {splash_.lblCli1, splash_.lblCli2, splash_.lblCli3, splash_.lblCli4};
    // value(i) gives an empty string past the end of the list, so fewer than four lines clear the
    // remaining labels, and extra lines are ignored.
    for (int i = 0; i < 4; ++i) rotulos[i]->setText(linhas.value(i));
}

QStringList TelaSplash::impressorasInstaladas()
{
    return QPrinterInfo::availablePrinterNames();
}

void TelaSplash::AbreAtualizacao()
{
    AbreForm<TFormSuporteAtuBancoDados>(0, false);
}

void ExecutaInicio(TDados& dados, TFormSplash& splash)
{
    TelaSplash tela(splash);
    // Captures locals by reference, so it is cleared before this function returns.
    splash.aoAtivar = [&dados, &tela] {
        SequenciaInicio sequencia(dados, tela);
        sequencia.Executa();
    };
    ModoSistema = 2;
    splash.show();
    // The sequence runs inside this call; later activation events find ativado_ set and do
    // nothing, so close follows once the sequence returns.
    splash.FormActivate(); // without a window manager the window may never be activated
    splash.close();
    splash.aoAtivar = nullptr;
}

} // namespace pdv
