#!/usr/bin/env bash
# Builds Release, runs every benchmark a few times and prints one table: the workload, its goal,
# the minimum, median and maximum of the runs, the ratio to its outside yardstick and the verdict.
# The raw results stay in bench-out/ (Google Benchmark JSON, one file per run).
# Usage: scripts/bench.sh [runs (default 3)] [rows of the update's big tables (default 100000)]
# Nothing else should run meanwhile: the machine's noise shows as the spread between min and max.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
rows="${2:-100000}"
build=build-release
out=bench-out

bash scripts/release.sh "$build" >/dev/null
rm -rf "$out"
mkdir -p "$out"

run() { # name, then the benchmark's own arguments
  local name="$1"
  shift
  for ((i = 1; i <= runs; i++)); do
    echo "bench: $name ($i/$runs)" >&2
    QT_QPA_PLATFORM=offscreen "$build/bench/$name" "$@" --benchmark_format=json \
      --benchmark_out="$out/$name-$i.json" --benchmark_out_format=json >/dev/null
  done
}

run bench_atualizacao "$rows"
run bench_abresql
run bench_procedimentos
run bench_estoque
run bench_ibpt
run bench_modulo_dados
run bench_planilha
run bench_listagem_pdf
run bench_inicio
run bench_ini
run bench_config

# Start-up of the command-line tool on a one-statement command, against the sqlite3 shell running
# the same statement on the same file, and the tool's bare start (--version) to tell where the time
# goes. Each sample is one process, wall clock.
startup="$out/startup"
mkdir -p "$startup"
db="$startup/base.db"
sqlite3 "$db" "CREATE TABLE t(a); INSERT INTO t VALUES (1);"
sample() { # file, command...
  local file="$1"
  shift
  for ((i = 0; i < 30 * runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >>"$file"
  done
}
echo "bench: pdvconfig-db start-up" >&2
export PDVCONFIG_DATABASE="Provider=SQLite;Data Source=$db"
sample "$startup/sqlite3.us" sqlite3 "$db" "SELECT a FROM t"
sample "$startup/versao.us" "$build/tools/pdvconfig-db/pdvconfig-db" --version
sample "$startup/sql.us" "$build/tools/pdvconfig-db/pdvconfig-db" sql "SELECT a FROM t" --tsv

python3 scripts/bench_tabela.py "$out" | tee "$out/tabela.md"
