#!/usr/bin/env bash
# Installs the dependencies, builds, creates the demo station when it is missing (demo-estacao/,
# ignored by git) and starts pdvconfig on it. Without a display it takes a guided tour under a
# virtual one: the first start brings the station's old database up to date, the second logs in
# and uses the main window with the printer simulator; every window and message box shown is saved in demo-out/, in tour order, and
# each step is printed. Then it adds the preview of a sample listing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --parallel "$(nproc)" --target pdvconfig pdvconfig-db pdvconfig-previa-listagem

estacao="$PWD/demo-estacao"
# A station made by an older version lacks files the tour needs: it is made again.
if [[ ! -f "$estacao/config.ini" || ! -f "$estacao/senhas-demo.txt" || ! -f "$estacao/ecf_simulador.ini" ]]; then
  ./build/tools/pdvconfig-db/pdvconfig-db demo "$estacao" --substituir
fi
export PATHSISTEMA="$estacao/"

rm -rf demo-out
mkdir -p demo-out
export PDVCONFIG_CAPTURAS="$PWD/demo-out"
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  ./build/src/app/pdvconfig
else
  export PDVCONFIG_TOUR=1
  export PDVCONFIG_ENCERRAR_APOS="${PDVCONFIG_ENCERRAR_APOS:-3}"
  for inicio in 1 2; do
    echo "tour: início $inicio do programa"
    xvfb-run -a -s "-screen 0 1280x800x24" ./build/src/app/pdvconfig
  done
fi
# The preview of a sample listing, first and last page.
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  ./build/tools/previa-listagem/pdvconfig-previa-listagem demo-out >/dev/null
else
  xvfb-run -a -s "-screen 0 1280x800x24" ./build/tools/previa-listagem/pdvconfig-previa-listagem demo-out >/dev/null
fi
echo "Screenshots:" && ls -1 demo-out/
