"""Tables written by the xbase tool, read back by Perl XBase, python3-dbf and
dbfread: every value of every record must match what went in, before and
after a pack.

usage: written_here.py XBASE_TOOL WORK_DIR
"""

import csv
import io
import os
import struct
import sys

import interop
from interop import Report, Tool, canon, canon_row

FIELDS = [("LNAME", "C", 30, 0), ("FNAME", "C", 20, 0), ("ISDEL", "L", 1, 0),
          ("AMOUNT", "N", 10, 2), ("QTY", "N", 6, 0), ("BORN", "D", 8, 0),
          ("MEMO", "M", 10, 0), ("NOTES", "M", 10, 0)]
NAMES = [f[0] for f in FIELDS]
TYPES = {f[0]: f[1] for f in FIELDS}
CREATE = ", ".join(f"{n} {t} {w}" + (f" {d}" if d else "") for n, t, w, d in FIELDS)

# Every character Windows-1252 has above ASCII (five byte values are unassigned).
ALL_1252 = bytes(b for b in range(0x80, 0x100)
                 if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)).decode("cp1252")
# Several KB over many lines, so the memo spans many 64-byte blocks.
LONG_MEMO = "\r\n".join(f"Zeile {i:03d}: Grüße aus Köln – 5 € für „Ärger“, ‘quotes’ and \"doubles\""
                        for i in range(80))
MARKER = "GONE-AFTER-PACK"

# (LNAME, FNAME, ISDEL, AMOUNT, QTY, BORN, MEMO, NOTES) as the CSV gives them.
# Memo lengths 56, 57, 120 and 184 sit on and just past the boundaries of
# 64-byte blocks (each memo has an 8-byte block header).
ROWS = [
    ("Müller", "José", "F", "1234.5", "12", "19700304",
     "Line one\r\nLine two, with a comma\r\n\"Quoted\" line", ""),
    ("Straße – Öztürk", "Zoë", "T", "-3.25", "-7", "20000101", LONG_MEMO + MARKER, "short"),
    ("O’Brien €", "", "", "", "", "", "", ""),
    ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "exactly twenty chars", "y", "0", "0", "19991231",
     "x" * 56, "y" * 57),
    ("  Leading blanks", "  two", "n", "9999999.99", "99999", "20240229", "z" * 120, "w" * 184),
    ("Truncated: this name is longer than thirty characters", "François", "F", "-999999.99",
     "-99999", "", "\r\n", ALL_1252),
    ("Comma, inside", "\"Bob\" Smith", "F", "0.01", "1", "18991231", "col1\tcol2\r\nend\r\n",
     LONG_MEMO),
    ("Gone", "Ärger", "T", "-0.5", "", "20380119", MARKER + " " + ALL_1252, MARKER),
    ("Last", "ß", "F", "42", "-1", "19000101", "ÿ" * 70, "é"),
    # Longer than 65,535 bytes: lengths are 32-bit in the memo block header.
    ("Huge", "", "F", "1", "2", "20991231", "", (LONG_MEMO + "\r\n") * 16),
]
DELETED = {r[0] for r in ROWS if canon("L", r[2]) == "T"}
# Batches of the CSV: cp1252 with --encoding, UTF-8 with --encoding, and
# lines in both encodings without it (the tool then decides value by value).
BATCHES = [(ROWS[0:3], ["cp1252"], "cp1252"), (ROWS[3:6], ["utf-8"], "utf-8"),
           (ROWS[6:], [], None)]


def stored(row, deleted):
    """The record as the tool should print it after writing it."""
    out = {"_DELETED": "T" if deleted else "F"}
    for (name, ftype, width, dec), v in zip(FIELDS, row):
        if ftype == "C":
            v = v[:width].rstrip(" ")
        elif ftype == "N":
            v = f"{float(v):.{dec}f}" if v else ""
        elif ftype == "L":
            v = canon("L", v)
        out[name] = v
    return out


def write_csv(path, rows, encoding):
    """Without an encoding, lines alternate between UTF-8 and Windows-1252."""
    with open(path, "wb") as f:
        for i, r in enumerate(rows):
            buf = io.StringIO()
            csv.writer(buf, lineterminator="\r\n").writerow(r)
            f.write(buf.getvalue().encode(encoding or ("cp1252" if i % 2 else "utf-8")))


def check_layout(rep, dbf_path, fpt_path, stage):
    """The bytes FoxPro 2.x itself would write, where other readers are lenient
    (pgdbf, for one, refuses a backlink in a 0xF5 table)."""
    data = open(dbf_path, "rb").read()
    count, header_len, rec_len = struct.unpack("<IHH", data[4:12])
    problems = []
    if data[0] != 0xF5:
        problems.append(f"version byte {data[0]:#04x}")
    if data[29] != 0x03:
        problems.append(f"code page mark {data[29]:#04x}")
    if header_len != 32 + 32 * len(FIELDS) + 1:
        problems.append(f"header length {header_len}")
    if len(data) != header_len + count * rec_len + 1 or data[-1:] != b"\x1a":
        problems.append(f"file size {len(data)} for {count} records, last byte {data[-1:]!r}")
    memo = open(fpt_path, "rb").read()
    next_free, block = struct.unpack(">I2xH", memo[:8])
    if block != 64:
        problems.append(f"memo block size {block}")
    if next_free * block < len(memo):
        problems.append(f"memo file {len(memo)} bytes past its next free block {next_free}")
    # An empty memo is a blank pointer, not a zero-length block.
    offsets = {n: 1 + sum(f[2] for f in FIELDS[:i]) for i, (n, *_) in enumerate(FIELDS)}
    for r in range(count):
        rec = data[header_len + r * rec_len : header_len + (r + 1) * rec_len]
        for name in ("MEMO", "NOTES"):
            ptr = rec[offsets[name] : offsets[name] + 10]
            if ptr.strip() and memo[int(ptr) * block + 4 : int(ptr) * block + 8] == b"\0\0\0\0":
                problems.append(f"record {r + 1} {name}: zero-length memo block {int(ptr)}")
    rep.check(f"{stage}: FoxPro 2.x file layout", not problems, "; ".join(problems))


def check_readers(rep, tool, dbf_path, expected, stage):
    want = [canon_row(TYPES, r) for r in expected]
    fields = ["_DELETED"] + NAMES

    rows, header = tool.dump(dbf_path)
    rep.check(f"{stage}: dump header", header == fields, f"got {header}")
    rep.compare_rows(f"{stage}: xbase dump", expected, rows, fields)

    _, perl_types, perl_rows = interop.read_perl(dbf_path, "cp1252")
    rep.check(f"{stage}: Perl XBase field types", perl_types == dict(TYPES, _DELETED="-"),
              f"got {perl_types}")
    rep.compare_rows(f"{stage}: Perl XBase", want, [canon_row(TYPES, r) for r in perl_rows], fields)

    py_types, py_rows, py_cp = interop.read_pydbf(dbf_path)
    rep.check(f"{stage}: python3-dbf code page", py_cp == "cp1252", f"got {py_cp}")
    rep.compare_rows(f"{stage}: python3-dbf", want, [canon_row(TYPES, r) for r in py_rows], fields)

    dr_types, dr_rows, dr_enc = interop.read_dbfread(dbf_path)
    rep.check(f"{stage}: dbfread encoding", dr_enc == "cp1252", f"got {dr_enc}")
    rep.compare_rows(f"{stage}: dbfread", want, [canon_row(TYPES, r) for r in dr_rows], fields)


def main():
    tool, work = Tool(sys.argv[1]), sys.argv[2]
    os.makedirs(work, exist_ok=True)
    rep = Report("written_here")
    path = os.path.join(work, "people.dbf")
    fpt = os.path.join(work, "people.fpt")
    for p in (path, fpt):
        if os.path.exists(p):
            os.remove(p)

    tool.run("create", path, CREATE)
    for n, (rows, opts, enc) in enumerate(BATCHES, 1):
        csv_path = os.path.join(work, f"batch{n}.csv")
        write_csv(csv_path, rows, enc)
        args = ["append", path, "--csv", csv_path] + (["--encoding"] + opts if opts else [])
        out = tool.out(*args)
        rep.check(f"append batch {n}", out.strip() == f"{len(rows)} records appended", out)

    before = open(path, "rb").read()
    for args, code in ((["delete", path], 1), (["delete", path, "--where", "ISDEL +"], 6),
                       (["delete", path, "--where", "LNAME"], 6)):
        p = tool.run(*args, expect=None)
        rep.check(f"{' '.join(args[2:]) or 'delete without --where'}: exit {code}, table untouched",
                  p.returncode == code and open(path, "rb").read() == before,
                  f"exit {p.returncode}: {p.stderr.decode()}")
    out = tool.out("delete", path, "--where", "ISDEL")
    rep.check("delete --where ISDEL", out.strip() == f"{len(DELETED)} records marked deleted", out)
    # Already deleted records are not counted again.
    out = tool.out("delete", path, "--where", 'LNAME = "Gone"')
    rep.check("delete of a deleted record", out.strip() == "0 records marked deleted", out)
    rep.check("count leaves deleted out",
              tool.out("count", path).strip() == str(len(ROWS) - len(DELETED)))

    expected = [stored(r, r[0] in DELETED) for r in ROWS]
    check_layout(rep, path, fpt, "written")
    check_readers(rep, tool, path, expected, "written")

    fpt_before = open(fpt, "rb").read()
    out = tool.out("pack", path)
    rep.check("pack", out.strip() == f"{len(ROWS) - len(DELETED)} records kept, {len(DELETED)} removed",
              out)
    fpt_after = open(fpt, "rb").read()
    rep.check("pack drops the memos of deleted records",
              MARKER.encode() in fpt_before and MARKER.encode() not in fpt_after
              and len(fpt_after) < len(fpt_before),
              f"memo file {len(fpt_before)} -> {len(fpt_after)} bytes")
    expected = [stored(r, False) for r in ROWS if r[0] not in DELETED]
    check_layout(rep, path, fpt, "packed")
    check_readers(rep, tool, path, expected, "packed")
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
