// The data module's cost: creating every model's data set with its fields (goal: under 50 ms),
// and the display handlers over many values (goal: over 100 000 values per second).

#include "core/Formatos.h"
#include "datamodule/exibicao/ExibicaoCampos.h"
#include "datamodule/modelos/ModelosDados.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void CriaTodosOsModelos(benchmark::State& estado)
{
    for (auto _ : estado) {
        pdv::ModelosDados modelos(nullptr);
        benchmark::DoNotOptimize(modelos.modelos().size());
    }
}
BENCHMARK(CriaTodosOsModelos)->Unit(benchmark::kMillisecond);

void ExibeValores(benchmark::State& estado)
{
    const pdv::CatalogoExibicao& c = pdv::CatalogoExibicao::Padrao();
    const pdv::ExibicaoCampo* valor = c.doCampo(u"tReceber", u"VALOR");
    const pdv::ExibicaoCampo* posicao = c.doCampo(u"tReceber", u"POSICAO");
    const pdv::ExibicaoCampo* movimento = c.doCampo(u"tRazaLoja", u"MOVTO");
    const QVariant numero(2468.25), codigo(QStringLiteral("PG01")), mov(QStringLiteral("VE-"));
    for (auto _ : estado) {
        benchmark::DoNotOptimize(valor->texto(numero));
        benchmark::DoNotOptimize(posicao->texto(codigo));
        benchmark::DoNotOptimize(movimento->texto(mov));
    }
    estado.SetItemsProcessed(estado.iterations() * 3);
}
BENCHMARK(ExibeValores);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
