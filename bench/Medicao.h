#pragma once
// What the benchmarks that time two sides by hand share: their start, the elapsed time, the median
// and the ratio the benchmark table reads.

#include "core/Formatos.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double nanossegundos(const std::chrono::steady_clock::time_point& inicio)
{
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - inicio).count();
}

// The Brazilian formats and the benchmark library's command line; false for an argument it does
// not know.
inline bool inicia(int& argc, char** argv)
{
    pdv::DefineFormatosPadrao();
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

// The program's median and the yardstick's, under their counters' names, and their ratio.
inline void informaRazao(benchmark::State& estado, const char* programa, double a, const char* padrao,
                         double b)
{
    estado.counters[programa] = a;
    estado.counters[padrao] = b;
    estado.counters["razao"] = a / b;
}

} // namespace bench
