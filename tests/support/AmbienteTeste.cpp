/*
 * Prepares and undoes the shared state around each test. SetUp installs the scripted desktop and a
 * recording wait, resets formats, globals, configuration and any shutdown request, and points
 * PathSistema at the temporary folder. TearDown closes the status window, unlocks the keyboard and
 * clears the same state, so the next test starts clean.
 */
#include "support/AmbienteTeste.h"

#include "config/Encerramento.h"
#include "config/Globais.h"
#include "config/tConfig.h"
#include "core/Caixas.h"
#include "core/Espera.h"
#include "core/Formatos.h"
#include "startup/janelas/UnitMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pdv::teste {

void AmbienteTeste::SetUp()
{
    ASSERT_TRUE(pasta.isValid());
    instalaDesktop(&desk);
    // Records each requested wait and processes pending Qt events instead of sleeping, so socket
    // and process events still advance.
    DefineEspera([this](int ms) {
        esperas.push_back(ms);
        QCoreApplication::processEvents();
    });
    DefineFormatosPadrao();
    ReiniciaGlobais();
    tConfig::Limpa();
    CancelaPedidoEncerramento();
    // The trailing slash lets other code append file names directly.
    PathSistema = pasta.path() + u'/';
}

void AmbienteTeste::TearDown()
{
    TFormMsgStatus::Fecha();
    if (TecladoTravado()) TravaTeclado(false);
    DefineEspera(nullptr);
    instalaDesktop(nullptr);
    ReiniciaGlobais();
    tConfig::Limpa();
    CancelaPedidoEncerramento();
}

QString AmbienteTeste::caminho(const QString& relativo) const
{
    return pasta.filePath(relativo);
}

QString AmbienteTeste::escreveArquivo(const QString& relativo, const QByteArray& conteudo) const
{
    const QString arquivo = caminho(relativo);
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
    return arquivo;
}

} // namespace pdv::teste
