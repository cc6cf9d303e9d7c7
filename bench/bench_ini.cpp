// The INI reader on files of the largest size it accepts (16 MB), in the shapes a damaged or hostile
// file takes: blank lines, one-letter entries, one-word sections, and a plain settings file.
// For each: the time to read and parse the file against the time to read its bytes alone (the
// yardstick), the peak memory of a new process that parses it against one that only reads it,
// and a second reading of the unchanged file, which start-up does many times. Goal: under 1 s
// and under 100 MB at 16 MB, whatever the shape.

#include "config/IniFile.h"
#include "core/ArquivoExterno.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

struct Forma {
    const char* nome;
    const char* linha;
};

const Forma Formas[] = {
    {"linhas_em_branco", "\n"},
    {"entradas_curtas", "a=\n"},
    {"secoes_curtas", "[s]\n"},
    {"configuracao", "PARAMETRO_DE_TESTE=um valor de tamanho comum\n"},
};

QTemporaryDir* pasta = nullptr;

QString arquivoDe(const Forma& forma)
{
    const QString caminho = pasta->filePath(QString::fromLatin1(forma.nome) + QStringLiteral(".ini"));
    if (QFile::exists(caminho)) return caminho;
    QByteArray conteudo;
    const qsizetype tamanho = qsizetype(std::strlen(forma.linha));
    conteudo.reserve(pdv::IniFile::TamanhoMaximo);
    while (conteudo.size() + tamanho <= pdv::IniFile::TamanhoMaximo) conteudo += forma.linha;
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size()) std::abort();
    return caminho;
}

double segundos(std::chrono::steady_clock::time_point inicio)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The peak resident memory, in MB, of a new process of this program that reads `arquivo` and, when
// `analisa`, parses it: a process of its own, so that no memory the benchmark freed is reused.
double memoriaDeProcesso(const QString& arquivo, bool analisa)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("BENCH_INI_FILHO"),
                    analisa ? QStringLiteral("analise") : QStringLiteral("leitura"));
    ambiente.insert(QStringLiteral("BENCH_INI_ARQUIVO"), arquivo);
    filho.setProcessEnvironment(ambiente);
    filho.start(QCoreApplication::applicationFilePath(), {});
    if (!filho.waitForFinished(120000)) return -1;
    return filho.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

// What a child process does: prints its peak resident memory in KB.
int ExecutaFilho(const QByteArray& modo, const QString& arquivo)
{
    if (modo == "analise")
        benchmark::DoNotOptimize(pdv::IniFile(arquivo).le(u"s", u"a"));
    else
        benchmark::DoNotOptimize(pdv::LeArquivoExterno(arquivo, pdv::IniFile::TamanhoMaximo).conteudo);
    // VmHWM belongs to this program's memory alone; ru_maxrss would carry the parent's from fork.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 1;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            std::printf("%s\n", linha.mid(6).trimmed().split(' ').value(0).constData());
    return 0;
}

void LeituraEAnalise(benchmark::State& estado)
{
    const Forma& forma = Formas[estado.range(0)];
    const QString arquivo = arquivoDe(forma);
    estado.SetLabel(forma.nome);
    double analise = 0, leitura = 0;
    for (auto _ : estado) {
        auto inicio = std::chrono::steady_clock::now();
        const pdv::LeituraExterna bruta = pdv::LeArquivoExterno(arquivo, pdv::IniFile::TamanhoMaximo);
        benchmark::DoNotOptimize(bruta.conteudo.size());
        leitura += segundos(inicio);
        inicio = std::chrono::steady_clock::now();
        const pdv::IniFile ini =
            pdv::IniFile::deConteudo(pdv::LeArquivoExterno(arquivo, pdv::IniFile::TamanhoMaximo).conteudo);
        benchmark::DoNotOptimize(ini.le(u"s", u"a"));
        analise += segundos(inicio);
    }
    const double n = double(estado.iterations());
    estado.counters["s_analise"] = analise / n;
    estado.counters["s_leitura"] = leitura / n;
    estado.counters["razao_leitura"] = analise / leitura;
    const double memoria = memoriaDeProcesso(arquivo, true);
    const double memoriaLeitura = memoriaDeProcesso(arquivo, false);
    estado.counters["mb_processo"] = memoria;
    estado.counters["mb_processo_leitura"] = memoriaLeitura;
    estado.counters["meta_cumprida"] = analise / n < 1.0 && memoria < 100.0 ? 1 : 0;
}
BENCHMARK(LeituraEAnalise)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(3);

// Start-up reads config.ini many times: an unchanged file is not parsed again.
void ReleituraSemMudanca(benchmark::State& estado)
{
    const QString arquivo = arquivoDe(Formas[3]);
    {
        const pdv::IniFile primeira(arquivo);
    }
    for (auto _ : estado) benchmark::DoNotOptimize(pdv::IniFile(arquivo).le(u"s", u"a"));
}
BENCHMARK(ReleituraSemMudanca)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_INI_FILHO"))
        return ExecutaFilho(qgetenv("BENCH_INI_FILHO"), qEnvironmentVariable("BENCH_INI_ARQUIVO"));
    QTemporaryDir temporaria;
    pasta = &temporaria;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
