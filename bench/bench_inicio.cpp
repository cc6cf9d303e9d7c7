// The start-up sequence on the demo station once its database is current, from the start-up
// window's activation to the end, without the deliberate waits (goal: under 300 ms). The clock is
// never touched: the desktop service only records.

#include "core/Espera.h"
#include "core/Formatos.h"
#include "core/desktop/ScriptedDesktopService.h"
#include "datamodule/UnitDados.h"
#include "demo/EstacaoDemo.h"
#include "schema/atualizacao/AtualizacaoBanco.h"
#include "startup/sequencia/SequenciaInicio.h"
#include "startup/sequencia/TelaInicio.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class TelaMuda : public pdv::TelaInicio {
public:
    void Status(const QString&) override {}
    void Anime(int) override {}
    void cp(const QString&) override {}
    void LimpaFilial() override {}
    void MostraFilial(const QStringList&) override {}
    QStringList impressorasInstaladas() override { return {}; }
    void AbreAtualizacao() override {}
};

void SequenciaNaEstacaoAtual(benchmark::State& estado)
{
    for (auto _ : estado) {
        pdv::TDados dados;
        TelaMuda tela;
        pdv::SequenciaInicio sequencia(dados, tela);
        sequencia.nomeDoComputador = [] { return QStringLiteral("CAIXA-01"); };
        sequencia.Executa();
    }
}
BENCHMARK(SequenciaNaEstacaoAtual)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    pdv::DefineFormatosPadrao();
    pdv::ScriptedDesktopService desktop;
    pdv::instalaDesktop(&desktop);
    pdv::DefineEspera([](int) {});

    QTemporaryDir temporaria;
    pdv::SaidaSilenciosa saida;
    const auto estacao =
        pdv::demo::CriaEstacaoDemo(temporaria.filePath(QStringLiteral("estacao")), {}, saida);
    qputenv("PATHSISTEMA", estacao.pasta.toLocal8Bit());
    qputenv("TEMP", temporaria.path().toLocal8Bit());
    {
        // The first start's update, done once beforehand.
        pdv::BaseDados base;
        base.dbConnect.defineStringConexao(pdv::demo::StringConexaoEmbutida(estacao.banco));
        base.dbConnect.abre();
        pdv::AtualizacaoBanco(saida).Atualiza();
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    pdv::instalaDesktop(nullptr);
    return 0;
}
