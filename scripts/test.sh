#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test (offscreen).
# Usage: scripts/test.sh [--sanitize] [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
if [[ "${1:-}" == "--sanitize" ]]; then sanitize=ON; shift; fi
build="${1:-build}"
if [[ $sanitize == ON && $# -eq 0 ]]; then build=build-sanitize; fi

bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPDV_WERROR=ON -DPDV_SANITIZE="$sanitize" >/dev/null
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
if [[ $sanitize == ON ]]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
