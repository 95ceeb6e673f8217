#!/usr/bin/env bash
# Installs the Debian package made by `make package`, uses the installed
# program from a folder outside the checkout as a user would (a generated
# address file printed to PDF with quillpost-batch, checked with xbase, the
# window program started from its desktop entry), and removes the package
# again. Needs root or sudo.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
deb=$(ls "$build"/quillpost_*_amd64.deb 2>/dev/null | head -n 1 || true)
if [ -z "$deb" ]; then
  echo "package-test: no quillpost_*_amd64.deb in $build (run make package)" >&2
  exit 1
fi
gen="$build/bench/gen_addresses"
if [ ! -x "$gen" ]; then cmake --build "$build" --target gen_addresses >/dev/null; fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

work=$(mktemp -d)
cleanup() {
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quillpost >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

echo "Installing $(basename "$deb")"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null

for f in /usr/bin/quillpost /usr/bin/quillpost-batch /usr/bin/xbase \
         /usr/share/applications/quillpost.desktop \
         /usr/share/icons/hicolor/scalable/apps/quillpost.svg \
         /usr/share/man/man1/quillpost-batch.1.gz /usr/share/man/man1/xbase.1.gz \
         /usr/share/quillpost/sample/SAMPLE.DBF /usr/share/quillpost/sysdata/LBLTPL.DBF; do
  [ -e "$f" ] || fail "the package did not install $f"
done
ls /usr/share/quillpost/help/*.html >/dev/null 2>&1 || fail "no help pages in /usr/share/quillpost/help"

# A user of the installed program: a home of its own, a folder outside the
# checkout, the installed commands found on the PATH.
mkdir -p "$work/home" "$work/mailing"
cd "$work/mailing"
export HOME="$work/home"
unset QUILLPOST_HOME QUILLPOST_SHARE
export PATH=/usr/bin:/bin

"$gen" 500 --seed 7 --format dbf "$work/mailing/MAILING.DBF" >/dev/null
live=$(xbase count MAILING.DBF)

quillpost-batch labels --file "$work/mailing/MAILING.DBF" --template "Avery 5160  Address" \
  --all --rebuild-index --pdf labels.pdf \
  || fail "quillpost-batch labels failed"
pages=$(pdfinfo labels.pdf | awk '/^Pages:/ {print $2}')
expected=$(( (live + 29) / 30 ))
[ "$pages" = "$expected" ] || fail "labels.pdf has $pages pages, expected $expected for $live records"
first=$(xbase dump MAILING.DBF --format tsv | awk -F'\t' 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "LNAME") c = i; next } c && $c != "" && !done { print $c; done = 1 }')
text=$(pdftotext labels.pdf -)
[ -n "$first" ] || fail "no last name in MAILING.DBF"
grep -qF "$first" <<<"$text" || fail "labels.pdf lacks \"$first\""

# An envelope for every record, on the envelope's own PDF page.
quillpost-batch envelopes --file "$work/mailing/MAILING.DBF" --size 20 --all --pdf envelopes.pdf \
  || fail "quillpost-batch envelopes failed"
envelopes=$(pdfinfo envelopes.pdf | awk '/^Pages:/ {print $2}')
[ "$envelopes" = "$live" ] || fail "envelopes.pdf has $envelopes pages, expected $live"

check=$(xbase check MAILING.DBF) || fail "xbase check: $check"
grep -q '^ok:' <<<"$check" || fail "xbase check did not find MAILING.DBF sound"

# Its own data lives in the home folder, never beside the installed binary.
[ -d "$HOME/.local/share/quillpost/DATA" ] || fail "no program folder in ~/.local/share/quillpost"
for f in /usr/bin/DATA /usr/bin/sysdata /usr/bin/QUILLP.ini; do
  [ ! -e "$f" ] || fail "the installed program wrote $f"
done

# The window program starts from its desktop entry, as the desktop's menu
# starts it (dex runs the entry's command), on an X screen of its own: its
# main window opens the new user's first address file under the Getting
# Started screen, its title the program's name and the file's alone.
display=:$((200 + RANDOM % 300))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
stop_xvfb() { kill "$xvfb" 2>/dev/null || true; }
trap 'stop_xvfb; cleanup' EXIT
for _ in $(seq 50); do
  DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY=$display dex /usr/share/applications/quillpost.desktop >/dev/null 2>&1 \
  || fail "dex could not start the desktop entry"
main_window="" welcome=""
for _ in $(seq 150); do
  windows=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null || true)
  main_window=$(grep -oE '^ +0x[0-9a-f]+ "Quillpost - [^"]*add0001\.DBF"' <<<"$windows" | awk '{print $1}' | head -n 1 || true)
  welcome=$(grep -c '"Getting Started' <<<"$windows" || true)
  [ -n "$main_window" ] && [ "$welcome" -gt 0 ] && break
  sleep 0.1
done
[ -n "$main_window" ] || fail "the program started from its desktop entry showed no main window on DATA/add0001.DBF"
[ "$welcome" -gt 0 ] || fail "the program started from its desktop entry did not greet a new user with Getting Started"
pid=$(DISPLAY=$display xprop -id "$main_window" _NET_WM_PID | awk '{print $NF}')
[ -f "$HOME/.local/share/quillpost/QUILLP.ini" ] || fail "the program wrote no settings file in ~/.local/share/quillpost"
kill "$pid" 2>/dev/null || true
stop_xvfb

cd /
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq quillpost >/dev/null
[ ! -e /usr/bin/quillpost-batch ] || fail "removing the package left /usr/bin/quillpost-batch"
echo "package-test: installed, printed $pages label pages and $envelopes envelopes for $live records, checked, started from the desktop entry and removed"
