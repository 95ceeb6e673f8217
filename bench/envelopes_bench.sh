#!/usr/bin/env bash
# Envelopes to PDF with quillpost-batch:
#
#   bench/envelopes_bench.sh [--records "10000 100000"] [--seed S] [--keep]
#                            [--office "1000"]
#
# For each count generates that many address records (gen_addresses) and
# times
#   quillpost-batch envelopes --size 20 --all --pdf OUT.pdf
# (a #10 envelope: each record's address block in the USPS address area with
# its POSTNET code) through GNU time (elapsed seconds, CPU, peak resident
# KB). Each PDF's page count (pdfinfo) is checked against the live records
# (ISDEL not true, what --all prints), and the first page's text (pdftotext)
# must hold the first live record's last name. --office runs
# envelopes_office_peer.py, LibreOffice's mail merge of the same address
# block onto a #10 envelope page, at those counts. The load average is
# recorded before every run: only ratios from one run mean anything.
#
# Binaries come from build/ (BUILD=dir overrides). The data lives in a
# scratch folder under $TMPDIR (removed at the end unless --keep).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi

records="10000 100000"
seed=1
keep=0
office=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --office) office="$2"; shift 2 ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "envelopes_bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

BATCH="$BUILD/bin/quillpost-batch"
GEN="$BUILD/bench/gen_addresses"
for tool in "$BATCH" "$GEN"; do
  if [[ ! -x "$tool" ]]; then
    echo "envelopes_bench.sh: $tool is missing; build first" \
      "(cmake --build $BUILD --target quillpost-batch gen_addresses)" >&2
    exit 1
  fi
done
for tool in python3 pdfinfo pdftotext /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "envelopes_bench.sh: $tool is not installed" >&2; exit 1; }
done

if [[ -n "$office" ]]; then
  # The peer's packages, installed when missing (they serve this comparison only).
  need=()
  for p in libreoffice-writer libreoffice-base python3-uno; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
  done
  if [[ ${#need[@]} -gt 0 ]]; then
    echo "installing ${need[*]} for the mail merge peer" >&2
    if [[ $(id -u) -eq 0 ]]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get install -y --no-install-recommends "${need[@]}" ||
      { $SUDO apt-get update && $SUDO apt-get install -y --no-install-recommends "${need[@]}"; }
  fi
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-envelopes-bench.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT

export QUILLPOST_HOME="$WORK/home"
mkdir -p "$QUILLPOST_HOME"

load() { cut -d' ' -f1 /proc/loadavg; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

# The live records of the generator's CSV and the first one's last name.
live_records() {
  python3 - "$1" <<'PY'
import csv, sys
n, first = 0, ""
with open(sys.argv[1], newline="", encoding="cp1252") as f:
    for v in csv.reader(f):
        if v[20] == "T":
            continue
        if not first:
            first = v[0]
        n += 1
print(n, first)
PY
}

printf '| records | envelopes (live) | pages | seconds | CPU, s | envelopes/s (clock) | envelopes/s (CPU) | peak MB | load | first page |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|\n'
# row N LIVE PAGES TIME_FILE LOAD CHECK [WHO]: one line of the table.
row() {
  local secs kb user sys
  read -r secs kb user sys <"$4"
  python3 - "$1" "$2" "$3" "$secs" "$user" "$sys" "$kb" "$5" "$6" "${7:-}" <<'PY'
import sys
n, live, p, secs, user, sys_, kb, load, check, who = sys.argv[1:]
cpu = float(user) + float(sys_)
print(f"| {int(n):,}{who} | {int(live):,} | {int(p):,} | {float(secs):.1f} | {cpu:.1f} | "
      f"{int(live) / float(secs):.0f} | {int(live) / cpu:.0f} | {int(kb) / 1024:.0f} | "
      f"{load} | {check} |")
PY
}
for n in $(printf "%s\n" $records $office | sort -nu); do
  dir="$WORK/n$n"
  mkdir -p "$dir"
  "$GEN" "$n" --seed "$seed" --format dbf "$dir/ADDR.DBF" >/dev/null
  "$GEN" "$n" --seed "$seed" --format csv "$dir/gen.csv" >/dev/null
  read -r live first < <(live_records "$dir/gen.csv")
  # The generated table has no index: built once, untimed, on one envelope.
  "$BATCH" envelopes --file "$dir/ADDR.DBF" --size 20 --current 1 --rebuild-index \
    --pdf "$dir/index.pdf" >"$dir/index.log" 2>&1 || { cat "$dir/index.log" >&2; exit 1; }
  if [[ " $office " == *" $n "* ]]; then
    before=$(load)
    rm -rf "$dir/office"
    /usr/bin/time -f "%e %M %U %S" -o "$dir/office.txt" /usr/bin/python3 \
      "$ROOT/bench/envelopes_office_peer.py" "$dir/gen.csv" "$dir/office" >"$dir/office.log" 2>&1 ||
      { cat "$dir/office.log" >&2; exit 1; }
    p=$(pages "$dir"/office/out/merged*.pdf)
    check="ok"
    [[ "$p" == "$live" ]] || check="EXPECTED $live PAGES"
    row "$n" "$live" "$p" "$dir/office.txt" "$before" "$check (merge alone $(awk '{print $2}' "$dir/office.log") s)" \
      " LibreOffice"
    [[ $keep -eq 1 ]] || rm -rf "$dir/office"
  fi
  [[ " $records " == *" $n "* ]] || { [[ $keep -eq 1 ]] || rm -f "$dir/gen.csv"; continue; }
  before=$(load)
  rc=0
  /usr/bin/time -f "%e %M %U %S" -o "$dir/time.txt" \
    "$BATCH" envelopes --file "$dir/ADDR.DBF" --size 20 --all --pdf "$dir/out.pdf" \
    >"$dir/run.log" 2>&1 || rc=$?
  [[ $rc -eq 0 ]] || { cat "$dir/run.log" >&2; exit 1; }
  p=$(pages "$dir/out.pdf")
  check="ok"
  [[ "$p" == "$live" ]] || check="EXPECTED $live PAGES"
  pdftotext -f 1 -l 1 "$dir/out.pdf" - | grep -q -- "$first" || check="$check, no $first on page 1"
  row "$n" "$live" "$p" "$dir/time.txt" "$before" "$check"
  [[ $keep -eq 1 ]] || rm -f "$dir"/*.pdf "$dir/gen.csv"
done
echo
echo "$(nproc) CPUs; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
