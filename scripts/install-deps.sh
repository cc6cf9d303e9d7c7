#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the demo need.
# Idempotent and non-interactive: packages already present are left alone, and the
# package lists are refreshed once, only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev ccache clang-format
  # Qt 6: widgets, print support, network, SQL and its drivers
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  # Qt's own texts (standard buttons, dialogs, context menus, command-line help) in Portuguese
  qt6-translations-l10n
  # embedded database (SQLite C API for functions and collations), SQL Server through ODBC/FreeTDS
  libsqlite3-dev sqlite3 unixodbc unixodbc-dev tdsodbc
  # dBASE tables of the off-line branch data
  libshp-dev
  # spreadsheet export, zip archives (also used to read workbooks back in tests)
  libxlsxwriter-dev libzip-dev
  # certificates of the NFC-e kit, the updater's signature; the FTP client
  libssl-dev openssl libcurl4-openssl-dev
  # tests and benchmarks (python3: the table of scripts/bench.sh)
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3
  # loopback FTP server of the transfer tests (TLS through python3-openssl)
  python3-pyftpdlib python3-openssl
  # demo and screenshots under a virtual display
  xvfb xauth
  # fonts close to the ones the windows were designed with (Verdana, Tahoma, Segoe UI)
  fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}" >&2
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
