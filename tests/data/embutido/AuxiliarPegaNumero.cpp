// Helper process of the concurrency tests: takes N numbers of a sequence from an embedded database,
// or with a stop file as many as it can until that file appears, and prints one per line.
// Usage: pdv_auxiliar_pega_numero <file> <sequence> <count> [<stop-file>]

#include "data/embutido/BackendEmbutido.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 && argc != 5) return 2;
    try {
        pdv::BackendEmbutido banco(QString::fromLocal8Bit(argv[1]));
        banco.abre();
        const QString sequencia = QString::fromLocal8Bit(argv[2]);
        const int n = QByteArray(argv[3]).toInt();
        const QString parar = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
        // The stop file's owner waits for this line before it starts its own work.
        if (!parar.isEmpty()) {
            std::printf("pronto\n");
            std::fflush(stdout);
        }
        for (int i = 0; parar.isEmpty() ? i < n : !QFile::exists(parar); ++i)
            std::printf(
                "%d\n",
                banco.procedimento(QStringLiteral("usp_PegaNumero"), {sequencia, QVariant()}, 600).retorno);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
