#!/usr/bin/env bash
# Takes the README's picture, docs/main-window.png: the program as built,
# started on a fresh program folder whose recently used file is the sample
# address file, in a virtual X screen. Run from anywhere:
#
#   scripts/screenshot-main-window.sh [BUILD_DIR] [OUT.png]
#
# Only this picture needs the X server and the screen grabber, so they are
# installed here (when missing) rather than by install-deps.sh.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/docs/main-window.png}

missing=()
for p in xvfb imagemagick x11-utils; do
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

cmake --build "$build" --target quillpost

home=$(mktemp -d)
pids=()
cleanup() {
  # The program before its X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$home"
}
trap cleanup EXIT

# A program folder set up as a first run leaves it (the shipped tables in
# sysdata, the sample file in DATA), whose recently used list opens the
# sample file and whose Getting Started screen stays closed.
share=$build/share/quillpost
mkdir -p "$home/DATA" "$home/sysdata"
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

QUILLPOST_HOME=$home QT_QPA_PLATFORM=xcb "$build/bin/quillpost" &
pids+=($!)

# The window's title names the file once it is open.
id=""
for _ in $(seq 100); do
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Quillpost - .*SAMPLE\.DBF/ {print $1; exit}')
  [ -n "$id" ] && break
  sleep 0.1
done
if [ -z "$id" ]; then
  echo "The main window did not open the sample file" >&2
  xwininfo -root -tree | grep -i quillpost >&2 || true
  import -window root "$out.failed.png" || true
  exit 1
fi
sleep 1  # let the first activation finish painting
import -window "$id" "$out"
echo "Wrote $out"
