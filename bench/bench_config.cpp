// How long the start-up spends reading config.ini: the full parameter load, and one LeConfig.

#include "config/CatalogoConfig.h"
#include "config/Config.h"
#include "config/Cript.h"
#include "config/IniFile.h"
#include "config/tConfig.h"
#include "core/Formatos.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Builds a config.ini body with one line per catalogue parameter, key and value both in their
// stored forms, so each load parses every key the catalogue defines.
QByteArray configCompleto()
{
    QString texto = QStringLiteral("[CONFIG]\n");
    for (const pdv::DefinicaoParametro& d : pdv::CatalogoConfig()) {
        // Booleans get TRUE and every other type 1, so each entry carries a value of its own kind.
        const QString valor =
            d.tipo == pdv::TipoParametro::Booleano ? QStringLiteral("TRUE") : QStringLiteral("1");
        texto +=
            pdv::ChaveConfigArmazenada(QString::fromLatin1(d.chave)) + u'=' + pdv::Cript(valor, 0, 0) + u'\n';
    }
    return texto.toUtf8();
}

void CarregaTodosOsParametros(benchmark::State& estado)
{
    // Built once before the loop, so only the parse and the load are timed.
    const QByteArray conteudo = configCompleto();
    for (auto _ : estado) {
        pdv::tConfig::Carrega(pdv::IniFile::deConteudo(conteudo), QStringLiteral("/online/"));
        // Reading one flag back keeps the loaded result observed by the benchmark library.
        benchmark::DoNotOptimize(pdv::tConfig::Booleano(u"MODATACADO"));
    }
}
BENCHMARK(CarregaTodosOsParametros);

void CriptDeUmaLinha(benchmark::State& estado)
{
    const QString texto =
        QStringLiteral("Provider=SQLOLEDB.1;Data Source=servidor\\sql;Initial Catalog=quarvelin");
    for (auto _ : estado) benchmark::DoNotOptimize(pdv::Cript(texto, 1, 0));
}
BENCHMARK(CriptDeUmaLinha);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    // The formats are set before any benchmark runs.
    pdv::DefineFormatosPadrao();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
