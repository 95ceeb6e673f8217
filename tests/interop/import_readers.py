"""Comma-separated files that trip careless importers, appended by
`quillpost-batch import` to an address file python3-dbf wrote, which
dbfread (strict decoding) and python3-dbf must then read back value for
value: bytes Windows-1252 leaves undefined and characters it cannot hold
(an emoji among them) arrive as "?", memos keep their CR LF, a stray quote
takes only its own line. Then the file exported by `quillpost-batch export`
and imported again gives the same values.

usage: import_readers.py XBASE_TOOL WORK_DIR   (environment QP_BATCH)
"""

import csv
import io
import os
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
# The export's column order.
TEXT_ORDER = ["PREFIX", "FNAME", "MIDDLE", "LNAME", "TITLE", "ORG", "STREET", "STREET2", "CITY",
              "STATE", "ZIP", "COUNTRY", "PHONE", "PHONE2", "EMAIL", "FAX", "DATE", "USER1",
              "USER2", "CODES"]
HOME = ""


def write_table(path):
    import dbf

    for p in (path, path[:-3] + "FPT", path[:-3] + "CDX"):
        if os.path.exists(p):
            os.remove(p)
    field_list = "; ".join(f"{n} {t}" if t in "LM" else f"{n} C({w})" for n, t, w in FIELDS)
    t = dbf.Table(path, field_list, dbf_type="fp", codepage="cp1252")
    t.open(dbf.READ_WRITE)
    t.close()


def batch(*args):
    return subprocess.run([os.environ["QP_BATCH"], *args], capture_output=True,
                          env=dict(os.environ, QT_QPA_PLATFORM="offscreen", QUILLPOST_HOME=HOME))


def read_both(rep, label, path):
    """The rows as dbfread and python3-dbf read them (None when one fails)."""
    rows = {}
    for reader, read in (("dbfread", lambda: interop.read_dbfread(path)[1]),
                         ("python3-dbf", lambda: interop.read_pydbf(path)[1])):
        try:
            rows[reader] = [canon_row(TYPES, r) for r in read()]
            rep.check(f"{label}: {reader} reads the file", True)
        except Exception as e:  # any failure to decode is the finding
            rep.check(f"{label}: {reader} reads the file", False, repr(e))
            rows[reader] = None
    return rows


def main():
    global HOME
    work = sys.argv[2]
    os.makedirs(work, exist_ok=True)
    HOME = os.path.join(work, "home")
    os.makedirs(HOME, exist_ok=True)
    rep = Report("import_readers")

    # Windows-1252 bytes, the five it leaves undefined among them.
    cp1252 = os.path.join(work, "cp1252.csv")
    with open(cp1252, "wb") as f:
        f.write(b"Caf\xe9 \x80,a\x81b\x8dc\x8fd\x90e\x9df\r\n"
                b"Plain,\x93quoted\x94\r\n")
    # UTF-8 written by Python's csv module: memos over several lines, an
    # emoji, letters Windows-1252 lacks, a C1 control, a stray quote.
    utf8 = os.path.join(work, "utf8.csv")
    rows = [["Emoji", "emoji \U0001F600 here", "line one\r\nline two"],
            ["Polish", "\u0141\u00f3d\u017a", "a, \"b\"\r\n\r\nc"],
            ["Control", "x\u009dy", ""]]
    with open(utf8, "w", encoding="utf-8", newline="") as f:
        w = csv.writer(f, lineterminator="\r\n")
        w.writerows(rows)
        f.write('Stray,"never closed\r\nAfter,ok,memo\r\n')

    target = os.path.join(work, "ADDR.DBF")
    write_table(target)
    p = batch("import", "--file", target, "--rebuild-index", "--csv", cp1252, "--map",
              "1=LNAME,2=CITY")
    rep.check("cp1252 import runs", p.returncode == 0, p.stderr.decode("utf-8", "replace"))
    rep.check("cp1252 import counts the replaced values",
              "1 values held characters this address file cannot store" in
              p.stderr.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace"))
    p = batch("import", "--file", target, "--csv", utf8, "--map", "1=LNAME,2=CITY,3=MEMO")
    err = p.stderr.decode("utf-8", "replace")
    rep.check("utf-8 import runs", p.returncode == 0, err)
    rep.check("utf-8 import reports the stray quote",
              "Imported 5 records." in err and
              "1 lines had a quote that was not closed" in err and
              "3 values held characters" in err, err)

    want = [("Caf\u00e9 \u20ac", "a?b?c?d?e?f", ""), ("Plain", "\u201cquoted\u201d", ""),
            ("Emoji", "emoji ? here", "line one\r\nline two"),
            ("Polish", "?\u00f3d?", "a, \"b\"\r\n\r\nc"), ("Control", "x?y", ""),
            ("Stray", "never closed", ""), ("After", "ok", "memo")]
    for reader, got in read_both(rep, "imported", target).items():
        if got is None:
            continue
        values = [(r["LNAME"], r["CITY"], r["MEMO"]) for r in got]
        rep.check(f"{reader} reads every value back", values == want,
                  next((f"{a!r} != {b!r}" for a, b in zip(values, want) if a != b),
                       f"{len(values)} rows"))

    # Out through the export and in again: the same values.
    txt = os.path.join(work, "OUT.TXT")
    if os.path.exists(txt):
        os.remove(txt)
    p = batch("export", "--file", target, "--csv", txt)
    rep.check("export runs", p.returncode == 0, p.stderr.decode("utf-8", "replace"))
    again = os.path.join(work, "AGAIN.DBF")
    write_table(again)
    mapping = ",".join(f"{i + 1}={n}" for i, n in enumerate(TEXT_ORDER))
    p = batch("import", "--file", again, "--rebuild-index", "--csv", txt, "--map", mapping)
    err = p.stderr.decode("utf-8", "replace")
    rep.check("exported file imports", p.returncode == 0 and
              err.strip().endswith(f"Import complete. Imported {len(want)} records."), err)
    first = read_both(rep, "exported", target)["dbfread"]
    second = read_both(rep, "imported again", again)["dbfread"]
    if first is not None and second is not None:
        a = [[r[n] for n in TEXT_ORDER] for r in first]
        b = [[r[n] for n in TEXT_ORDER] for r in second]
        rep.check("the round trip gives the same values", a == b,
                  next((f"{x} != {y}" for x, y in zip(a, b) if x != y), f"{len(b)} rows"))
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
