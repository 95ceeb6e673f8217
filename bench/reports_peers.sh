#!/usr/bin/env bash
# A designed report to PDF next to LibreOffice Calc, in one run:
#
#   bench/reports_peers.sh [--records "25000 50000 100000"]
#       [--skip-peer-above N] [--peer-timeout SECONDS] [--seed S] [--keep]
#
# For each count, generates that many address records (gen_addresses) as a
# DBF and as CSV, then times
#   - quillpost-batch printing the live records (ISDEL not true, what --all
#     prints) into a PDF with the report "Bench list" (make_report_design:
#     Letter, half-inch margins, a one-line detail band of last name, first
#     name, city, state and ZIP, 60 records to a page),
#   - soffice --headless --convert-to pdf of a CSV of the same columns of the
#     same records (Calc's default page style and column widths),
# each through GNU time (elapsed seconds, peak resident KB, CPU). Our PDF's
# page count (pdfinfo) is checked against ceil(records / 60); Calc's is
# reported as it comes. The load average is recorded before every run: only
# ratios from one run mean anything.
#
# LibreOffice Calc is installed with apt-get when missing (libreoffice-calc).
# Binaries come from build/ (BUILD=dir overrides). The data lives in a
# scratch folder under $TMPDIR (removed at the end unless --keep).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi

records="25000 50000 100000"
skip_above=0
peer_timeout=900
seed=1
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --skip-peer-above) skip_above="$2"; shift 2 ;;
    --peer-timeout) peer_timeout="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "reports_peers.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

BATCH="$BUILD/bin/quillpost-batch"
GEN="$BUILD/bench/gen_addresses"
DESIGN="$BUILD/bench/make_report_design"
for tool in "$BATCH" "$GEN" "$DESIGN"; do
  if [[ ! -x "$tool" ]]; then
    echo "reports_peers.sh: $tool is missing; build first" \
      "(cmake --build $BUILD --target quillpost-batch gen_addresses make_report_design)" >&2
    exit 1
  fi
done
for tool in python3 pdfinfo /usr/bin/time timeout; do
  command -v "$tool" >/dev/null || { echo "reports_peers.sh: $tool is not installed" >&2; exit 1; }
done
if ! command -v soffice >/dev/null || ! dpkg-query -W -f='${Status}' libreoffice-calc 2>/dev/null |
  grep -q 'install ok installed'; then
  echo "installing LibreOffice Calc (apt-get install libreoffice-calc)" >&2
  if [[ $(id -u) -eq 0 ]]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get install -y --no-install-recommends libreoffice-calc ||
    { $SUDO apt-get update && $SUDO apt-get install -y --no-install-recommends libreoffice-calc; }
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-reports-peers.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT

# A program folder of its own, set up by the program's first run (the
# shipped tables copied), then the benchmark's report stored in it.
export QUILLPOST_HOME="$WORK/home"
mkdir -p "$QUILLPOST_HOME"
"$BATCH" labels --file SAMPLE.DBF --template "Avery 5160  Address" --all \
  --pdf "$WORK/setup.pdf" 2>"$WORK/setup.log" || { cat "$WORK/setup.log" >&2; exit 1; }
"$DESIGN" "$QUILLPOST_HOME" --description "Bench list"
# LibreOffice's profile, made once, untimed.
export HOME="$WORK/office-home"
mkdir -p "$HOME"
printf 'a,b\n' >"$WORK/warm.csv"
timeout 300 soffice --headless --convert-to pdf --outdir "$WORK" "$WORK/warm.csv" \
  >"$WORK/warm.log" 2>&1 || true

# The live records of the generator's CSV (Windows-1252, 22 values, no
# header) as the columns the report prints: UTF-8. Prints their number.
to_columns_csv() {
  python3 - "$1" "$2" <<'PY'
import csv, sys
src, dst = sys.argv[1], sys.argv[2]
n = 0
with open(src, newline="", encoding="cp1252") as f, open(dst, "w", newline="", encoding="utf-8") as g:
    w = csv.writer(g)
    for v in csv.reader(f):
        lname, fname = v[0], v[1]
        city, state, zip_ = v[8], v[9], v[10]
        if v[20] == "T":
            continue
        w.writerow([lname, fname, city, state, zip_])
        n += 1
print(n)
PY
}

RESULTS="$WORK/results.txt"
: >"$RESULTS"
load() { cut -d' ' -f1 /proc/loadavg; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

# One timed run: who, records, PDF, command... Appends a result line:
# who records seconds peakKB userCPU systemCPU pages expected load exit
timed() {
  local who="$1" n="$2" pdf="$3"; shift 3
  local before rc=0
  before=$(load)
  rm -f "$pdf"
  /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.txt" "$@" >"$WORK/$who-$n.log" 2>&1 || rc=$?
  local t; t=$(tail -n 1 "$WORK/time.txt")
  local p; p=$(pages "$pdf"); p=${p:-0}
  local expect=$(((n + 59) / 60))
  echo "$who $n $t $p $expect $before $rc" >>"$RESULTS"
  local f; read -r -a f <<<"$t"
  printf '%-8s %7s records: %7s s (CPU %s + %s s) %8s KB, %5s pages, load %s, exit %s\n' \
    "$who" "$n" "${f[0]}" "${f[2]}" "${f[3]}" "${f[1]}" "$p" "$before" "$rc" >&2
}

for n in $records; do
  dir="$WORK/n$n"
  mkdir -p "$dir"
  "$GEN" "$n" --seed "$seed" --format dbf "$dir/ADDR.DBF" >/dev/null
  "$GEN" "$n" --seed "$seed" --format csv "$dir/gen.csv" >/dev/null
  live=$(to_columns_csv "$dir/gen.csv" "$dir/members.csv")
  # The generated table has no index: built once, untimed (the first record
  # may be a deleted one, which prints nothing).
  "$BATCH" report --file "$dir/ADDR.DBF" --report "Bench list" --current 1 --rebuild-index \
    --pdf "$dir/index.pdf" >"$dir/index.log" 2>&1 || true
  timed ours "$live" "$dir/ours.pdf" \
    "$BATCH" report --file "$dir/ADDR.DBF" --report "Bench list" --all --pdf "$dir/ours.pdf"
  if [[ "$skip_above" -gt 0 && "$n" -gt "$skip_above" ]]; then
    echo "calc $live skipped" >>"$RESULTS"
  else
    timed calc "$live" "$dir/members.pdf" \
      timeout "$peer_timeout" soffice --headless --infilter="CSV:44,34,76,1" \
      --convert-to pdf --outdir "$dir" "$dir/members.csv"
  fi
  [[ $keep -eq 1 ]] || rm -f "$dir"/*.pdf "$dir/gen.csv"
done

echo
echo "LibreOffice: $(dpkg-query -W -f='${Version}' libreoffice-calc 2>/dev/null || echo '?'), $(nproc) CPUs"
python3 - "$RESULTS" <<'PY'
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
ours = {r[1]: r for r in rows if r[0] == "ours"}
peer = {r[1]: r for r in rows if r[0] == "calc"}
print("| records (live) | ours, s (CPU) | records/s of CPU | ours, peak MB | pages | load | Calc, s (CPU) | Calc, peak MB | Calc pages | load | speed ratio (CPU) | memory ratio |")
print("|---:|---:|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|")
def cpu(r):
    return float(r[4]) + float(r[5])
for n, r in ours.items():
    ok = "ok" if r[6] == r[7] else "EXPECTED " + r[7]
    line = (f"| {int(n):,} | {float(r[2]):.2f} ({cpu(r):.2f}) | {int(n) / max(cpu(r), 0.01):,.0f} |"
            f" {int(r[3]) / 1024:.0f} | {int(r[6]):,} {ok} | {r[8]} |")
    p = peer.get(n)
    if p is None or p[2] == "skipped":
        line += " skipped | | | | | |"
    else:
        rc = p[9]
        note = "" if rc == "0" else (" timed out" if rc == "124" else f" exit {rc}")
        line += (f" {float(p[2]):.2f} ({cpu(p):.2f}){note} | {int(p[3]) / 1024:.0f} | {int(p[6]):,} |"
                 f" {p[8]} | {float(p[2]) / float(r[2]):.1f}x ({cpu(p) / cpu(r):.1f}x) |"
                 f" {int(p[3]) / int(r[3]):.1f}x |")
    print(line)
PY
