// pdvconfig: prepares a point-of-sale station for fiscal work.

#include "app/CapturaJanelas.h"
#include "app/TourDemo.h"
#include "config/Config.h"
#include "config/Encerramento.h"
#include "config/Globais.h"
#include "core/AoSair.h"
#include "core/Formatos.h"
#include "core/LinhaDeComando.h"
#include "core/desktop/DesktopService.h"
#include "datamodule/UnitDados.h"
#include "fiscal/UnitPrin.h"
#include "startup/inicio/TelaSplash.h"
#include "startup/janelas/Aplicacao.h"
#include "startup/janelas/UnitSplash.h"
#include "startup/transferencia/AtualizadorSistema.h"
#include "startup/transferencia/TransferenciaFtp.h"

#include <QTimer>

#include <memory>
#include <optional>

namespace {

// The command line, read before any window system is reached: --help and --version work on a
// terminal without a display. The exit status when the program must end there.
std::optional<int> InterpretaLinhaDeComando(int argc, char** argv)
{
    QCoreApplication nucleo(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pdvconfig"));
    pdv::CarregaTraducaoQt(nucleo);
    pdv::LinhaDeComando linha(
        QStringLiteral("Utilitário de Configuração do PDV: prepara este ponto de venda para o trabalho "
                       "fiscal (impressora fiscal ECF ou NFC-e).\n\n"
                       "A pasta da instalação é a da variável de ambiente PATHSISTEMA, ou a deste programa; "
                       "as configurações ficam no config.ini dessa pasta."),
        pdv::VersaoAplicativo);
    // Qt's own options for the window system are taken by the application object afterwards.
    for (const char* opcao : {"platform", "display", "style", "stylesheet", "geometry", "qwindowtitle",
                              "qwindowicon", "platformpluginpath", "platformtheme"}) {
        QCommandLineOption qt(QString::fromLatin1(opcao), {}, QStringLiteral("valor"));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        linha.opcoes.addOption(qt);
    }
    linha.opcoes.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    return linha.interpreta(QCoreApplication::arguments(), 0);
}

// The long-lived objects and the message loop.
int ExecutaPrograma(QApplication& aplicacao, pdv::TourDemo* tour)
{
    pdv::CnpjEstabelecimento = pdv::CnpjEstabelecimentoConfigurado();

    // Long-lived objects, in this order: the main window first, so that it is the main window.
    pdv::TFormPrin prin;
    pdv::TDados dados;
    pdv::TFormSplash splash;

    // The main window's first show runs the start-up, the login and the version checks.
    prin.inicio = [&] { pdv::ExecutaInicio(dados, splash); };
    prin.atualizaSistema = [&] {
        pdv::TransferenciaFtp ftp(dados);
        pdv::AtualizadorSistema(ftp, QCoreApplication::applicationDirPath() + u'/').AtualizaSistema();
    };
    if (tour) tour->preparaLogin();
    prin.show();
    if (pdv::EncerramentoPedido()) return 0;
    if (tour) tour->percorreJanelaPrincipal(prin);
    bool ok = false;
    const int segundos = qEnvironmentVariableIntValue("PDVCONFIG_ENCERRAR_APOS", &ok);
    if (ok && segundos > 0) QTimer::singleShot(segundos * 1000, &aplicacao, &QCoreApplication::quit);
    aplicacao.exec();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto fim = InterpretaLinhaDeComando(argc, argv)) return *fim;
    pdv::Aplicacao aplicacao(argc, argv);
    pdv::DefineFormatosPadrao(); // the suite's values are Brazilian, whatever LANG says

    // The demo asks for pictures of every window and, without anyone at the display, an end.
    const QString pastaCapturas = qEnvironmentVariable("PDVCONFIG_CAPTURAS");
    pdv::CapturaJanelas* capturas = nullptr;
    if (!pastaCapturas.isEmpty()) {
        capturas = new pdv::CapturaJanelas(pastaCapturas, &aplicacao);
        aplicacao.installEventFilter(capturas);
    }
    // The guided tour answers for the user and drives the windows that wait for one.
    std::unique_ptr<pdv::TourDemo> tour;
    if (capturas && qEnvironmentVariableIsSet("PDVCONFIG_TOUR")) {
        tour = std::make_unique<pdv::TourDemo>(*capturas);
        aplicacao.installEventFilter(tour.get());
        pdv::instalaDesktop(tour.get());
    }
    const pdv::AoSair desinstalaTour([&tour] {
        if (tour) pdv::instalaDesktop(nullptr);
    });
    try {
        return ExecutaPrograma(aplicacao, tour.get());
    } catch (const pdv::AbortoSilencioso&) {
        return 1;
    } catch (const std::exception& e) {
        // What fails outside the message loop (a settings file that cannot be read) is told as any
        // other error, and the program ends in order.
        pdv::MostraErroInesperado(QString::fromUtf8(e.what()));
        return 1;
    }
}
