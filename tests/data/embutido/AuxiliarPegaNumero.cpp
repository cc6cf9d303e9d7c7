// Helper process of the concurrency test: takes N numbers of a sequence from an embedded database
// and prints one per line. Usage: pdv_auxiliar_pega_numero <file> <sequence> <count>

#include "data/embutido/BackendEmbutido.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    try {
        pdv::BackendEmbutido banco(QString::fromLocal8Bit(argv[1]));
        banco.abre();
        const QString sequencia = QString::fromLocal8Bit(argv[2]);
        const int n = QByteArray(argv[3]).toInt();
        for (int i = 0; i < n; ++i)
            std::printf("%d\n",
                        banco.procedimento(QStringLiteral("usp_PegaNumero"), {sequencia}, 600).retorno);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
