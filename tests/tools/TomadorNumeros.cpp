// Another station's work for the concurrency tests: takes sequence numbers from the embedded
// database until the file named second appears, then prints how many it took. Exit status 1 with
// the error on standard error when a number could not be taken.

#include "data/BaseDados.h"
#include "data/Consultas.h"
#include "data/embutido/BackendEmbutido.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tomador_numeros <database> <stop-file>\n");
        return 2;
    }
    const QString parar = QString::fromLocal8Bit(argv[2]);
    int tomados = 0;
    try {
        pdv::BaseDados base;
        base.dbConnect.usaBackend(std::make_unique<pdv::BackendEmbutido>(QString::fromLocal8Bit(argv[1])));
        std::fprintf(stdout, "pronto\n");
        std::fflush(stdout);
        while (!QFile::exists(parar)) {
            pdv::PegaNumero(QStringLiteral("CONCORRENCIA"));
            ++tomados;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stdout, "%d\n", tomados);
    return 0;
}
