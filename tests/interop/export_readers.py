"""An address file written by python3-dbf (FoxPro, FPT memos, Windows-1252)
with values that trip naive writers (quotes, commas, line breaks in memos,
accents, a memo of exactly 8 characters), exported by `quillpost-batch
export` to a comma-delimited file and to a DBF copy. The text file must read
back with Python's csv module value for value; the copy must read in
dbfread, python3-dbf and Perl XBase with its memos, its TAG and ISDEL empty.
Records flagged deleted and those outside the filter stay out.

usage: export_readers.py XBASE_TOOL WORK_DIR   (environment QP_BATCH)
"""

import csv
import os
import random
import subprocess
import sys

import interop
from interop import Report, canon_row

FIELDS = [
    ("LNAME", "C", 30), ("FNAME", "C", 30), ("MIDDLE", "C", 1), ("PREFIX", "C", 12),
    ("TITLE", "C", 30), ("ORG", "C", 30), ("STREET", "C", 40), ("STREET2", "C", 40),
    ("CITY", "C", 30), ("STATE", "C", 20), ("ZIP", "C", 10), ("COUNTRY", "C", 30),
    ("DATE", "C", 15), ("PHONE", "C", 30), ("PHONE2", "C", 30), ("FAX", "C", 40),
    ("EMAIL", "C", 40), ("CODES", "C", 30), ("USER1", "C", 40), ("USER2", "C", 40),
    ("ISDEL", "L", 1), ("TAG", "C", 8), ("MEMO", "M", 10),
]
TYPES = {n: t for n, t, _ in FIELDS}
TEXT_ORDER = ["PREFIX", "FNAME", "MIDDLE", "LNAME", "TITLE", "ORG", "STREET", "STREET2", "CITY",
              "STATE", "ZIP", "COUNTRY", "PHONE", "PHONE2", "EMAIL", "FAX", "DATE", "USER1",
              "USER2", "CODES"]
VALUES = ['O\'Brien', 'Robert "Bob"', '"quoted"', 'Acme, Inc.', 'Müller & Söhne', 'Zoë',
          '5" disk, 3 ½', 'Café „Zum Löwen“', '€100', '', '', 'x', '""', ' lead', 'a,b,"c"']
MEMOS = ["", "12345678", "1234567", "line one\r\nline two, \"quoted\"", "Ça coûte 5 €",
         "x" * 600]


def make_records(rng, n):
    out = []
    for i in range(n):
        r = {}
        for name, t, w in FIELDS:
            if t == "C":
                r[name] = rng.choice(VALUES)[:w].rstrip(" ")
        r["DATE"] = rng.choice(["", "20240131", "19991224"])
        r["LNAME"] = f"{rng.choice(VALUES)[:20]} {i:04d}"
        r["TAG"] = rng.choice(["", "T0001"])
        r["ISDEL"] = rng.random() < 0.15
        r["MEMO"] = rng.choice(MEMOS)
        out.append(r)
    return out


def write_table(path, records):
    import dbf

    field_list = "; ".join(f"{n} {t}" if t in "LM" else f"{n} C({w})" for n, t, w in FIELDS)
    t = dbf.Table(path, field_list, dbf_type="fp", codepage="cp1252")
    t.open(dbf.READ_WRITE)
    for r in records:
        t.append({k.lower(): v for k, v in r.items()})
    t.close()


def batch(*args):
    return subprocess.run([os.environ["QP_BATCH"], "export", *args], capture_output=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen",
                                   QUILLPOST_HOME=HOME))


HOME = ""


def main():
    global HOME
    work = sys.argv[2]
    os.makedirs(work, exist_ok=True)
    HOME = os.path.join(work, "home")
    os.makedirs(HOME, exist_ok=True)
    rep = Report("export_readers")
    rng = random.Random(7)
    records = make_records(rng, 400)
    src = os.path.join(work, "ADDR.DBF")
    for name in os.listdir(work):
        p = os.path.join(work, name)
        if os.path.isfile(p):
            os.remove(p)
    write_table(src, records)
    # The values as the writer itself reads them back (it drops leading
    # blanks as it writes): what every export must give.
    _, written, _ = interop.read_pydbf(src)
    records = []
    for w in written:
        r = canon_row(TYPES, w)
        r["ISDEL"] = r["ISDEL"] == "T"
        records.append(r)

    live = [r for r in records if not r["ISDEL"]]
    # The filter leaves out the records whose CITY is empty.
    filtered = [r for r in live if r["CITY"] != ""]

    txt = os.path.join(work, "OUT.TXT")
    p = batch("--file", src, "--rebuild-index", "--filter", 'CITY <> " "', "--csv", txt)
    rep.check("csv export runs", p.returncode == 0, p.stderr.decode("utf-8", "replace"))
    with open(txt, "rb") as f:
        raw = f.read()
    line_ends = raw.count(b"\r\n")
    rep.check("one CR LF line per record", line_ends == len(filtered) and raw.endswith(b"\r\n"),
              f"{line_ends} lines, {len(filtered)} records")
    with open(txt, newline="", encoding="cp1252") as f:
        rows = list(csv.reader(f))
    expected = [[r[n] for n in TEXT_ORDER] for r in filtered]
    rep.check("csv module reads every value back", rows == expected,
              next((f"{a} != {b}" for a, b in zip(rows, expected) if a != b), f"{len(rows)} rows"))

    out = os.path.join(work, "COPY.DBF")
    p = batch("--file", src, "--dbf", out)
    rep.check("dbf export runs", p.returncode == 0, p.stderr.decode("utf-8", "replace"))
    names = ["_DELETED"] + [n for n, _, _ in FIELDS]
    want = []
    for r in live:
        row = dict(r)
        row["TAG"] = ""
        row["ISDEL"] = None
        row.pop("_DELETED", None)
        row["_DELETED"] = False
        want.append(canon_row(TYPES, row))
    _, theirs, _ = interop.read_dbfread(out)
    rep.compare_rows("dbfread", want, [canon_row(TYPES, r) for r in theirs], names)
    _, theirs, _ = interop.read_pydbf(out)
    rep.compare_rows("python3-dbf", want, [canon_row(TYPES, r) for r in theirs], names)
    _, _, theirs = interop.read_perl(out, "cp1252")
    rep.compare_rows("Perl XBase", want, [canon_row(TYPES, r) for r in theirs], names)

    # Refusals: an existing target without --yes, and the address file itself.
    p = batch("--file", src, "--dbf", out)
    rep.check("existing target refused without --yes", p.returncode == 1
              and b"already exists" in p.stderr, p.stderr.decode("utf-8", "replace"))
    p = batch("--file", src, "--yes", "--dbf", src)
    rep.check("the address file itself refused", p.returncode == 1
              and b"Cannot copy a file to itself!" in p.stderr,
              p.stderr.decode("utf-8", "replace"))

    # Another program's table named like the target but for letter case:
    # asked about (so refused without --yes), its memo file kept byte for byte.
    write_table(os.path.join(work, "OTHER.DBF"), make_records(random.Random(8), 22))

    def others():
        return {n: open(os.path.join(work, n), "rb").read() for n in sorted(os.listdir(work))
                if n.lower().startswith("other.")}

    before = others()
    p = batch("--file", src, "--dbf", os.path.join(work, "other.dbf"))
    rep.check("a table spelt otherwise is asked about", p.returncode == 1
              and b"already exists" in p.stderr, p.stderr.decode("utf-8", "replace"))
    rep.check("its files are left as they were", others() == before, str(sorted(others())))
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
