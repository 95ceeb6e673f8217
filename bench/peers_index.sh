#!/usr/bin/env bash
# The engine's compound index next to SQLite's indexes on the same address
# data, in one run:
#
#   bench/peers_index.sh [--records N] [--seed S] [--rounds R] [--keep] [--data DIR]
#
# Generates N address records (default 100000) as CSV and as a DBF table
# (or takes addr.csv and addr.dbf from DIR, as peers.sh leaves them), then
# times, ours (index_bench) and sqlite3's:
#   - building the 26 address tags: 26 indexTag calls, and one reindex() of
#     the table carrying them; sqlite3: 26 CREATE INDEX in one transaction,
#   - counting !ISDEL, UPPER(LNAME)="JON" .and. !ISDEL and
#     UPPER(ZIP)>="60000" .and. !ISDEL on the indexed table,
#   - reading LNAME from the first 1,000 records in LNAME order,
#   - 10,000 seeks on LNAME (index_bench's keys, so both seek the same),
#   - counting records per first five characters of ZIP, over the live ones,
# and prints the figures with the ratios (bench/peers_report.py --index), in
# elapsed and in CPU time, with the query plans SQLite chose and the check
# that both found the same counts, seeks and ZIP groups. R rounds (default
# 3; 1 from 500,000 records on), each running both once; a figure is the
# median over the rounds.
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
data=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --records=*) records="${1#*=}"; shift ;;
    --seed) seed="$2"; shift 2 ;;
    --seed=*) seed="${1#*=}"; shift ;;
    --rounds|--repetitions) reps="$2"; shift 2 ;;
    --rounds=*|--repetitions=*) reps="${1#*=}"; shift ;;
    --data) data="$2"; shift 2 ;;
    --data=*) data="${1#*=}"; shift ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "peers_index.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if ! [[ "$records" =~ ^[0-9]+$ ]] || [[ "$records" -lt 1 ]]; then
  echo "peers_index.sh: --records needs a positive number" >&2; exit 2
fi
if [[ -z "$reps" ]]; then
  if [[ "$records" -ge 500000 ]]; then reps=1; else reps=3; fi
fi

for tool in gen_addresses index_bench; do
  if [[ ! -x "$BIN/$tool" ]]; then
    echo "peers_index.sh: $BIN/$tool is missing; build first (cmake --build $BUILD)" >&2
    exit 1
  fi
done
for tool in sqlite3 python3; do
  command -v "$tool" >/dev/null || { echo "peers_index.sh: $tool is not installed" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-peers-index.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK"; fi; }
trap cleanup EXIT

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

note "== index: $records records, seed $seed, $reps round(s); binaries from $BIN; data in $WORK"

# --- The data: generated here, or peers.sh's.
if [[ -n "$data" && -f "$data/addr.csv" && -f "$data/addr.dbf" ]]; then
  CSV="$data/addr.csv"
  DBF="$data/addr.dbf"
  note "-- using $CSV and $DBF"
else
  note "-- generating the CSV and the DBF"
  CSV="$WORK/addr.csv"
  DBF="$WORK/addr.dbf"
  "$BIN/gen_addresses" "$records" --seed "$seed" --format csv "$CSV"
  "$BIN/gen_addresses" "$records" --seed "$seed" --format dbf "$DBF"
fi

# --- SQLite: the imported table, kept without indexes; every round builds
# the indexes on a copy of it.
cols="LNAME,FNAME,MIDDLE,PREFIX,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,DATE,PHONE,PHONE2,FAX,EMAIL,CODES,USER1,USER2,ISDEL,TAG"
note "-- sqlite3 import"
sqlite3 -batch "$WORK/plain.sqlite" <<EOF
CREATE TABLE addr($(echo "$cols" | sed 's/,/ TEXT,/g') TEXT);
BEGIN;
.mode csv
.import $CSV addr
COMMIT;
EOF

# The 26 tags as SQLite indexes, in the same order. SQLite's upper() knows
# ASCII only; LNAME-FNAME keeps LNAME's trailing blanks out of the middle,
# which rtrim does here; a concatenation of fixed-width fields orders like
# the columns one after the other; DELETED() is the deletion mark, which the
# CSV has not: ISDEL stands in for it (every record with ISDEL true is marked).
cat >"$WORK/indexes.sql" <<'EOF'
.timer on
BEGIN;
CREATE INDEX t_name ON addr(upper(rtrim(LNAME)||FNAME));
CREATE INDEX t_lname ON addr(upper(LNAME), upper(FNAME));
CREATE INDEX t_fname ON addr(upper(FNAME));
CREATE INDEX t_title ON addr(upper(TITLE));
CREATE INDEX t_org ON addr(upper(ORG));
CREATE INDEX t_street ON addr(upper(STREET));
CREATE INDEX t_street2 ON addr(upper(STREET2));
CREATE INDEX t_city ON addr(upper(CITY), upper(STATE));
CREATE INDEX t_state ON addr(upper(STATE));
CREATE INDEX t_zip ON addr(upper(ZIP));
CREATE INDEX t_country ON addr(upper(COUNTRY));
CREATE INDEX t_phone ON addr(upper(PHONE));
CREATE INDEX t_phone2 ON addr(upper(PHONE2));
CREATE INDEX t_email ON addr(upper(EMAIL));
CREATE INDEX t_fax ON addr(upper(FAX));
CREATE INDEX t_user1 ON addr(upper(USER1));
CREATE INDEX t_user2 ON addr(upper(USER2));
CREATE INDEX t_date ON addr(upper(DATE));
CREATE INDEX t_tag ON addr(upper(TAG));
CREATE INDEX t_codes ON addr(upper(CODES));
CREATE INDEX t_prefix ON addr(upper(PREFIX));
CREATE INDEX t_middle ON addr(upper(MIDDLE));
CREATE INDEX t_deleted ON addr(ISDEL='T');
CREATE INDEX t_statezip ON addr(upper(rtrim(STATE)||ZIP));
CREATE INDEX t_isdel ON addr(ISDEL);
CREATE INDEX t_notisdel ON addr(ISDEL<>'T');
COMMIT;
EOF

# The queries. A count with exact off matches keys that start with "JON": a
# range on the indexed expression, so the index answers it.
Q_LIVE="SELECT count(*) FROM addr WHERE ISDEL<>'T';"
Q_JON="SELECT count(*) FROM addr WHERE upper(LNAME)>='JON' AND upper(LNAME)<'JOO' AND ISDEL<>'T';"
Q_ZIP60="SELECT count(*) FROM addr WHERE upper(ZIP)>='60000' AND ISDEL<>'T';"
Q_WALK="SELECT LNAME FROM addr ORDER BY upper(LNAME), upper(FNAME) LIMIT 1000;"
Q_GROUPS="SELECT substr(ZIP,1,5), count(*) FROM addr WHERE ISDEL<>'T' GROUP BY 1 ORDER BY 1;"

# How often a query runs in one sqlite3 session: the time per query is the
# session's wall time less that of a session doing nothing but opening the
# database and reading its schema, divided by the runs (.timer's elapsed
# figure has millisecond resolution, too coarse for the quick ones).
base_runs=$(( 5000000 / records ))
if [[ $base_runs -lt 3 ]]; then base_runs=3; fi

sqlite_baseline() {
  local round="$1" t0 t1
  t0=$(now_ns)
  echo "SELECT count(*) FROM sqlite_schema;" | sqlite3 -batch "$WORK/idx.sqlite" >/dev/null
  t1=$(now_ns)
  echo "$(( (t1 - t0) / 1000 ))" >>"$WORK/sqlite_baseline.txt"
}

# sqlite_repeat NAME ROUND RUNS SQL: the session wall time (µs) and the runs
# go to sqlite_NAME.R.wall, .timer's lines and the results to sqlite_NAME.R.out.
sqlite_repeat() {
  local name="$1" round="$2" runs="$3" sql="$4" t0 t1
  {
    echo ".timer on"
    echo "$sql"
    echo ".output /dev/null"
    for ((q = 1; q < runs; q++)); do echo "$sql"; done
  } >"$WORK/q_$name.sql"
  t0=$(now_ns)
  measured "sqlite_$name" sqlite3 -batch "$WORK/idx.sqlite" <"$WORK/q_$name.sql" \
    >"$WORK/sqlite_$name.$round.out"
  t1=$(now_ns)
  echo "$(( (t1 - t0) / 1000 )) $runs" >"$WORK/sqlite_$name.$round.wall"
}

mkdir -p "$WORK/xb"
: >"$WORK/sqlite_baseline.txt"
for ((r = 0; r < reps; r++)); do
  note "-- round $((r + 1)) of $reps: index_bench (26 tags built twice, counts, walk, seeks, ZIP groups)"
  measured index_bench "$BIN/index_bench" --input="$DBF" --dir="$WORK/xb" --seed="$seed" \
    --keys-out="$WORK/seek_keys.txt" --groups-out="$WORK/ours_groups.txt" \
    --benchmark_format=json --benchmark_out="$WORK/ours_index.$r.json" >/dev/null

  note "-- round $((r + 1)): sqlite3 26 CREATE INDEX in one transaction"
  rm -f "$WORK/idx.sqlite" "$WORK/idx.sqlite-journal"
  cp "$WORK/plain.sqlite" "$WORK/idx.sqlite"
  t0=$(now_ns)
  measured sqlite_indexes sqlite3 -batch "$WORK/idx.sqlite" <"$WORK/indexes.sql" \
    >"$WORK/sqlite_indexes.$r.out"
  t1=$(now_ns)
  cpu=""
  if [[ -f "$WORK/sqlite_indexes.time" ]]; then
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.0f", s * 1000 }' \
      "$WORK/sqlite_indexes.time")
  fi
  echo "$(( (t1 - t0) / 1000 )) $cpu" >"$WORK/sqlite_indexes.$r.wall"

  if [[ $r -eq 0 ]]; then
    {
      for q in "$Q_LIVE" "$Q_JON" "$Q_ZIP60" "$Q_WALK" "$Q_GROUPS"; do
        echo ".print $q"
        echo "EXPLAIN QUERY PLAN $q"
      done
    } | sqlite3 -batch "$WORK/idx.sqlite" >"$WORK/sqlite_plans.txt"
    # The seeks: the first entry in LNAME order whose upper(LNAME) starts
    # with the key, as a range on the indexed expression.
    python3 - "$WORK" <<'EOF'
import sys
work = sys.argv[1]
keys = [k.rstrip("\n") for k in open(f"{work}/seek_keys.txt", encoding="utf-8")]
def lit(s):
    return "'" + s.replace("'", "''") + "'"
def bounds(k):
    return lit(k), lit(k[:-1] + chr(ord(k[-1]) + 1))
with open(f"{work}/seeks.sql", "w", encoding="utf-8") as f:
    for k in keys:
        lo, hi = bounds(k)
        f.write(f"SELECT rowid FROM addr WHERE upper(LNAME)>={lo} AND upper(LNAME)<{hi} "
                "ORDER BY upper(LNAME), upper(FNAME) LIMIT 1;\n")
# All the seeks in one statement: a correlated subquery per key of a
# temporary table (columns without affinity, so the index is usable).
with open(f"{work}/seeks_batch.sql", "w", encoding="utf-8") as f:
    f.write("CREATE TEMP TABLE k(lo, hi);\nBEGIN;\n")
    for k in keys:
        lo, hi = bounds(k)
        f.write(f"INSERT INTO k VALUES({lo},{hi});\n")
    f.write("COMMIT;\n")
    q = ("SELECT sum((SELECT rowid FROM addr WHERE upper(LNAME)>=k.lo AND upper(LNAME)<k.hi "
         "ORDER BY upper(LNAME), upper(FNAME) LIMIT 1) IS NOT NULL) FROM k;")
    f.write(f".print {q}\nEXPLAIN QUERY PLAN {q}\n.timer on\n")
    for _ in range(5):
        f.write(q + "\n")
with open(f"{work}/seek_one.sql", "w", encoding="utf-8") as f:
    lo, hi = bounds(keys[0])
    f.write(f".print one of the seeks:\nEXPLAIN QUERY PLAN SELECT rowid FROM addr WHERE "
            f"upper(LNAME)>={lo} AND upper(LNAME)<{hi} ORDER BY upper(LNAME), upper(FNAME) LIMIT 1;\n")
EOF
    sqlite3 -batch "$WORK/idx.sqlite" <"$WORK/seek_one.sql" >>"$WORK/sqlite_plans.txt"
  fi

  note "-- round $((r + 1)): sqlite3 counts, ordered read, seeks, ZIP groups"
  sqlite_baseline "$r"
  sqlite_repeat live "$r" "$base_runs" "$Q_LIVE"
  sqlite_repeat jon "$r" "$(( base_runs * 20 ))" "$Q_JON"
  sqlite_repeat zip60 "$r" "$base_runs" "$Q_ZIP60"
  sqlite_repeat walk "$r" 200 "$Q_WALK"
  sqlite_repeat groups "$r" 5 "$Q_GROUPS"
  # 10,000 SELECTs in one session, each prepared and run by the shell.
  t0=$(now_ns)
  measured sqlite_seeks sqlite3 -batch "$WORK/idx.sqlite" <"$WORK/seeks.sql" \
    >"$WORK/sqlite_seeks.$r.out"
  t1=$(now_ns)
  cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.0f", s * 1000 }' \
    "$WORK/sqlite_seeks.time" 2>/dev/null || true)
  echo "$(( (t1 - t0) / 1000 )) $(wc -l <"$WORK/seek_keys.txt") $cpu" >"$WORK/sqlite_seeks.$r.wall"
  sqlite3 -batch "$WORK/idx.sqlite" <"$WORK/seeks_batch.sql" >"$WORK/sqlite_seeks_batch.$r.out"
done
uptime >"$WORK/load.txt" 2>/dev/null || true
for f in "$WORK/plain.sqlite" "$WORK/idx.sqlite"; do
  echo "$(basename "$f") $(stat -c %s "$f")" >>"$WORK/sizes.txt"
done
if [[ -f "$WORK/xb/indexed.cdx" ]]; then
  echo "indexed.cdx $(stat -c %s "$WORK/xb/indexed.cdx")" >>"$WORK/sizes.txt"
fi
echo "addr.dbf $(stat -c %s "$DBF")" >>"$WORK/sizes.txt"

python3 "$ROOT/bench/peers_report.py" --index "$WORK" "$records" "$reps"
