#!/usr/bin/env bash
# Builds what a station runs and what the benchmarks measure, optimised, with warnings as
# errors (the optimiser sees warnings a Debug build does not). The tests are built and run by
# scripts/test.sh.
# Usage: scripts/release.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-release}"

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPDV_WERROR=ON -DPDV_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
