"""Shared pieces of the interoperability checks: running the xbase tool,
reading tables with the other readers, normalising values so that readers
with different value types can be compared, and counting results.

Every reader's values end up as text in one canonical form per field type:
  C, M, V   the text without trailing blanks (and NULs)
  N, F, B   a number written by canon_number (so 12.5, "12.50" and 12.500 agree)
  I         the integer in decimal
  Y         the amount with four decimals
  L         "T", "F" or "" (never set / unknown)
  D         "YYYYMMDD" or ""
  T         "YYYY-MM-DD HH:MM:SS" or ""
"""

import csv
import datetime
import decimal
import io
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
PERL_READER = os.path.join(HERE, "read_xbase.pl")
# Debian's perl, which has XBase (libdbd-xbase-perl); a perlbrew one would not.
PERL = "/usr/bin/perl"


class Report:
    """Counts checks; prints a line for every failure and a summary at the end."""

    def __init__(self, name):
        self.name = name
        self.passed = 0
        self.failed = 0
        self.xfailed = 0
        self.quirks = 0

    def check(self, label, ok, detail=""):
        if ok:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {label}" + (f"\n     {detail}" if detail else ""))
        return ok

    def known_bug(self, label, ok, reason, detail=""):
        """A check that fails because of a known engine bug: reported, not
        counted as a failure. Passing again means the mark can go."""
        if ok:
            self.passed += 1
            print(f"NOTE {label}: passes now; the known-bug mark ({reason}) can be removed")
        else:
            self.xfailed += 1
            print(f"XFAIL {label}: {reason}" + (f"\n     {detail}" if detail else ""))
        return ok

    def quirk(self, label, reason, detail=""):
        """A difference that is another program's fault: shown, not counted."""
        self.quirks += 1
        print(f"QUIRK {label}: {reason}" + (f"\n     {detail}" if detail else ""))

    def compare_rows(self, label, expected, actual, fields, quirk=None):
        """One check per record, every field compared. expected/actual: lists
        of dicts of canonical text (with _DELETED). quirk(field, exp, act) may
        name another program's known fault for a differing value."""
        ok = self.check(f"{label}: record count", len(expected) == len(actual),
                        f"expected {len(expected)}, got {len(actual)}")
        for i, (e, a) in enumerate(zip(expected, actual), 1):
            diffs, quirks = [], []
            for f in fields:
                if e.get(f) != a.get(f):
                    line = f"{f}: expected {short(e.get(f))}, got {short(a.get(f))}"
                    reason = quirk(f, e.get(f), a.get(f)) if quirk else None
                    (quirks if reason else diffs).append((line, reason))
            if quirks and not diffs:
                self.quirk(f"{label}: record {i}", quirks[0][1], "; ".join(d for d, _ in quirks))
            else:
                self.check(f"{label}: record {i}", not diffs,
                           "; ".join(d for d, _ in diffs + quirks))
        return ok

    def finish(self):
        extra = f", {self.xfailed} known engine bugs" if self.xfailed else ""
        if self.quirks:
            extra += f", {self.quirks} differences by other programs' quirks"
        print(f"interop {self.name}: {self.passed} passed, {self.failed} failed{extra}")
        return 0 if self.failed == 0 else 1


def short(v, limit=120):
    r = repr(v)
    return r if len(r) <= limit else r[:limit] + f"... ({len(v)} chars)"


# --- Canonical forms


def canon_number(v):
    """Numbers from any reader (int, float, Decimal, text) to one spelling."""
    if v is None:
        return ""
    if isinstance(v, float):
        v = repr(v)
    s = str(v).strip()
    if s == "":
        return ""
    try:
        d = decimal.Decimal(s)
    except decimal.InvalidOperation:
        return "?" + s
    # Fifteen significant digits: what a double holds reliably, so a B column
    # printed by one reader with %.15g and by another with repr agrees.
    if len(d.as_tuple().digits) > 15:
        d = decimal.Context(prec=15).create_decimal(d)
    d = d.normalize()
    return "0" if d == 0 else format(d, "f")


def canon_text(v):
    if v is None:
        return ""
    if isinstance(v, bytes):
        return "<bytes %d>" % len(v)
    return str(v).rstrip(" \0")


def canon_logical(v):
    if v is None or v == "":
        return ""
    if isinstance(v, str):
        u = v.strip().upper()
        return {"T": "T", "Y": "T", "F": "F", "N": "F", "1": "T", "0": "F"}.get(u, "")
    return "T" if v else "F"


def canon_date(v):
    if v is None:
        return ""
    if isinstance(v, (datetime.date, datetime.datetime)):
        return f"{v.year:04d}{v.month:02d}{v.day:02d}"
    s = str(v).strip()
    return "" if s in ("", "00000000", "0") else s


def canon_datetime(v):
    if v is None or v == "":
        return ""
    if isinstance(v, datetime.datetime):
        return v.strftime("%Y-%m-%d %H:%M:%S")
    return str(v)


def canon_currency(v):
    if v is None or v == "":
        return ""
    return format(decimal.Decimal(str(v)).quantize(decimal.Decimal("0.0001")), "f")


def canon(ftype, v):
    if ftype in "NFB":
        return canon_number(v)
    if ftype == "I":
        return "" if v is None or v == "" else str(int(v))
    if ftype == "Y":
        return canon_currency(v)
    if ftype == "L":
        return canon_logical(v)
    if ftype == "D":
        return canon_date(v)
    if ftype == "T":
        return canon_datetime(v)
    return canon_text(v)


def canon_row(types, row):
    """row: dict field -> raw value (plus optional _DELETED bool/"T"/"F")."""
    out = {}
    for name, v in row.items():
        if name == "_DELETED":
            out[name] = canon_logical(v)
        else:
            out[name] = canon(types[name], v)
    return out


# --- The tool


class Tool:
    def __init__(self, path):
        self.path = path

    def run(self, *args, expect=0):
        p = subprocess.run([self.path, *args], capture_output=True)
        if expect is not None and p.returncode != expect:
            raise RuntimeError(f"xbase {' '.join(args)} exited {p.returncode}, expected {expect}:\n"
                               + p.stderr.decode("utf-8", "replace"))
        return p

    def out(self, *args):
        return self.run(*args).stdout.decode("utf-8")

    def dump(self, path, *extra):
        """Rows of `xbase dump --deleted` as dicts of text, as printed."""
        text = self.out("dump", path, "--deleted", *extra)
        rows = list(csv.reader(io.StringIO(text, newline="")))
        header = rows[0]
        return [dict(zip(header, r)) for r in rows[1:]], header


# --- Other readers


def read_perl(path, encoding="cp1252"):
    """Records as Perl XBase reads them: (fields, types, rows as dicts)."""
    p = subprocess.run([PERL, PERL_READER, path, encoding], capture_output=True)
    if p.returncode != 0:
        raise RuntimeError("read_xbase.pl: " + p.stderr.decode("utf-8", "replace"))
    lines = p.stdout.decode("utf-8").split("\n")
    names = lines[0].split("\t")
    types = dict(zip(names, lines[1].split("\t")))
    rows = []
    for line in lines[2:]:
        if line == "":
            continue
        values = [unescape(v) for v in line.split("\t")]
        rows.append(dict(zip(names, values)))  # logicals as 1/0: canon_logical knows them
    return names, types, rows


def unescape(v):
    if v == "\\N":
        return None
    out, i = [], 0
    while i < len(v):
        c = v[i]
        if c == "\\" and i + 1 < len(v):
            out.append({"t": "\t", "r": "\r", "n": "\n", "\\": "\\"}.get(v[i + 1], v[i + 1]))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_pydbf(path):
    """Records as python3-dbf reads them: (types, rows as dicts, code page name)."""
    import dbf

    t = dbf.Table(path)
    t.open(dbf.READ_ONLY)
    try:
        names = t.field_names
        types = {}
        for n in names:
            info = t.field_info(n)
            types[n.upper()] = chr(info.field_type)
        rows = []
        for rec in t:
            row = {"_DELETED": dbf.is_deleted(rec)}
            for n in names:
                row[n.upper()] = rec[n]
            rows.append(row)
        return types, rows, t.codepage.name
    finally:
        t.close()


def read_dbfread(path, encoding=None):
    """Records as dbfread reads them, deleted ones included, in file order:
    (types, rows as dicts, encoding)."""
    import dbfread

    t = dbfread.DBF(path, load=False, encoding=encoding, char_decode_errors="strict")
    types = {f.name.upper(): f.type for f in t.fields}
    rows = []
    # dbfread walks live and deleted records separately; one pass over the
    # deletion flags puts them back in file order.
    live = iter(t)
    dead = iter(t.deleted)
    with open(path, "rb") as f:
        f.seek(t.header.headerlen)
        while True:
            flag = f.read(1)
            if flag in (b"", b"\x1a"):
                break
            f.seek(t.header.recordlen - 1, 1)
            if flag == b"*":
                row = dict(next(dead))
                row["_DELETED"] = True
            elif flag == b" ":
                row = dict(next(live))
                row["_DELETED"] = False
            else:
                continue
            rows.append({k.upper(): v for k, v in row.items()})
    return types, rows, t.encoding
