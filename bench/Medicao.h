#pragma once
// What the benchmarks that time two sides by hand share: the elapsed time and the median.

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

} // namespace bench
