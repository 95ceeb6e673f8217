#!/usr/bin/env bash
# Takes every picture of the README again (docs/*.png) from the program as
# built: quillpost-screenshots starts the main window on a fresh program
# folder whose recently used file is the sample address file, in a virtual X
# screen, and works Print Labels, the label design screen and the preview,
# then Print Envelopes, the envelope design screen and its preview, the
# report designer and a report preview, and the letter designer and a merged
# letter's preview, as a user would. Run from anywhere, or as
# `make screenshots`:
#
#   scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]
#
# Only the pictures need the X server, so it is installed here (when
# missing) rather than by install-deps.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs}

missing=()
for p in xvfb x11-utils; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --build "$build" --target quillpost-screenshots

home=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$home"
}
trap cleanup EXIT

# A program folder set up as a first run leaves it (the shipped tables in
# sysdata, the sample file in DATA), whose recently used list opens the
# sample file and whose Getting Started screen stays closed.
share=$build/share/quillpost
mkdir -p "$home/DATA" "$home/sysdata" "$out"
cp "$share"/sysdata/* "$home/sysdata/"
cp "$share"/sample/SAMPLE.* "$home/DATA/"
printf '[Misc]\r\nGettingStarted=1\r\n[MRU]\r\nItem1=%s\r\n' "$home/DATA/SAMPLE.DBF" \
  >"$home/QUILLP.ini"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

QUILLPOST_HOME=$home QT_QPA_PLATFORM=xcb "$build/bin/quillpost-screenshots" "$out"
