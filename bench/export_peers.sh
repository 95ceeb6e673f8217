#!/usr/bin/env bash
# Export beside SQLite, in one run:
#
#   bench/export_peers.sh [--records N] [--rounds R] [--seed S] [--keep]
#
# Generates N address records (gen_addresses, default 100000) as a DBF and as
# CSV, imports the CSV into an SQLite table (not timed) and lets
# quillpost-batch build the DBF's index once (not timed). Then, R times
# (default 3), times as whole processes:
#   - quillpost-batch export of the live records (ISDEL not true) to a
#     comma-delimited file (--csv) and to a DBF copy with memos (--dbf),
#   - sqlite3 -csv writing the same 20 columns of the same rows to a file.
# Every run goes through GNU time (elapsed and CPU seconds, peak resident
# KB): on a busy machine the CPU seconds say more than the elapsed ones. The
# line counts of both text files are checked to agree. The best round of
# each is reported with its ratio to SQLite. The load average is recorded
# before every run: only ratios from one run mean anything.
#
# Binaries come from build/ (BUILD=dir overrides). The data lives in a
# scratch folder under $TMPDIR (removed at the end unless --keep).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi

records=100000
rounds=3
seed=1
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "export_peers.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

BATCH="$BUILD/bin/quillpost-batch"
GEN="$BUILD/bench/gen_addresses"
for tool in "$BATCH" "$GEN"; do
  if [[ ! -x "$tool" ]]; then
    echo "export_peers.sh: $tool is missing; build first" \
      "(cmake --build $BUILD --target quillpost-batch gen_addresses)" >&2
    exit 1
  fi
done
for tool in sqlite3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "export_peers.sh: $tool is not installed" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-export-peers.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT
export QUILLPOST_HOME="$WORK/home"
mkdir -p "$QUILLPOST_HOME"
export QT_QPA_PLATFORM=offscreen

note() { echo "$@" >&2; }

note "-- $records records, seed $seed"
"$GEN" "$records" --seed "$seed" --format dbf "$WORK/ADDR.DBF"
"$GEN" "$records" --seed "$seed" --format csv "$WORK/addr.csv"
"$BATCH" export --file "$WORK/ADDR.DBF" --rebuild-index --csv "$WORK/warm.txt" >/dev/null 2>&1

cols="LNAME,FNAME,MIDDLE,PREFIX,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,DATE,PHONE,PHONE2,FAX,EMAIL,CODES,USER1,USER2,ISDEL,TAG"
out_cols="PREFIX,FNAME,MIDDLE,LNAME,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,PHONE,PHONE2,EMAIL,FAX,DATE,USER1,USER2,CODES"
sqlite3 -batch "$WORK/addr.sqlite" <<SQL
CREATE TABLE addr($(echo "$cols" | sed 's/,/ TEXT,/g') TEXT);
BEGIN;
.mode csv
.import $WORK/addr.csv addr
COMMIT;
SQL

# measured NAME COMMAND...: one timed run, "NAME seconds kb user sys load"
# to results.
measured() {
  local name="$1"; shift
  local load
  load=$(cut -d' ' -f1 /proc/loadavg)
  /usr/bin/time -f "%e %M %U %S" -o "$WORK/time" "$@"
  echo "$name $(cat "$WORK/time") $load" >>"$WORK/results"
}

: >"$WORK/results"
for ((r = 1; r <= rounds; r++)); do
  note "-- round $r"
  rm -f "$WORK/out.txt" "$WORK/out.dbf" "$WORK/out.fpt" "$WORK/peer.csv"
  measured ours_csv "$BATCH" export --file "$WORK/ADDR.DBF" --csv "$WORK/out.txt"
  measured ours_dbf "$BATCH" export --file "$WORK/ADDR.DBF" --dbf "$WORK/out.dbf"
  measured sqlite_csv sh -c "sqlite3 -csv '$WORK/addr.sqlite' \
    \"SELECT $out_cols FROM addr WHERE ISDEL <> 'T'\" >'$WORK/peer.csv'"
done

ours_lines=$(grep -c $'\r$' "$WORK/out.txt" || true)
peer_lines=$(wc -l <"$WORK/peer.csv")
note "-- lines: ours $ours_lines, sqlite3 $peer_lines"
if [[ "$ours_lines" != "$peer_lines" ]]; then
  echo "export_peers.sh: the two exports differ in their line counts" >&2
  exit 1
fi

python3 - "$WORK/results" "$records" <<'PY'
import sys
best = {}
for line in open(sys.argv[1]):
    name, secs, kb, user, system, load = line.split()
    cpu = float(user) + float(system)
    if name not in best or float(secs) < best[name][0]:
        best[name] = (float(secs), int(kb), load, cpu)
peer = best["sqlite_csv"][0]
peer_cpu = best["sqlite_csv"][3]
print(f"Export of {sys.argv[2]} generated records, best of the rounds")
print("| run | seconds | CPU seconds | peak MB | load before | ratio to sqlite3 -csv (elapsed, CPU) |")
print("|---|---|---|---|---|---|")
for name, label in (("ours_csv", "quillpost-batch export --csv"),
                    ("ours_dbf", "quillpost-batch export --dbf (with memos)"),
                    ("sqlite_csv", "sqlite3 -csv, same 20 columns and rows")):
    s, kb, load, cpu = best[name]
    print(f"| {label} | {s:.2f} | {cpu:.2f} | {kb / 1024:.0f} | {load} | "
          f"{s / peer:.2f}, {cpu / max(peer_cpu, 0.01):.2f} |")
PY
