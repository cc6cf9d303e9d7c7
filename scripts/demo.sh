#!/usr/bin/env bash
# Installs the dependencies, builds and starts pdvconfig. Without a display it runs under a
# virtual one for a few seconds and leaves a picture of each window it showed in demo-out/,
# then adds the preview of a sample listing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --parallel "$(nproc)" --target pdvconfig pdvconfig-previa-listagem

rm -rf demo-out
mkdir -p demo-out
export PDVCONFIG_CAPTURAS="$PWD/demo-out"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  ./build/src/app/pdvconfig
else
  PDVCONFIG_ENCERRAR_APOS="${PDVCONFIG_ENCERRAR_APOS:-5}" \
    xvfb-run -a -s "-screen 0 1280x800x24" ./build/src/app/pdvconfig
fi
# The preview of a sample listing, first and last page.
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  ./build/tools/previa-listagem/pdvconfig-previa-listagem demo-out >/dev/null
else
  xvfb-run -a -s "-screen 0 1280x800x24" ./build/tools/previa-listagem/pdvconfig-previa-listagem demo-out >/dev/null
fi
echo "Screenshots:" && ls -1 demo-out/
