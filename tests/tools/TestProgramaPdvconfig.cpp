// pdvconfig as a station starts it, in a process of its own (with the demo's tour answering its
// boxes): what fails before the windows is told in the application's box and ends the program
// in order.

#include "config/IniFile.h"
#include "support/ImprimeQString.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace pdv {
namespace {

TEST(ProgramaPdvconfig, ConfiguracaoGrandeDemaisEncerraComAviso)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile config(pasta.filePath(u"config.ini"_qs));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    ASSERT_EQ(config.write(QByteArray(IniFile::TamanhoMaximo + 1, '\n')), IniFile::TamanhoMaximo + 1);
    config.close();

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(u"PATHSISTEMA"_qs, pasta.path() + u'/');
    ambiente.insert(u"TEMP"_qs, pasta.path());
    ambiente.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    ambiente.insert(u"PDVCONFIG_CAPTURAS"_qs, pasta.filePath(u"capturas"_qs));
    ambiente.insert(u"PDVCONFIG_TOUR"_qs, u"1"_qs);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(PDVCONFIG), {});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit)
        << qPrintable(QString::fromUtf8(p.readAllStandardError()));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(saida.contains(u"caixa \"O arquivo de configuração"_qs)) << qPrintable(saida);
    EXPECT_TRUE(saida.contains(u"tem mais de 16 MB"_qs)) << qPrintable(saida);
}

} // namespace
} // namespace pdv
