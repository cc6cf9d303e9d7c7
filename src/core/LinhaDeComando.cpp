/*
 * Sets up a parser that already knows -h/--help and -v/--version, and turns the parsed arguments
 * into a decision for the caller. interpreta prints the help or version text to standard output
 * and gives 0. A parse failure or an extra positional argument goes through erroDeUso to standard
 * error and gives 2, while nullopt lets the program go on. ajuda puts the plain program name into
 * Qt's usage line, and CarregaTraducaoQt installs Qt's own Brazilian Portuguese translation on the
 * application.
 */
#include "core/LinhaDeComando.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

namespace pdv {

// Both options are built in the initializer list so they already exist when the body registers
// them with the parser.
LinhaDeComando::LinhaDeComando(const QString& descricao, const QString& versao)
    : ajuda_({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda.")),
      versao_({QStringLiteral("v"), QStringLiteral("version")},
              QStringLiteral("Mostra a versão do programa."))
{
    // Set on the application object because the --version branch of interpreta reads it back from
    // there.
    QCoreApplication::setApplicationVersion(versao);
    opcoes.setApplicationDescription(descricao);
    opcoes.addOption(ajuda_);
    opcoes.addOption(versao_);
}

std::optional<int> LinhaDeComando::interpreta(const QStringList& argumentos, int posicionais)
{
    if (!opcoes.parse(argumentos)) return erroDeUso(opcoes.errorText());
    if (opcoes.isSet(ajuda_)) {
        QTextStream(stdout) << ajuda();
        return 0;
    }
    if (opcoes.isSet(versao_)) {
        QTextStream(stdout) << QCoreApplication::applicationName() << ' '
                            << QCoreApplication::applicationVersion() << Qt::endl;
        return 0;
    }
    // With posicionais = 1 and the arguments "a b", the size is 2, which is more than 1, so
    // value(1) names "b", the first argument that is not wanted.
    if (opcoes.positionalArguments().size() > posicionais)
        return erroDeUso(QStringLiteral("argumento inesperado: \"%1\".")
                             .arg(opcoes.positionalArguments().value(posicionais)));
    return std::nullopt;
}

int LinhaDeComando::erroDeUso(const QString& texto)
{
    const QString programa = QCoreApplication::applicationName();
    QTextStream(stderr) << programa << ": " << texto << Qt::endl
                        << QStringLiteral("Use \"%1 --help\" para ver as opções.").arg(programa) << Qt::endl;
    return 2;
}

QString LinhaDeComando::ajuda() const
{
    // Qt names the program as it was started, folder and all.
    QString texto = opcoes.helpText();
    const QString chamada = QCoreApplication::arguments().value(0);
    // Only the first line, Qt's usage line, is searched; if the text has no line break, fimDaLinha
    // is -1 and nothing is replaced.
    const qsizetype fimDaLinha = texto.indexOf(u'\n');
    const qsizetype onde = texto.indexOf(chamada);
    if (!chamada.isEmpty() && onde >= 0 && onde < fimDaLinha)
        texto.replace(onde, chamada.size(), QCoreApplication::applicationName());
    return texto;
}

bool CarregaTraducaoQt(QCoreApplication& aplicacao)
{
    // Parented to the application so an installed translator lives as long as the application; on
    // a failed load it is deleted at once instead.
    auto* traducao = new QTranslator(&aplicacao);
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    QCoreApplication::installTranslator(traducao);
    return true;
}

} // namespace pdv
