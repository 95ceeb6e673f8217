#!/usr/bin/env python3
"""The table printed at the end of bench/peers.sh (and of bench/peers_index.sh).

usage: peers_report.py WORK RECORDS ROUNDS
       peers_report.py --index WORK RECORDS ROUNDS

Reads what peers.sh left in WORK: xbase_bench's JSON output per round
(ours_dbf.R.json, ours_csv.R.json), sqlite3's .timer lines (sqlite_*.R.out),
the sqlite3 import times (sqlite_import.txt: wall microseconds and CPU
milliseconds per round), scan_floor's output (floor_*.R.out) and GNU time's
reports (*.time). Every figure is the median over the rounds.

With --index it reads what peers_index.sh left: index_bench's JSON per round
(ours_index.R.json), sqlite3's outputs with .timer lines and session wall
times (sqlite_*.R.out, sqlite_*.R.wall, sqlite_baseline.txt), the query
plans (sqlite_plans.txt), the seek keys and both sides' ZIP groups.
"""
import glob
import json
import os
import re
import statistics
import sys

index_mode = len(sys.argv) > 1 and sys.argv[1] == "--index"
if index_mode:
    del sys.argv[1]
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


# --- The index comparison (peers_index.sh)

TIMER = re.compile(r"Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)")


def timer_lines(text):
    """(real ms, CPU ms) of every .timer line."""
    return [(float(m.group(1)) * 1e3, (float(m.group(2)) + float(m.group(3))) * 1e3)
            for m in TIMER.finditer(text)]


def result_lines(text):
    return [line for line in text.splitlines() if not line.startswith("Run Time:")]


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def index_report():
    ours = bench("ours_index.*.json")
    with open(os.path.join(work, "sqlite_baseline.txt")) as f:
        baseline_ms = med(int(line) / 1e3 for line in f if line.strip())

    def repeated(name):
        """Per run: (session wall less the baseline) / runs, median CPU of one run, first result."""
        per_run, cpu, first = [], [], None
        for path in sorted(glob.glob(os.path.join(work, f"sqlite_{name}.*.wall"))):
            wall_us, runs = (int(v) for v in read(path).split()[:2])
            per_run.append(max(wall_us / 1e3 - baseline_ms, 0.0) / runs)
            text = read(path[:-len(".wall")] + ".out")
            cpu += [c for _, c in timer_lines(text)]
            if first is None:
                first = result_lines(text)
        return med(per_run), med(cpu) if cpu else None, first or []

    # 26 CREATE INDEX in one transaction: the sum of .timer's lines, and the CPU
    # time of the whole sqlite3 process.
    build_real, build_cpu, build_wall = [], [], []
    for path in sorted(glob.glob(os.path.join(work, "sqlite_indexes.*.out"))):
        t = timer_lines(read(path))
        build_real.append(sum(r for r, _ in t))
        parts = read(path[:-len(".out")] + ".wall").split()
        build_wall.append(int(parts[0]) / 1e3)
        build_cpu.append(float(parts[1]) if len(parts) > 1 else sum(c for _, c in t))
    sq_build = (med(build_real), med(build_cpu))

    sq_live, sq_jon, sq_zip = repeated("live"), repeated("jon"), repeated("zip60")
    sq_walk = repeated("walk")
    groups_t, groups_first = [], None
    for path in sorted(glob.glob(os.path.join(work, "sqlite_groups.*.out"))):
        text = read(path)
        groups_t += timer_lines(text)
        if groups_first is None:
            groups_first = result_lines(text)
    sq_groups = (med(r for r, _ in groups_t), med(c for _, c in groups_t))

    # Seeks: 10,000 SELECTs in one session (wall less the baseline), and all
    # of them in one statement (.timer).
    seek_each, seek_each_cpu, seek_found = [], [], None
    for path in sorted(glob.glob(os.path.join(work, "sqlite_seeks.*.wall"))):
        parts = read(path).split()
        n = int(parts[1])
        seek_each.append(max(int(parts[0]) / 1e3 - baseline_ms, 0.0) / n)
        if len(parts) > 2:
            seek_each_cpu.append(float(parts[2]) / n)
        if seek_found is None:
            seek_found = sum(1 for line in result_lines(read(path[:-len(".wall")] + ".out"))
                             if line)
    batch_t, batch_found = [], None
    for path in sorted(glob.glob(os.path.join(work, "sqlite_seeks_batch.*.out"))):
        text = read(path)
        batch_t += timer_lines(text)
        nums = [line for line in result_lines(text) if line.strip().isdigit()]  # the sums
        if batch_found is None and nums:
            batch_found = int(nums[0])
    keys = len(read(os.path.join(work, "seek_keys.txt")).splitlines())
    sq_seek = (med(seek_each) * 1e3, med(seek_each_cpu) * 1e3 if seek_each_cpu else None)
    sq_seek_batch = (med(r for r, _ in batch_t) / keys * 1e3,
                     med(c for _, c in batch_t) / keys * 1e3)

    def o(name, scale=1.0):
        b = ours.get(name)
        return (b[0] * scale, b[1] * scale) if b else None

    seeks = ours["seek_lname"][2].get("seeks", keys) if "seek_lname" in ours else keys
    ours_seek = o("seek_lname", 1e3 / seeks)  # µs per seek

    def fmt(v):
        if v is None:
            return "-"
        return f"{v:,.0f}" if v >= 100 else f"{v:,.1f}" if v >= 10 else f"{v:.3f}" if v < 1 else f"{v:.2f}"

    def opt(name):
        b = ours.get(name)
        return "" if not b else " (tags)" if b[2].get("optimized") else " (scan)"

    rows = [
        ("build 26 tags: 26 indexTag (ms)", o("index_tags"), sq_build),
        ("build 26 tags: reindex() (ms)", o("reindex"), sq_build),
        ("count !ISDEL" + opt("count_live") + " (ms)", o("count_live"), sq_live),
        ('count LNAME "JON" .and. !ISDEL' + opt("count_jon") + " (ms)", o("count_jon"), sq_jon),
        ('count ZIP >= "60000" .and. !ISDEL' + opt("count_zip60") + " (ms)", o("count_zip60"),
         sq_zip),
        ("first 1,000 in LNAME order (ms)", o("walk_lname"), sq_walk),
        ("seek on LNAME, each SELECT (us)", ours_seek, sq_seek),
        ("seek on LNAME, one statement (us)", ours_seek, sq_seek_batch),
        ("ZIP groups over !ISDEL" + opt("zip_groups") + " (ms)", o("zip_groups"), sq_groups),
    ]

    def table(title, k):
        print(title)
        head = f"{'operation':44} {'ours':>10} {'sqlite3':>10} {'ours/sqlite':>11}"
        print(head)
        print("-" * len(head))
        for name, a, b in rows:
            av = a[k] if a else None
            bv = b[k] if b else None
            r = f"{av / bv:.3f}x" if av and bv else "-"
            print(f"{name:44} {fmt(av):>10} {fmt(bv):>10} {r:>11}")
        print()

    print()
    print(f"{records:,} records, median of {rounds} round(s); ratios are time ours / theirs "
          "(below 1 = ours faster)")
    print()
    table("Elapsed (real) time", 0)
    table("CPU time (user + sys)", 1)
    print(f"sqlite3 26 CREATE INDEX: sum of .timer over BEGIN..COMMIT; the whole process "
          f"{fmt(med(build_wall))} ms.")
    print(f"sqlite3 queries: session wall time less an empty session's ({baseline_ms:.1f} ms), "
          "divided by the runs in it (each prepared afresh); CPU: median of .timer per run.")
    print("seek, each SELECT: 10,000 SELECT ... LIMIT 1 statements in one script (prepare + step"
          " each);")
    print("seek, one statement: a correlated subquery over a temporary table of the keys.")
    print("ours: index_bench; counts include setQuery; (tags) = queryOptimized() was true.")
    print()

    # Do both sides agree?
    problems = []

    def first_int(lines):
        for line in lines:
            if line.strip().isdigit():
                return int(line)
        return None

    for name, sq in (("count_live", sq_live), ("count_jon", sq_jon), ("count_zip60", sq_zip)):
        a = int(ours[name][2].get("count", -1)) if name in ours else None
        b = first_int(sq[2])
        print(f"{name:12} ours {a}, sqlite3 {b}")
        if a != b:
            problems.append(name)
    walk_ours = int(ours["walk_lname"][2].get("count", -1)) if "walk_lname" in ours else None
    print(f"walk_lname   ours {walk_ours} records, sqlite3 {len(sq_walk[2])} rows")
    if walk_ours != len(sq_walk[2]):
        problems.append("walk")
    found = int(ours["seek_lname"][2].get("found", -1)) if "seek_lname" in ours else None
    print(f"seeks        {keys} keys; found: ours {found}, sqlite3 {seek_found} "
          f"(one statement {batch_found})")
    if not (found == seek_found == batch_found):
        problems.append("seeks")
    ours_groups = {}
    for line in read(os.path.join(work, "ours_groups.txt")).splitlines():
        k, _, n = line.rpartition("|")
        ours_groups[k] = ours_groups.get(k, 0) + int(n)
    sq_g = {}
    for line in groups_first or []:
        k, _, n = line.rpartition("|")
        if n.isdigit():
            sq_g[k] = sq_g.get(k, 0) + int(n)
    print(f"ZIP groups   ours {len(ours_groups):,} groups, {sum(ours_groups.values()):,} records; "
          f"sqlite3 {len(sq_g):,} groups, {sum(sq_g.values()):,} records")
    if ours_groups != sq_g:
        diff = sorted(set(ours_groups.items()) ^ set(sq_g.items()))[:5]
        print(f"             differing groups, e.g. {diff}")
        problems.append("ZIP groups")
    if problems:
        print("WARNING: the results disagree: " + ", ".join(problems))
    print()
    print("sqlite3 query plans:")
    print("  " + read(os.path.join(work, "sqlite_plans.txt")).strip().replace("\n", "\n  "))
    print()

    sizes = {}
    try:
        for line in read(os.path.join(work, "sizes.txt")).splitlines():
            n, v = line.split()
            sizes[n] = int(v) / 1e6
    except OSError:
        pass
    if sizes:
        print("files    " + ", ".join(f"{n} {v:,.1f} MB" for n, v in sizes.items()))
    mem = [("index_bench", peak_mib("index_bench")), ("sqlite3 26 indexes", peak_mib("sqlite_indexes")),
           ("sqlite3 ZIP groups", peak_mib("sqlite_groups")), ("sqlite3 seeks", peak_mib("sqlite_seeks"))]
    if any(v is not None for _, v in mem):
        print("peak RSS " + ", ".join(f"{n} {v:,.0f} MiB" for n, v in mem if v is not None))
    for name in ("index_tags", "reindex"):
        if name in ours:
            c = ours[name][2]
            print(f"{name:10} at its largest: heap {c.get('peak_anon_MiB', 0):,.0f} MiB, heap + "
                  f"mapped files {c.get('peak_total_MiB', 0):,.0f} MiB (table pages are shared "
                  "with the page cache)")

    print()
    print("Aims:")

    def aim(text, ok):
        print(f"  {'met   ' if ok else 'MISSED'}  {text}")

    for name in ("index_tags", "reindex"):
        if name in ours:
            aim(f"26-tag build ({name}) faster than SQLite's 26 CREATE INDEX: "
                f"{ours[name][0] / sq_build[0]:.2f}x", ours[name][0] < sq_build[0])
    for name, sq in (("count_live", sq_live), ("count_jon", sq_jon), ("count_zip60", sq_zip)):
        if name in ours:
            r = ours[name][0] / sq[0] if sq[0] else float("inf")
            aim(f"{name} at least 10x faster than SQLite's count(*): {r:.3f}x", r <= 0.1)
    if ours_seek:
        aim(f"seeks under 5 us each: {ours_seek[0]:.2f} us", ours_seek[0] < 5)
    try:
        print("machine  " + read(os.path.join(work, "load.txt")).strip())
    except OSError:
        pass


if index_mode:
    index_report()
    sys.exit(0)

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
