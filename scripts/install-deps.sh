#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: packages already present are skipped, and nothing is fetched
# when everything is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-serialport-dev libcups2-dev
  libhunspell-dev hunspell-en-us fonts-liberation2 fonts-wine fonts-symbola fonts-lohit-deva
  libwmf-dev fonts-urw-base35 libemf2svg-dev librsvg2-dev
  libdbd-xbase-perl python3 python3-dbf python3-dbfread sqlite3 poppler-utils
  zint libzint-dev zbar-tools
  xvfb x11-utils dex
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
