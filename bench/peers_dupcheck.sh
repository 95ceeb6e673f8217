#!/usr/bin/env bash
# The duplicate check next to SQLite on the same records, in one run:
#
#   bench/peers_dupcheck.sh [--records N] [--rounds R] [--keep]
#
# Generates N address records (default 200000, seed 1, spelling variants
# planted) as CSV and, through utilities_bench, as an indexed DBF; then
# times each kind of duplicate check (utilities_bench, R rounds, default 3)
# (the DBF kept in DBF_DIR, default /tmp/quillpost-utilities-bench)
# and SQLite finding the same groups of live records with equal upper-cased
# last and first names on the same CSV loaded into a table:
#
#   SELECT count(*), sum(c) FROM (SELECT count(*) c FROM addr
#     WHERE ISDEL <> 'T' AND LNAME <> '' GROUP BY upper(LNAME), upper(FNAME)
#     HAVING count(*) > 1)
#
# (groups, records in them; our check's pairs are records minus groups). The
# SQLite figure is its own .timer of the query, the median of R runs in one
# session, the table loaded beforehand. Binaries from build/ (BUILD=dir).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi
BIN="$BUILD/bench"
records=200000
rounds=3
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --records=*) records="${1#*=}"; shift ;;
    --rounds) rounds="$2"; shift 2 ;;
    --rounds=*) rounds="${1#*=}"; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "peers_dupcheck.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in gen_addresses utilities_bench; do
  [[ -x "$BIN/$tool" ]] || { echo "peers_dupcheck.sh: $BIN/$tool is missing; build first" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "peers_dupcheck.sh: sqlite3 is not installed" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-dupcheck.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT
note() { printf '%s\n' "$*" >&2; }

note "== $records records, $rounds round(s); binaries from $BIN; data in $WORK"
"$BIN/gen_addresses" "$records" --variants --format csv "$WORK/addr.csv"
cols="LNAME,FNAME,MIDDLE,PREFIX,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,DATE,PHONE,PHONE2,FAX,EMAIL,CODES,USER1,USER2,ISDEL,TAG"
sqlite3 -batch "$WORK/addr.sqlite" <<SQL
CREATE TABLE addr($(echo "$cols" | sed 's/,/ TEXT,/g') TEXT);
BEGIN;
.mode csv
.import $WORK/addr.csv addr
COMMIT;
SQL
query="SELECT count(*), sum(c) FROM (SELECT count(*) c FROM addr WHERE ISDEL <> 'T' AND LNAME <> '' GROUP BY upper(LNAME), upper(FNAME) HAVING count(*) > 1);"
{
  echo ".timer on"
  for ((q = 0; q < rounds; q++)); do echo "$query"; done
} | sqlite3 -batch "$WORK/addr.sqlite" >"$WORK/sqlite.out"
sqlite_ms=$(awk '/^Run Time/ { print $4 * 1000 }' "$WORK/sqlite.out" | sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] }')
read -r groups listed < <(grep -v '^Run Time' "$WORK/sqlite.out" | head -1 | tr '|' ' ')

# The indexed DBF is kept between runs (it takes minutes to write at a million).
"$BIN/utilities_bench" --records="$records" --rounds="$rounds" \
  --dir="${DBF_DIR:-/tmp/quillpost-utilities-bench}" >"$WORK/ours.txt"

printf '\n%s records (%s rounds, medians)\n\n' "$records" "$rounds"
printf '| check | ours, ms | found | listed | longest wait for Cancel, ms | grid opens, ms | pairs of one person | namesakes | other pairs | planted variants found |\n'
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
while IFS=$'\t' read -r kind ms min found cand gap pairs same planted pfound namesakes grid; do
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s of %s |\n' "$kind" "$ms" "$found" \
    "$cand" "$gap" "$grid" "$same" "$namesakes" "$((pairs - same - namesakes))" "$pfound" "$planted"
done <"$WORK/ours.txt"
ours=$(awk -F'\t' '$1 == "last_first" { print $2 }' "$WORK/ours.txt")
printf '| sqlite3 GROUP BY upper(lname), upper(fname) | %s | %s | %s | | | | | | |\n' "$sqlite_ms" \
  "$((listed - groups))" "$listed"
awk -v o="$ours" -v s="$sqlite_ms" 'BEGIN { if (s > 0) printf "\nlast_first / sqlite3: %.2fx\n", o / s }'
