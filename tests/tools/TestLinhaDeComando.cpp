// The command-line conventions of both programs: help and version on standard output with 0, a
// usage error on standard error with 2, the program named as typed, Qt's texts in Portuguese.
// pdvconfig answers without a display: nothing here may reach the window system.

#include "support/ImprimeQString.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace pdv {
namespace {

// Exit code of a run, or -1 when the process did not exit normally (killed after the time limit or
// crashed), with everything it wrote to standard output and standard error decoded as UTF-8.
struct Resultado {
    int status = -1;
    QString saida, erros;
};

Resultado Executa(const QString& programa, const QStringList& argumentos)
{
    // With no display variable and no platform forced, any attempt to reach the window system
    // fails the run instead of opening a window.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        ambiente.remove(QString::fromLatin1(v));
    // With the C locale the environment supplies no Portuguese, so Portuguese texts in the output
    // must come from the program itself.
    ambiente.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    // A run still going after a minute is killed; the kill makes the exit abnormal, so the status
    // below becomes -1 and no expected exit code matches it.
    if (!p.waitForFinished(60000)) p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

struct Programa {
    const char* nome;
    const char* caminho;
    // A prefix only, so pdvconfig-db's text may go on past the opening parenthesis.
    const char* versao; // how --version starts
};

const Programa Programas[] = {
    {"pdvconfig", PDVCONFIG, "pdvconfig 1.31\n"},
    {"pdvconfig-db", PDVCONFIG_DB, "pdvconfig-db 1.31 (estrutura da base de dados "},
};

class LinhaDeComando : public ::testing::TestWithParam<Programa> {
protected:
    QString programa() const { return QString::fromUtf8(GetParam().caminho); }
    QString nome() const { return QString::fromUtf8(GetParam().nome); }
};

TEST_P(LinhaDeComando, AjudaEVersao)
{
    for (const char* opcao : {"--help", "-h"}) {
        const Resultado r = Executa(programa(), {QString::fromLatin1(opcao)});
        EXPECT_EQ(r.status, 0) << opcao << qPrintable(r.erros);
        // section() with start and end 0 keeps the text before the first newline, the usage line.
        const QString primeira = r.saida.section(u'\n', 0, 0);
        EXPECT_TRUE(primeira.startsWith(u"Uso: "_qs + nome() + u" ["_qs)) << qPrintable(primeira);
        EXPECT_TRUE(r.saida.contains(u"--version"_qs));
        EXPECT_TRUE(r.saida.contains(u"Opções:"_qs)) << qPrintable(r.saida);
        EXPECT_TRUE(r.erros.isEmpty()) << qPrintable(r.erros);
    }
    const Resultado v = Executa(programa(), {u"--version"_qs});
    EXPECT_EQ(v.status, 0);
    EXPECT_TRUE(v.saida.startsWith(QString::fromUtf8(GetParam().versao))) << qPrintable(v.saida);
}

TEST_P(LinhaDeComando, ErroDeUsoSaiCom2)
{
    // An unknown option, a value given to --help, and a command with too many arguments: each must
    // be a usage error in both programs.
    const QStringList usos[] = {{u"--nada"_qs}, {u"--help=3"_qs}, {u"update"_qs, u"a"_qs, u"b"_qs}};
    for (const QStringList& argumentos : usos) {
        const Resultado r = Executa(programa(), argumentos);
        EXPECT_EQ(r.status, 2) << qPrintable(argumentos.join(u' ')) << qPrintable(r.erros);
        EXPECT_TRUE(r.saida.isEmpty()) << qPrintable(r.saida);
        // The message starts with the program's name as given in Programas and points the user to
        // its --help.
        EXPECT_TRUE(r.erros.startsWith(nome() + u": "_qs)) << qPrintable(r.erros);
        EXPECT_TRUE(r.erros.contains(nome() + u" --help"_qs)) << qPrintable(r.erros);
    }
}

// gtest parameter names may hold only letters, digits and underscores, so "pdvconfig-db" becomes
// "pdvconfig_db".
INSTANTIATE_TEST_SUITE_P(Programas, LinhaDeComando, ::testing::ValuesIn(Programas), [](const auto& info) {
    std::string n = info.param.nome;
    for (char& c : n)
        if (c == '-') c = '_';
    return n;
});

} // namespace
} // namespace pdv
