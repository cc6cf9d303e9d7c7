#!/usr/bin/env bash
# Installs the dependencies, builds, creates the demo station (demo-estacao/, ignored by git) and
# starts pdvconfig on it. At a display the station is kept between runs. Without one, a guided
# tour on a new station under a virtual 800 × 600 display: the first start brings the station's
# old database up to date, the second logs in and uses the main window with the printer
# simulator; every window and box is pictured in demo-out/ when it reaches the screen, numbered
# in the order the user sees them, and each step is printed with its picture. Then it adds the
# preview of a sample listing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build --parallel "$(nproc)" --target pdvconfig pdvconfig-db pdvconfig-previa-listagem

estacao="$PWD/demo-estacao"
tela=0
[[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]] && tela=1
# The tour starts from a new station, so that its first start updates the old database; at a display
# the station is kept between runs, and made again only when it lacks files the program needs.
if [[ $tela == 0 || ! -f "$estacao/config.ini" || ! -f "$estacao/senhas-demo.txt" ||
      ! -f "$estacao/ecf_simulador.ini" ]]; then
  ./build/tools/pdvconfig-db/pdvconfig-db demo "$estacao" --substituir
fi
export PATHSISTEMA="$estacao/"

rm -rf demo-out
mkdir -p demo-out
export PDVCONFIG_CAPTURAS="$PWD/demo-out"
if [[ $tela == 1 ]]; then
  ./build/src/app/pdvconfig
else
  export PDVCONFIG_TOUR=1
  export PDVCONFIG_ENCERRAR_APOS="${PDVCONFIG_ENCERRAR_APOS:-3}"
  # The screen of a small cash register.
  for inicio in 1 2; do
    echo "tour: início $inicio do programa"
    xvfb-run -a -s "-screen 0 800x600x24" ./build/src/app/pdvconfig
  done
fi
# The preview of a sample listing, first and last page.
if [[ $tela == 1 ]]; then
  ./build/tools/previa-listagem/pdvconfig-previa-listagem demo-out >/dev/null
else
  xvfb-run -a -s "-screen 0 1280x800x24" ./build/tools/previa-listagem/pdvconfig-previa-listagem demo-out >/dev/null
fi
echo "Screenshots:" && ls -1 demo-out/
