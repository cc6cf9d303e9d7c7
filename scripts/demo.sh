#!/usr/bin/env bash
# Installs the dependencies, builds, creates the demo station (demo-estacao/, ignored by git) and
# starts pdvconfig on it. At a display the station is kept between runs. Without one, a guided
# tour on a new station under a virtual 800 × 600 display: the first start brings the station's
# old database up to date, the second logs in and uses the main window with the printer
# simulator; every window and box is pictured in demo-out/ when it reaches the screen, numbered
# in the order the user sees them, and each step is printed with its picture. Then it adds the
# preview of a sample listing. Meanwhile a loopback FTP server serves the station's folder "ftp"
# as the suite's on-line server, so that the update loads the on-line tables; without it the demo
# runs all the same, with no Internet.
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
      ! -f "$estacao/ecf_simulador.ini" || ! -f "$estacao/ftp/s1/util/IBPTax.csv" ]]; then
  ./build/tools/pdvconfig-db/pdvconfig-db demo "$estacao" --substituir
fi
export PATHSISTEMA="$estacao/"

# The on-line server: the station's FTP user, password and port are in senhas-demo.txt. It serves
# until the script ends; when it cannot start, one line says why.
python=/usr/bin/python3
ftp_pid=
ftp_temp=$(mktemp -d)
para_servidor() {
  if [[ -n $ftp_pid ]]; then
    kill "$ftp_pid" 2>/dev/null || true
    wait "$ftp_pid" 2>/dev/null || true
  fi
  rm -rf "$ftp_temp"
}
trap para_servidor EXIT
sem_servidor() {
  echo "servidor FTP on-line não iniciado ($1): a atualização não terá Internet"
}
inicia_servidor() {
  local usuario='' senha='' porta='' erro
  read -r usuario senha porta \
    < <(sed -n 's/^Servidor FTP on-line ([^)]*): //p' "$estacao/senhas-demo.txt") || true
  if [[ -z $porta ]]; then
    sem_servidor "senhas-demo.txt não tem o seu usuário"; return
  fi
  if [[ ! -x $python ]]; then
    sem_servidor "$python ausente"; return
  fi
  if ! "$python" -c 'import pyftpdlib' 2>/dev/null; then
    sem_servidor "o módulo pyftpdlib do Python está ausente"; return
  fi
  "$python" tests/support/servidor_ftp.py --raiz "$estacao/ftp" --usuario "$usuario" --senha "$senha" \
    --diario "$ftp_temp/diario.txt" --porta "$porta" >"$ftp_temp/saida.txt" 2>"$ftp_temp/erros.txt" &
  ftp_pid=$!
  # It prints its port once it listens.
  for _ in $(seq 100); do
    if grep -qs '^PORTA ' "$ftp_temp/saida.txt"; then
      echo "servidor FTP on-line: 127.0.0.1:$porta, pasta $estacao/ftp"; return
    fi
    kill -0 "$ftp_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$ftp_pid" 2>/dev/null || true
  wait "$ftp_pid" 2>/dev/null || true
  ftp_pid=
  erro=$(tail -n 1 "$ftp_temp/erros.txt")
  sem_servidor "porta $porta: ${erro:-não respondeu}"
}
inicia_servidor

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
