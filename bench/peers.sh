#!/usr/bin/env bash
# The engine next to its peers on the same address data, in one run:
#
#   bench/peers.sh [--records N] [--seed S] [--rounds R] [--keep] [--no-index]
#
# Generates N address records (default 100000) as CSV and as a DBF table,
# then times
#   - our append (xbase_bench) of the CSV's records (parsed beforehand, and
#     end to end from the CSV file), and of the DBF's records with memos,
#   - sqlite3 importing the same CSV into a 22-column table in one transaction,
#   - counting records with ISDEL not true, and with a C in CODES and ISDEL
#     not true: ours (xbase_bench), sqlite3's, and the plain C floor
#     (scan_floor, over a mapping and with read()); also the first count on a
#     table just opened, next to the floor mapping the file afresh,
#   - our record walk and memo reads,
# and prints the figures with the ratios (bench/peers_report.py), in elapsed
# and in CPU time. Then bench/peers_index.sh compares the index with
# SQLite's on the same files (unless --no-index). The measurements run in R rounds (default 3; 1 from
# 500,000 records on), each round running every contender once; a figure is
# the median over the rounds. Only ratios from one run mean anything: other
# work on the machine moves all the figures.
#
# Binaries come from build/ (BUILD=dir overrides). The data lives in a
# scratch folder under $TMPDIR (removed at the end unless --keep).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi
BIN="$BUILD/bench"

records=100000
seed=1
reps=""
keep=0
index=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --records=*) records="${1#*=}"; shift ;;
    --seed) seed="$2"; shift 2 ;;
    --seed=*) seed="${1#*=}"; shift ;;
    --rounds|--repetitions) reps="$2"; shift 2 ;;
    --rounds=*|--repetitions=*) reps="${1#*=}"; shift ;;
    --keep) keep=1; shift ;;
    --no-index) index=0; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "peers.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if ! [[ "$records" =~ ^[0-9]+$ ]] || [[ "$records" -lt 1 ]]; then
  echo "peers.sh: --records needs a positive number" >&2; exit 2
fi
if [[ -z "$reps" ]]; then
  if [[ "$records" -ge 500000 ]]; then reps=1; else reps=3; fi
fi

for tool in gen_addresses xbase_bench scan_floor; do
  if [[ ! -x "$BIN/$tool" ]]; then
    echo "peers.sh: $BIN/$tool is missing; build first (cmake --build $BUILD)" >&2
    exit 1
  fi
done
for tool in sqlite3 python3; do
  command -v "$tool" >/dev/null || { echo "peers.sh: $tool is not installed" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-peers.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK"; fi; }
trap cleanup EXIT

# Runs a command under GNU time when it is there, recording the peak memory.
TIME=/usr/bin/time
measured() {
  local name="$1"; shift
  if [[ -x "$TIME" ]]; then
    "$TIME" -v -o "$WORK/$name.time" "$@"
  else
    "$@"
  fi
}
now_ns() { date +%s%N; }

note() { printf '%s\n' "$*" >&2; }

note "== $records records, seed $seed, $reps round(s); binaries from $BIN; data in $WORK"

# --- The data
note "-- generating the CSV and the DBF"
t0=$(now_ns)
measured gen_csv "$BIN/gen_addresses" "$records" --seed "$seed" --format csv "$WORK/addr.csv"
t1=$(now_ns)
measured gen_dbf "$BIN/gen_addresses" "$records" --seed "$seed" --format dbf "$WORK/addr.dbf"
t2=$(now_ns)
echo "gen_csv_ms $(( (t1 - t0) / 1000000 ))" >"$WORK/gen.txt"
echo "gen_dbf_ms $(( (t2 - t1) / 1000000 ))" >>"$WORK/gen.txt"

# --- The measurements, in rounds: each round runs every contender once, so
# a burst of other work on the machine hits them all alike.
cols="LNAME,FNAME,MIDDLE,PREFIX,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,DATE,PHONE,PHONE2,FAX,EMAIL,CODES,USER1,USER2,ISDEL,TAG"
create="CREATE TABLE addr($(echo "$cols" | sed 's/,/ TEXT,/g') TEXT);"
cat >"$WORK/import.sql" <<EOF
$create
BEGIN;
.mode csv
.import $WORK/addr.csv addr
COMMIT;
EOF
# The queries run several times in one session; .timer reports each one.
queries=5
if [[ "$records" -ge 500000 ]]; then queries=3; fi
sqlite_query() {
  local name="$1" round="$2" sql="$3"
  {
    echo ".timer on"
    for ((q = 0; q < queries; q++)); do echo "$sql"; done
  } | measured "sqlite_$name" sqlite3 -batch "$WORK/addr.sqlite" >"$WORK/sqlite_$name.$round.out"
}

mkdir -p "$WORK/xb"
: >"$WORK/sqlite_import.txt"
for ((r = 0; r < reps; r++)); do
  note "-- round $((r + 1)) of $reps: xbase_bench on the DBF (append with memos, scans, walk, memos)"
  measured xbase_bench "$BIN/xbase_bench" --input="$WORK/addr.dbf" --dir="$WORK/xb" \
    --benchmark_format=json --benchmark_out="$WORK/ours_dbf.$r.json" >/dev/null
  note "-- round $((r + 1)): xbase_bench append and import of the CSV"
  measured xbase_bench_csv "$BIN/xbase_bench" --input="$WORK/addr.csv" --dir="$WORK/xb" \
    --benchmark_filter='^(append|import_csv)' \
    --benchmark_format=json --benchmark_out="$WORK/ours_csv.$r.json" >/dev/null

  note "-- round $((r + 1)): sqlite3 import and counts"
  rm -f "$WORK/addr.sqlite" "$WORK/addr.sqlite-journal"
  t0=$(now_ns)
  measured sqlite_import sqlite3 -batch "$WORK/addr.sqlite" <"$WORK/import.sql"
  t1=$(now_ns)
  cpu=""
  if [[ -f "$WORK/sqlite_import.time" ]]; then
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.0f", s * 1000 }' \
      "$WORK/sqlite_import.time")
  fi
  echo "$(( (t1 - t0) / 1000 )) $cpu" >>"$WORK/sqlite_import.txt"
  sqlite_query live "$r" "SELECT count(*) FROM addr WHERE ISDEL<>'T';"
  sqlite_query codes "$r" "SELECT count(*) FROM addr WHERE instr(upper(CODES),'C')>0 AND ISDEL<>'T';"

  note "-- round $((r + 1)): scan_floor"
  "$BIN/scan_floor" --repeat 7 "$WORK/addr.dbf" >"$WORK/floor_live.$r.out"
  "$BIN/scan_floor" --codes --repeat 7 "$WORK/addr.dbf" >"$WORK/floor_codes.$r.out"
  "$BIN/scan_floor" --read --repeat 7 "$WORK/addr.dbf" >"$WORK/floor_live_read.$r.out"
  "$BIN/scan_floor" --read --codes --repeat 7 "$WORK/addr.dbf" >"$WORK/floor_codes_read.$r.out"
  "$BIN/scan_floor" --fresh --repeat 7 "$WORK/addr.dbf" >"$WORK/floor_live_fresh.$r.out"
done
uptime >"$WORK/load.txt" 2>/dev/null || true

python3 "$ROOT/bench/peers_report.py" "$WORK" "$records" "$reps"

# --- The index comparison, on the same files.
if [[ $index -eq 1 ]]; then
  if [[ -x "$BIN/index_bench" ]]; then
    index_args=(--records "$records" --seed "$seed" --rounds "$reps" --data "$WORK")
    if [[ $keep -eq 1 ]]; then index_args+=(--keep); fi
    BUILD="$BUILD" "$ROOT/bench/peers_index.sh" "${index_args[@]}"
  else
    note "peers.sh: $BIN/index_bench is missing; no index comparison"
  fi
fi
