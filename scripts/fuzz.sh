#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos="${1:-60}"

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDV_FUZZ=ON \
  -DPDV_BENCH=OFF >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_ini fuzz_cript fuzz_tsql

for alvo in fuzz_ini fuzz_cript fuzz_tsql; do
  corpus="fuzz-out/$alvo"
  mkdir -p "$corpus"
  echo "== $alvo ($segundos s)"
  ./build-fuzz/tests/fuzz/$alvo -max_total_time="$segundos" -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="fuzz-out/$alvo-" "$corpus"
done
