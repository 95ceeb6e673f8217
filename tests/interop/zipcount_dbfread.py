"""An address file written by python3-dbf (FoxPro, Windows-1252) whose ZIP
codes mix ZIP and ZIP+4 codes, short and foreign codes, blanks, lower case,
accents, commas and quotes, some records deleted (deletion mark and ISDEL
together, as the program deletes). `quillpost-batch zipcount --csv` must
give the count made here with dbfread: the live records, keyed by the first
five characters of ZIP, valid ZIP keys (five characters, a digit first,
between "00000" and "99999-999") in character order, then the other keys in
character order, then BLANK; each key without trailing blanks.

usage: zipcount_dbfread.py XBASE_TOOL WORK_DIR   (environment QP_BATCH)
"""

import csv
import os
import random
import subprocess
import sys

import interop
from interop import Report

# The address file's fields, as the program makes them.
FIELDS = ("LNAME C(30); FNAME C(30); MIDDLE C(1); PREFIX C(12); TITLE C(30); ORG C(30); "
          "STREET C(40); STREET2 C(40); CITY C(30); STATE C(20); ZIP C(10); COUNTRY C(30); "
          "DATE C(15); PHONE C(30); PHONE2 C(30); FAX C(40); EMAIL C(40); CODES C(30); "
          "USER1 C(40); USER2 C(40); ISDEL L; TAG C(8); MEMO M")
ZIPS = ["12345", "12345-6789", "02134", "02134-0001", "99999", "00000", "1234", "123",
        "K1A 0B1", "k1a 0b1", "M5V 2T6", "SW1A 1AA", "", "", "A,B", '"Q"', "Zoë 1",
        "9ZZZZ", "0/123", " 1234", "1234 5678", "€1234", "90210", "10001-0002"]


def write_table(path, rng, n):
    import dbf

    t = dbf.Table(path, FIELDS, dbf_type="fp", codepage="cp1252")
    t.open(dbf.READ_WRITE)
    for i in range(n):
        deleted = rng.random() < 0.1
        t.append({"lname": f"R{i:05d}", "zip": rng.choice(ZIPS), "isdel": deleted})
        if deleted:
            dbf.delete(t[-1])
    t.close()


def expected_count(path):
    import dbfread

    counts = {}
    blanks = 0
    for rec in dbfread.DBF(path, encoding="cp1252", char_decode_errors="strict"):
        zip_code = (rec["ZIP"] or "").rstrip(" ")
        if not zip_code:
            blanks += 1
            continue
        key = zip_code[:5]
        counts[key] = counts.get(key, 0) + 1

    def byte_order(key):
        return key.encode("cp1252")

    def valid(key):
        b = byte_order(key)
        return len(key) == 5 and key[0].isdigit() and b"00000" <= b <= b"99999-999"

    rows = [[k.rstrip(" "), str(counts[k])] for k in sorted(filter(valid, counts), key=byte_order)]
    rows += [[k.rstrip(" "), str(counts[k])]
             for k in sorted((k for k in counts if not valid(k)), key=byte_order)]
    if blanks:
        rows.append(["BLANK", str(blanks)])
    return rows


def main():
    work = sys.argv[2]
    os.makedirs(work, exist_ok=True)
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    for name in os.listdir(work):
        p = os.path.join(work, name)
        if os.path.isfile(p):
            os.remove(p)
    rep = Report("zipcount_dbfread")
    src = os.path.join(work, "ZIPS.DBF")
    write_table(src, random.Random(11), 3000)
    want = expected_count(src)

    out = os.path.join(work, "COUNT.CSV")
    p = subprocess.run([os.environ["QP_BATCH"], "zipcount", "--file", src, "--rebuild-index",
                        "--all", "--csv", out], capture_output=True,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen", QUILLPOST_HOME=home))
    rep.check("zipcount runs", p.returncode == 0, p.stderr.decode("utf-8", "replace"))
    with open(out, "rb") as f:
        raw = f.read()
    crlf = raw.count(b"\r\n")
    rep.check("CR LF lines", crlf == len(want) and raw.endswith(b"\r\n"),
              f"{crlf} lines, {len(want)} keys")
    with open(out, newline="", encoding="cp1252") as f:
        got = list(csv.reader(f))
    rep.check("the count equals dbfread's", got == want,
              next((f"{a} != {b}" for a, b in zip(got, want) if a != b),
                   f"{len(got)} lines, {len(want)} expected"))
    live = sum(int(c) for _, c in want)
    rep.check("every live record counted once", sum(int(c) for _, c in got) == live,
              f"{sum(int(c) for _, c in got)} != {live}")
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
