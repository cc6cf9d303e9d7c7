#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos="${1:-60}"

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDV_FUZZ=ON \
  -DPDV_BENCH=OFF >/dev/null
alvos=(fuzz_ini fuzz_cript fuzz_tsql fuzz_dbf fuzz_conexao fuzz_certificados fuzz_zip fuzz_simulador fuzz_estacao)
cmake --build build-fuzz --parallel "$(nproc)" --target "${alvos[@]}"

# New inputs go to fuzz-out/<target>; tests/fuzz/sementes/<target>, when present, seeds the run.
# An input that runs for more than 10 s counts as a hang.
for alvo in "${alvos[@]}"; do
  corpus="fuzz-out/$alvo"
  mkdir -p "$corpus"
  sementes=()
  [[ -d "tests/fuzz/sementes/$alvo" ]] && sementes=("tests/fuzz/sementes/$alvo")
  echo "== $alvo ($segundos s)"
  # Settings files and archives come far larger than 64 KB: their readers get inputs of up to 2 MB.
  maximo=65536
  [[ $alvo == fuzz_ini || $alvo == fuzz_zip || $alvo == fuzz_estacao ]] && maximo=2097152
  ./build-fuzz/tests/fuzz/$alvo -max_total_time="$segundos" -max_len="$maximo" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="fuzz-out/$alvo-" "$corpus" "${sementes[@]}"
done
