#!/usr/bin/env bash
# The ZIP code count next to SQLite, and built-in report 1 to PDF at growing
# sizes, in one run:
#
#   bench/builtin_reports_peers.sh [--records N] [--report-records "A B C"] [--rounds R] [--keep]
#                          [--report-only]
#
# The count: zipcount_bench counts N records (default 1000000) of the
# generator's indexed DBF (kept in DBF_DIR, default
# /tmp/quillpost-zipcount-bench), R rounds (default 3); SQLite runs
#
#   SELECT substr(ZIP, 1, 5) AS zip5, count(*) FROM addr WHERE ISDEL <> 'T'
#     GROUP BY zip5
#
# on the same records loaded from CSV beforehand (its own .timer, the
# median of R runs in one session), and `quillpost-batch zipcount --csv` on
# the DBF must give the same counts per key. The report: `quillpost-batch
# report --builtin 1 --all --pdf` on the generator's indexed DBFs of each
# size in --report-records (default "25000 50000 100000"), with elapsed and
# CPU seconds and peak memory (GNU time), and the pages written.
# Binaries from build/ (BUILD=dir).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BUILD:-build}
if [[ "$BUILD" != /* ]]; then
  if [[ -d "$PWD/$BUILD" ]]; then BUILD="$PWD/$BUILD"; else BUILD="$ROOT/$BUILD"; fi
fi
BIN="$BUILD/bench"
BATCH="$BUILD/bin/quillpost-batch"
records=1000000
report_records="25000 50000 100000"
count=1
rounds=3
keep=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --records) records="$2"; shift 2 ;;
    --records=*) records="${1#*=}"; shift ;;
    --report-records) report_records="$2"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --rounds=*) rounds="${1#*=}"; shift ;;
    --keep) keep=1; shift ;;
    --report-only) count=0; shift ;;
    -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "builtin_reports_peers.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
for tool in "$BIN/gen_addresses" "$BIN/zipcount_bench" "$BATCH"; do
  [[ -x "$tool" ]] || { echo "builtin_reports_peers.sh: $tool is missing; build first" >&2; exit 1; }
done
command -v sqlite3 >/dev/null || { echo "builtin_reports_peers.sh: sqlite3 is not installed" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "builtin_reports_peers.sh: GNU time is not installed" >&2; exit 1; }

DBF_DIR=${DBF_DIR:-/tmp/quillpost-zipcount-bench}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/quillpost-reports.XXXXXX")
cleanup() { if [[ $keep -eq 0 ]]; then rm -rf "$WORK"; else echo "kept $WORK" >&2; fi; }
trap cleanup EXIT
note() { printf '%s\n' "$*" >&2; }
export QT_QPA_PLATFORM=offscreen QUILLPOST_HOME="$WORK/home"
mkdir -p "$QUILLPOST_HOME"
median() { sort -n | awk '{ a[NR] = $1 } END { printf "%.1f", a[int((NR + 1) / 2)] }'; }

if [[ $count -eq 1 ]]; then
note "== ZIP code count of $records records, $rounds round(s); binaries from $BUILD"
"$BIN/zipcount_bench" --records="$records" --dir="$DBF_DIR" --benchmark_repetitions="$rounds" \
  --benchmark_format=json >"$WORK/zipcount.json"
dbf="$DBF_DIR/ADDR$records.DBF"
read -r wall_ms cpu_ms < <(python3 - "$WORK/zipcount.json" <<'PY'
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
print(statistics.median(b["real_time"] for b in runs), statistics.median(b["cpu_time"] for b in runs))
PY
)

"$BIN/gen_addresses" "$records" --format csv "$WORK/addr.csv"
cols="LNAME,FNAME,MIDDLE,PREFIX,TITLE,ORG,STREET,STREET2,CITY,STATE,ZIP,COUNTRY,DATE,PHONE,PHONE2,FAX,EMAIL,CODES,USER1,USER2,ISDEL,TAG"
sqlite3 -batch "$WORK/addr.sqlite" <<SQL
CREATE TABLE addr($(echo "$cols" | sed 's/,/ TEXT,/g') TEXT);
BEGIN;
.mode csv
.import $WORK/addr.csv addr
COMMIT;
SQL
query="SELECT substr(ZIP, 1, 5) AS zip5, count(*) FROM addr WHERE ISDEL <> 'T' GROUP BY zip5;"
{
  echo ".timer on"
  for ((q = 0; q < rounds; q++)); do echo "$query"; done
} | sqlite3 -batch "$WORK/addr.sqlite" >"$WORK/sqlite.out"
sqlite_ms=$(awk '/^Run Time/ { print $4 * 1000 }' "$WORK/sqlite.out" | median)
sqlite_cpu_ms=$(awk '/^Run Time/ { print ($6 + $8) * 1000 }' "$WORK/sqlite.out" | median)
# The same counts, key by key: SQLite's first round against the program's CSV.
/usr/bin/time -f "%e %U %S %M" -o "$WORK/batch.time" \
  "$BATCH" zipcount --file "$dbf" --all --csv "$WORK/ours.csv" 2>/dev/null
python3 - "$WORK/sqlite.out" "$WORK/ours.csv" <<'PY' >&2
import csv, sys
theirs = {}
for line in open(sys.argv[1]):
    if line.startswith("Run Time"):
        break
    key, _, n = line.rstrip("\n").rpartition("|")
    theirs[key.rstrip(" ") or "BLANK"] = theirs.get(key.rstrip(" ") or "BLANK", 0) + int(n)
ours = {}
with open(sys.argv[2], newline="", encoding="cp1252") as f:
    for key, n in csv.reader(f):
        ours[key] = ours.get(key, 0) + int(n)
print("counts per key equal to SQLite's:", ours == theirs, f"({len(ours)} keys, {sum(ours.values())} records)")
PY
read -r b_wall b_user b_sys b_rss <"$WORK/batch.time"

printf '\n%s records (%s rounds, medians)\n\n' "$records" "$rounds"
printf '| count | wall, ms | CPU, ms |\n|---|---:|---:|\n'
printf '| zipcount_run (the count and its lines) | %.0f | %.0f |\n' "$wall_ms" "$cpu_ms"
printf '| sqlite3 GROUP BY substr(ZIP, 1, 5) | %s | %s |\n' "$sqlite_ms" "$sqlite_cpu_ms"
awk -v b="$b_wall" -v u="$b_user" -v s="$b_sys" \
  'BEGIN { printf "| quillpost-batch zipcount --csv (whole process) | %.0f | %.0f |\n", b * 1000, (u + s) * 1000 }'
printf '\nquillpost-batch zipcount peak memory: %s MiB\n' "$((b_rss / 1024))"
awk -v o="$cpu_ms" -v s="$sqlite_cpu_ms" 'BEGIN { if (s > 0) printf "zipcount_run CPU / sqlite3 CPU: %.2fx\n", o / s }'
fi

note "== built-in report 1 to PDF: $report_records"
# Peak memory twice: all of it (GNU time), and the program's own (RssAnon,
# sampled every 20 ms), without the pages of the DBF the engine maps, which
# grow with the file and belong to the page cache.
anon_peak() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
p = subprocess.Popen(sys.argv[1:], stderr=subprocess.DEVNULL)
peak = 0
while p.poll() is None:
    try:
        for line in open(f"/proc/{p.pid}/status"):
            if line.startswith("RssAnon:"):
                peak = max(peak, int(line.split()[1]))
    except OSError:
        pass
    time.sleep(0.02)
print(peak)
PY
}
printf '\n| records | pages | wall, s | CPU, s | peak memory, MiB | of it the program'"'"'s own, MiB | CPU per 1,000 records, ms |\n'
printf '|---:|---:|---:|---:|---:|---:|---:|\n'
for n in $report_records; do
  # The indexed DBF of that size, made once by the count's benchmark.
  "$BIN/zipcount_bench" --records="$n" --dir="$DBF_DIR" --benchmark_filter=none >/dev/null 2>&1 || true
  /usr/bin/time -f "%e %U %S %M" -o "$WORK/report.time" \
    "$BATCH" report --file "$DBF_DIR/ADDR$n.DBF" --builtin 1 --all --pdf "$WORK/r$n.pdf" 2>/dev/null
  read -r wall user sys rss <"$WORK/report.time"
  anon=$(anon_peak "$BATCH" report --file "$DBF_DIR/ADDR$n.DBF" --builtin 1 --all \
    --pdf "$WORK/a$n.pdf")
  pages=$(pdfinfo "$WORK/r$n.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  awk -v n="$n" -v p="${pages:-?}" -v w="$wall" -v u="$user" -v s="$sys" -v m="$rss" -v a="$anon" \
    'BEGIN { printf "| %d | %s | %.2f | %.2f | %d | %d | %.1f |\n", n, p, w, u + s, m / 1024, a / 1024, (u + s) * 1e6 / n }'
done
