#pragma once
// The command-line conventions of every program of the suite's station: --help and --version
// print to standard output and end with 0; a usage error goes to standard error with a pointer
// to --help and ends with 2; the help names the program as a user types it, not its full path.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;

namespace pdv {

class LinhaDeComando {
public:
    // `descricao` opens the help; `versao` follows the program's name in --version.
    LinhaDeComando(const QString& descricao, const QString& versao);

    // Where the program adds its options and positional arguments.
    QCommandLineParser opcoes;

    // Reads the arguments. The exit status when the program must end now (help, version or a
    // usage error, already printed); nothing when it goes on. `posicionais` is how many
    // positional arguments the program takes at most.
    std::optional<int> interpreta(const QStringList& argumentos, int posicionais);
    // Prints a usage error and gives its exit status.
    static int erroDeUso(const QString& texto);
    QString ajuda() const;

private:
    QCommandLineOption ajuda_;
    QCommandLineOption versao_;
};

// Qt's own texts (standard buttons, dialogs, context menus, command-line help) in Brazilian
// Portuguese: the suite's users read Portuguese whatever the station's locale. False when Qt's
// translation is not installed (the texts stay in English).
bool CarregaTraducaoQt(QCoreApplication& aplicacao);

} // namespace pdv
