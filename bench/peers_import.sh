#!/usr/bin/env bash
# The text-file import next to SQLite's, as whole processes, in one run:
#
#   bench/peers_import.sh [--records N] [--seed S] [--rounds R] [--keep]
#
# Generates N address lines (default 100000) as CSV (bench/gen_addresses),
# then times, R rounds (default 3), each running every command once:
#   - xbase append --csv of the lines into a new, empty table, against
#     sqlite3 .import of the same file into a new table;
#   - quillpost-batch import of the lines into a new, empty address file,
#     with the rebuild of its 26 index tags, against sqlite3 .import of the
#     file plus the 26 CREATE INDEX of bench/peers_index.sh, in one session.
# Prints the median elapsed times with the ratios, and checks that every
# run took all N lines. Binaries come from build/ (BUILD=dir overrides).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi

records=100000
seed=1
reps=3
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --rounds) reps="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "peers_import.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

GEN="$BUILD/bench/gen_addresses"
XBASE="$BUILD/tools/xbase/xbase"
BATCH="$BUILD/bin/quillpost-batch"
[[ -x "$XBASE" ]] || XBASE=$(find "$BUILD" -name xbase -type f -perm -u+x | head -1)
for tool in "$GEN" "$XBASE" "$BATCH"; do
  if [[ ! -x "$tool" ]]; then
    echo "peers_import.sh: $tool is missing; build first" \
      "(cmake --build $BUILD --target gen_addresses xbase_tool quillpost-batch)" >&2
    exit 1
  fi
done
command -v sqlite3 >/dev/null || { echo "peers_import.sh: sqlite3 is not installed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-peers-import.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT
now_ns() { date +%s%N; }
note() { printf '%s\n' "$*" >&2; }

note "== import: $records lines, seed $seed, $reps round(s); data in $WORK"
CSV="$WORK/addr.csv"
"$GEN" "$records" --seed "$seed" --format csv "$CSV"
# An empty address file: a generated one of one record, emptied.
"$GEN" 1 --seed "$seed" --format dbf "$WORK/empty.dbf"
"$XBASE" zap "$WORK/empty.dbf" >/dev/null
rm -f "$WORK/empty.cdx" "$WORK/empty.CDX"

cols="LNAME,FNAME,MIDDLE,PREFIX,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,DATE,PHONE,PHONE2,FAX,EMAIL,CODES,USER1,USER2,ISDEL,TAG"
MAP=""
i=0
for c in ${cols//,/ }; do
  i=$((i + 1))
  # Every text column the import offers: ISDEL is logical, TAG is hidden.
  if [[ $c != ISDEL && $c != TAG ]]; then MAP="$MAP${MAP:+,}$i=$c"; fi
done
CREATE="CREATE TABLE addr($(echo "$cols" | sed 's/,/ TEXT,/g') TEXT);"
# The 26 indexes of peers_index.sh.
INDEXES=$(sed -n '/^CREATE INDEX/p' "$ROOT/bench/peers_index.sh")
[[ $(echo "$INDEXES" | wc -l) -eq 26 ]] || { echo "peers_import.sh: expected 26 indexes" >&2; exit 1; }

export QUILLPOST_HOME="$WORK/home"
mkdir -p "$QUILLPOST_HOME"

# run NAME ROUND command...: the elapsed microseconds go to NAME.ROUND.
run() {
  local name="$1" round="$2" t0 t1
  shift 2
  t0=$(now_ns)
  "$@" >"$WORK/$name.$round.out" 2>&1
  t1=$(now_ns)
  echo "$(( (t1 - t0) / 1000 ))" >"$WORK/$name.$round"
}

for ((r = 0; r < reps; r++)); do
  note "-- round $((r + 1)) of $reps"
  rm -f "$WORK"/t.* "$WORK"/T.* "$WORK"/a.sqlite "$WORK"/b.sqlite
  cp "$WORK/empty.dbf" "$WORK/t.dbf"
  [[ -f "$WORK/empty.fpt" ]] && cp "$WORK/empty.fpt" "$WORK/t.fpt"
  run xbase_append "$r" "$XBASE" append "$WORK/t.dbf" --csv "$CSV"
  [[ $("$XBASE" count "$WORK/t.dbf" --deleted) -eq $records ]] || { echo "xbase append lost lines" >&2; exit 1; }

  printf '%s\n' "$CREATE" "BEGIN;" ".mode csv" ".import $CSV addr" "COMMIT;" >"$WORK/a.sql"
  run sqlite_import "$r" sqlite3 -batch "$WORK/a.sqlite" ".read $WORK/a.sql"

  cp "$WORK/empty.dbf" "$WORK/T.DBF"
  [[ -f "$WORK/empty.fpt" ]] && cp "$WORK/empty.fpt" "$WORK/T.FPT"
  run batch_import "$r" "$BATCH" import --file "$WORK/T.DBF" --csv "$CSV" --map "$MAP" --rebuild-index
  grep -q "Imported $records records" "$WORK/batch_import.$r.out" || { cat "$WORK/batch_import.$r.out" >&2; exit 1; }

  printf '%s\n' "$CREATE" "BEGIN;" ".mode csv" ".import $CSV addr" "$INDEXES" "COMMIT;" >"$WORK/b.sql"
  run sqlite_import_index "$r" sqlite3 -batch "$WORK/b.sqlite" ".read $WORK/b.sql"
  [[ $(sqlite3 "$WORK/b.sqlite" "SELECT count(*) FROM addr; SELECT count(*) FROM sqlite_schema WHERE type='index';" | tr '\n' ' ') == "$records 26 " ]] \
    || { echo "sqlite3 import with indexes incomplete" >&2; exit 1; }
done

median() { for ((r = 0; r < reps; r++)); do cat "$WORK/$1.$r"; done | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
xa=$(median xbase_append); si=$(median sqlite_import)
bi=$(median batch_import); sx=$(median sqlite_import_index)
printf '\n| %s lines (median of %s) | ours ms | sqlite3 ms | ratio |\n|---|---:|---:|---:|\n' "$records" "$reps"
awk -v a="$xa" -v b="$si" 'BEGIN { printf "| xbase append --csv / .import | %.0f | %.0f | %.2fx |\n", a / 1000, b / 1000, a / b }'
awk -v a="$bi" -v b="$sx" 'BEGIN { printf "| quillpost-batch import + 26 tags / .import + 26 CREATE INDEX | %.0f | %.0f | %.2fx |\n", a / 1000, b / 1000, a / b }'
