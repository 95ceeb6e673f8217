#!/usr/bin/env bash
# Labels to PDF next to gLabels, in one run:
#
#   bench/labels_peers.sh [--peer-records "3000 6000 12000"]
#       [--alone-records "25000 50000 100000"] [--skip-peer-above N]
#       [--peer-timeout SECONDS] [--seed S] [--keep]
#
# For each count of --peer-records, generates that many address records
# (gen_addresses) as a DBF and as CSV, then times
#   - quillpost-batch printing the live records (ISDEL not true, what --all
#     prints) onto Avery 5160 sheets into a PDF with the design "Bench 5160"
#     (make_label_design: the starting address block and a POSTNET code of
#     ZIP and STREET per label),
#   - glabels-3-batch printing the same records, merged from a CSV of NAME,
#     STREET, CSZ and ZIP, on the same stock with one text object of the three
#     lines,
# and for each count of --alone-records quillpost-batch alone. Every run goes
# through GNU time (elapsed seconds, peak resident KB); every PDF's page count
# (pdfinfo) is checked against ceil(labels / 30). gLabels is left out above
# --skip-peer-above records and stopped after --peer-timeout seconds
# (default 900). The load average is recorded before every run: only ratios
# from one run mean anything.
#
# gLabels is installed with apt-get when missing (the glabels package).
# Binaries come from build/ (BUILD=dir overrides). The data lives in a
# scratch folder under $TMPDIR (removed at the end unless --keep).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi

peer_records="3000 6000 12000"
alone_records="25000 50000 100000"
skip_above=0
peer_timeout=900
seed=1
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --peer-records) peer_records="$2"; shift 2 ;;
    --alone-records) alone_records="$2"; shift 2 ;;
    --skip-peer-above) skip_above="$2"; shift 2 ;;
    --peer-timeout) peer_timeout="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "labels_peers.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

BATCH="$BUILD/bin/quillpost-batch"
GEN="$BUILD/bench/gen_addresses"
DESIGN="$BUILD/bench/make_label_design"
for tool in "$BATCH" "$GEN" "$DESIGN"; do
  if [[ ! -x "$tool" ]]; then
    echo "labels_peers.sh: $tool is missing; build first" \
      "(cmake --build $BUILD --target quillpost-batch gen_addresses make_label_design)" >&2
    exit 1
  fi
done
for tool in python3 pdfinfo /usr/bin/time timeout; do
  command -v "$tool" >/dev/null || { echo "labels_peers.sh: $tool is not installed" >&2; exit 1; }
done
if ! command -v glabels-3-batch >/dev/null; then
  echo "installing gLabels (apt-get install glabels)" >&2
  if [[ $(id -u) -eq 0 ]]; then SUDO=""; else SUDO="sudo"; fi
  $SUDO apt-get install -y glabels || { $SUDO apt-get update && $SUDO apt-get install -y glabels; }
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-labels-peers.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT

# A program folder of its own, set up by the program's first run (the
# shipped tables copied), then the benchmark's design stored in it.
export QUILLPOST_HOME="$WORK/home"
mkdir -p "$QUILLPOST_HOME"
"$BATCH" labels --file SAMPLE.DBF --template "Avery 5160  Address" --all \
  --pdf "$WORK/setup.pdf" 2>"$WORK/setup.log" || { cat "$WORK/setup.log" >&2; exit 1; }
"$DESIGN" "$QUILLPOST_HOME" --description "Bench 5160"

# The gLabels document: Avery 5160, a CSV merge with the keys on line 1, one
# text object of the three address lines and a POSTNET code of the ZIP.
cat >"$WORK/bench.glabels" <<'EOF'
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5160" size="US-Letter" description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="189pt" height="72pt" round="5.4pt" x_waste="0pt" y_waste="0pt">
      <Markup-margin size="5.4pt"/>
      <Layout nx="3" ny="10" x0="13.5pt" y0="36pt" dx="198pt" dy="72pt"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="9pt" y="9pt" w="170pt" h="50pt" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span color="0x000000ff" font_family="Arial" font_size="10" font_weight="Regular" font_italic="False" line_spacing="1"><Field name="NAME"/><NL/><Field name="STREET"/><NL/><Field name="CSZ"/></Span>
    </Object-text>
    POSTNET_OBJECT
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="a.csv"/>
</Glabels-document>
EOF
POSTNET='<Object-barcode x="9pt" y="58pt" w="170pt" h="9pt" style="POSTNET" backend="built-in" text="False" checksum="True" color="0x000000ff" field="ZIP" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>'
if [[ "${GLABELS_POSTNET:-1}" == 1 ]]; then
  sed -i "s|POSTNET_OBJECT|$POSTNET|" "$WORK/bench.glabels"
else
  sed -i "/POSTNET_OBJECT/d" "$WORK/bench.glabels"
fi

# The live records of the generator's CSV (Windows-1252, 22 values, no
# header) as gLabels' merge file: UTF-8, keys on the first line. Prints the
# number of records written.
to_glabels_csv() {
  python3 - "$1" "$2" <<'EOF'
import csv, sys
src, dst = sys.argv[1], sys.argv[2]
n = 0
with open(src, newline="", encoding="cp1252") as f, open(dst, "w", newline="", encoding="utf-8") as g:
    w = csv.writer(g)
    w.writerow(["NAME", "STREET", "CSZ", "ZIP"])
    for v in csv.reader(f):
        (lname, fname, middle, prefix, title, org, street, street2, city, state, zip_,
         country) = v[:12]
        if v[20] == "T":
            continue
        name = " ".join(p for p in (prefix, fname, middle, lname) if p)
        cs = ", ".join(p for p in (city, state) if p)
        w.writerow([name, street, " ".join(p for p in (cs, zip_) if p), zip_])
        n += 1
print(n)
EOF
}

RESULTS="$WORK/results.txt"
: >"$RESULTS"
load() { cut -d' ' -f1 /proc/loadavg; }
pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ {print $2}'; }

# One timed run: who, records, labels, PDF, command... Appends a result line:
# who records labels seconds peakKB userCPU systemCPU pages expected load exit
timed() {
  local who="$1" n="$2" labels="$3" pdf="$4"; shift 4
  local before rc=0
  before=$(load)
  rm -f "$pdf"
  /usr/bin/time -f "%e %M %U %S" -o "$WORK/time.txt" "$@" >"$WORK/$who-$n.log" 2>&1 || rc=$?
  local t; t=$(tail -n 1 "$WORK/time.txt")
  local p; p=$(pages "$pdf"); p=${p:-0}
  local expect=$(((labels + 29) / 30))
  echo "$who $n $labels $t $p $expect $before $rc" >>"$RESULTS"
  local f; read -r -a f <<<"$t"
  printf '%-8s %7s records %7s labels: %7s s (CPU %s + %s s) %8s KB, %5s pages (expected %s), load %s, exit %s\n' \
    "$who" "$n" "$labels" "${f[0]}" "${f[2]}" "${f[3]}" "${f[1]}" "$p" "$expect" "$before" "$rc" >&2
}

run_count() {
  local n="$1" with_peer="$2"
  local dir="$WORK/n$n"
  mkdir -p "$dir"
  "$GEN" "$n" --seed "$seed" --format dbf "$dir/ADDR.DBF" >/dev/null
  "$GEN" "$n" --seed "$seed" --format csv "$dir/gen.csv" >/dev/null
  local live; live=$(to_glabels_csv "$dir/gen.csv" "$dir/a.csv")
  # The generated table has no index: built once, untimed.
  "$BATCH" labels --file "$dir/ADDR.DBF" --design "Bench 5160" --all --rebuild-index \
    --pdf "$dir/index.pdf" >"$dir/index.log" 2>&1 || { cat "$dir/index.log" >&2; exit 1; }
  timed ours "$n" "$live" "$dir/ours.pdf" \
    "$BATCH" labels --file "$dir/ADDR.DBF" --design "Bench 5160" --all --pdf "$dir/ours.pdf"
  if [[ "$with_peer" == 1 ]]; then
    if [[ "$skip_above" -gt 0 && "$n" -gt "$skip_above" ]]; then
      echo "glabels $n $live skipped" >>"$RESULTS"
    else
      cp "$WORK/bench.glabels" "$dir/doc.glabels"
      (cd "$dir" && timed glabels "$n" "$live" "$dir/glabels.pdf" \
        timeout "$peer_timeout" glabels-3-batch -o "$dir/glabels.pdf" -i "$dir/a.csv" \
        "$dir/doc.glabels")
    fi
  fi
  [[ $keep -eq 1 ]] || rm -f "$dir"/*.pdf "$dir/gen.csv"
}

for n in $peer_records; do run_count "$n" 1; done
for n in $alone_records; do run_count "$n" 0; done

echo
echo "glabels-3-batch: $(dpkg-query -W -f='${Version}' glabels 2>/dev/null || echo '?'), $(nproc) CPUs"
python3 - "$RESULTS" <<'EOF'
import sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
ours = {r[1]: r for r in rows if r[0] == "ours"}
peer = {r[1]: r for r in rows if r[0] == "glabels"}
print("| records | labels (live) | ours, s (CPU) | ours, peak MB | pages | load | gLabels, s (CPU) | gLabels, peak MB | pages | load | speed ratio (CPU) | memory ratio |")
print("|---:|---:|---:|---:|---|---:|---:|---:|---|---:|---:|---:|")
def pages(r):
    ok = "ok" if r[7] == r[8] else "EXPECTED " + r[8]
    return f"{int(r[7]):,} {ok}"
def cpu(r):
    return float(r[5]) + float(r[6])
for n, r in ours.items():
    line = (f"| {int(n):,} | {int(r[2]):,} | {float(r[3]):.2f} ({cpu(r):.2f}) | {int(r[4]) / 1024:.0f} |"
            f" {pages(r)} | {r[9]} |")
    p = peer.get(n)
    if p is None:
        line += " | | | | | |"
    elif p[3] == "skipped":
        line += " skipped | | | | | |"
    else:
        rc = p[10]
        note = "" if rc == "0" else (" timed out" if rc == "124" else f" exit {rc}")
        line += (f" {float(p[3]):.2f} ({cpu(p):.2f}){note} | {int(p[4]) / 1024:.0f} | {pages(p)} |"
                 f" {p[9]} | {float(p[3]) / float(r[3]):.1f}x ({cpu(p) / cpu(r):.1f}x) |"
                 f" {int(p[4]) / int(r[4]):.1f}x |")
    print(line)
EOF
