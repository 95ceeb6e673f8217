#!/usr/bin/env python3
"""The table printed at the end of bench/peers.sh.

usage: peers_report.py WORK RECORDS ROUNDS

Reads what peers.sh left in WORK: xbase_bench's JSON output per round
(ours_dbf.R.json, ours_csv.R.json), sqlite3's .timer lines (sqlite_*.R.out),
the sqlite3 import times (sqlite_import.txt: wall microseconds and CPU
milliseconds per round), scan_floor's output (floor_*.R.out) and GNU time's
reports (*.time). Every figure is the median over the rounds.
"""
import glob
import json
import os
import re
import statistics
import sys

work, records, rounds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
med = statistics.median


def bench(pattern):
    """name -> (real ms, CPU ms, counters of the first round), medians over the rounds."""
    runs = {}
    for path in sorted(glob.glob(os.path.join(work, pattern))):
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("run_type") == "aggregate":
                continue
            name = b.get("run_name", b["name"]).split("/")[0]
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            runs.setdefault(name, []).append((b["real_time"] * scale, b["cpu_time"] * scale, b))
    return {n: (med(r[0] for r in rs), med(r[1] for r in rs), rs[0][2]) for n, rs in runs.items()}


def sqlite_query(name):
    real, cpu, counts = [], [], []
    for path in glob.glob(os.path.join(work, f"sqlite_{name}.*.out")):
        with open(path) as f:
            text = f.read()
        for m in re.finditer(r"Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)", text):
            real.append(float(m.group(1)) * 1e3)
            cpu.append((float(m.group(2)) + float(m.group(3))) * 1e3)
        counts += [int(line) for line in text.splitlines() if line.strip().isdigit()]
    return med(real), med(cpu), counts[0] if counts else None


def floor(name):
    real, cpu, count = [], [], None
    for path in glob.glob(os.path.join(work, f"floor_{name}.*.out")):
        with open(path) as f:
            text = f.read()
        count = int(re.search(r"count (\d+)", text).group(1))
        real.append(float(re.search(r"^ms [0-9.]+ median ([0-9.]+)", text, re.M).group(1)))
        cpu.append(float(re.search(r"^cpu_ms [0-9.]+ median ([0-9.]+)", text, re.M).group(1)))
    return med(real), med(cpu), count


def peak_mib(name):
    try:
        with open(os.path.join(work, f"{name}.time")) as f:
            m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
        return int(m.group(1)) / 1024 if m else None
    except OSError:
        return None


def sqlite_import():
    wall, cpu = [], []
    with open(os.path.join(work, "sqlite_import.txt")) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            wall.append(int(parts[0]) / 1e3)
            if len(parts) > 1:
                cpu.append(float(parts[1]))
    return med(wall), med(cpu) if cpu else None, None


ours = bench("ours_dbf.*.json")
ours_csv = bench("ours_csv.*.json")
sq_import = sqlite_import()
sq_live, sq_codes = sqlite_query("live"), sqlite_query("codes")
fl_live, fl_codes = floor("live"), floor("codes")
fr_live, fr_codes = floor("live_read"), floor("codes_read")
ff_live = floor("live_fresh") if glob.glob(os.path.join(work, "floor_live_fresh.*.out")) else None


def fmt_ms(v):
    if v is None:
        return "-"
    return f"{v:,.1f}" if v >= 10 else f"{v:.2f}"


def rate(ms):
    return f"{records / (ms / 1e3):,.0f}" if ms else "-"


def ratio(a, b):
    return f"{a / b:.2f}x" if a and b else "-"


# operation, ours, sqlite3, C floor over a mapping, C floor with read()
rows = [
    ("import the CSV (read, split, append)", ours_csv.get("import_csv"), sq_import, None, None),
    ("append the CSV's records (no memos)", ours_csv.get("append"), sq_import, None, None),
    ("append the DBF's records, with memos", ours.get("append"), sq_import, None, None),
    ("count !ISDEL", ours.get("scan_live"), sq_live, fl_live, fr_live),
    ("open, count !ISDEL, close (first scan)", ours.get("first_scan"), None, ff_live, fr_live),
    ('count "C"$UPPER(CODES) .and. !ISDEL', ours.get("scan_codes"), sq_codes, fl_codes, fr_codes),
    ("walk: goTop + skip(1) to the end", ours.get("walk"), None, None, None),
    ("read every memo (walk + getMemo)", ours.get("memo_read"), None, None, None),
]


def table(title, k):
    print(title)
    head = (f"{'operation':38} {'ours':>10} {'records/s':>12} {'sqlite3':>10} {'ours/sqlite':>11} "
            f"{'C floor':>9} {'ours/floor':>10} {'C read()':>9} {'ours/read':>9}")
    print(head)
    print("-" * len(head))
    for name, o, s, fm, fr in rows:
        ov = o[k] if o else None
        sv = s[k] if s else None
        fv = fm[k] if fm else None
        rv = fr[k] if fr else None
        print(f"{name:38} {fmt_ms(ov):>10} {rate(ov):>12} {fmt_ms(sv):>10} {ratio(ov, sv):>11} "
              f"{fmt_ms(fv):>9} {ratio(ov, fv):>10} {fmt_ms(rv):>9} {ratio(ov, rv):>9}")
    print()


print()
print(f"{records:,} records, median of {rounds} round(s); times in ms; "
      "ratios are time ours / theirs (below 1 = ours faster)")
print()
table("Elapsed (real) time", 0)
table("CPU time of the process (user + sys), less disturbed by other load", 1)
print("C floor: scan_floor over a mapping made once (as the engine's), for the first scan a new")
print("mapping per scan (page faults included); C read(): 4 MiB read() calls per scan.")
print("sqlite3 import: CREATE TABLE + .import in one transaction + COMMIT, whole sqlite3 process.")
print("ours: Table::create + open + append/set/post per record + close (which syncs); the append")
print("rows get the records ready-made (UTF-8), the import row reads and decodes the CSV too.")

our_live = int(ours["scan_live"][2].get("count", -1))
our_codes = int(ours["scan_codes"][2].get("count", -1))
print()
print(f"counts   !ISDEL: ours {our_live}, sqlite3 {sq_live[2]}, floor {fl_live[2]}; "
      f"C in CODES: ours {our_codes}, sqlite3 {sq_codes[2]}, floor {fl_codes[2]}")
if len({our_live, sq_live[2], fl_live[2]}) != 1 or len({our_codes, sq_codes[2], fl_codes[2]}) != 1:
    print("WARNING: the counts disagree")

names = ("addr.csv", "addr.dbf", "addr.fpt", "addr.sqlite")
sizes = [(n, os.path.getsize(os.path.join(work, n)) / 1e6) for n in names
         if os.path.exists(os.path.join(work, n))]
print("files    " + ", ".join(f"{n} {v:,.1f} MB" for n, v in sizes))


def resident(name):
    c = ours[name][2]
    return (f"{name} anon {c.get('rss_anon_MiB', 0):,.0f} + mapped file "
            f"{c.get('rss_file_MiB', 0):,.0f} MiB")


print("resident " + "; ".join(resident(n) for n in ("append", "scan_codes", "memo_read")))
mem = [("xbase_bench DBF run", peak_mib("xbase_bench")),
       ("xbase_bench CSV run", peak_mib("xbase_bench_csv")),
       ("gen_addresses csv", peak_mib("gen_csv")), ("gen_addresses dbf", peak_mib("gen_dbf")),
       ("sqlite3 import", peak_mib("sqlite_import")), ("sqlite3 counts", peak_mib("sqlite_codes"))]
if any(v is not None for _, v in mem):
    print("peak RSS " + ", ".join(f"{n} {v:,.0f} MiB" for n, v in mem if v is not None))
else:
    print("peak RSS not measured (GNU time is not installed at /usr/bin/time)")
with open(os.path.join(work, "gen.txt")) as f:
    g = dict(line.split() for line in f if line.strip())
print(f"generate csv {int(g['gen_csv_ms']):,} ms, dbf {int(g['gen_dbf_ms']):,} ms")
try:
    with open(os.path.join(work, "load.txt")) as f:
        print("machine  " + f.read().strip())
except OSError:
    pass
