"""Tables written by python3-dbf and Perl XBase, read by the xbase tool: the
dump must give the values the writer put in and reads back itself. Then the
other way round on the same files: records the tool appends to their tables,
and a table of ours changed by python3-dbf, then packed by us.

usage: written_there.py XBASE_TOOL WORK_DIR
"""

import datetime
import decimal
import os
import subprocess
import sys

import interop
from interop import Report, Tool, canon_row

D = datetime.date
ALL_1252 = bytes(b for b in range(0x80, 0x100)
                 if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)).decode("cp1252")
LONG_MEMO = "\r\n".join(f"Ligne {i:03d}: Ça coûte 5 € – “naïve” Öl, ‘ß’" for i in range(120))


def remove(*paths):
    for p in paths:
        if os.path.exists(p):
            os.remove(p)


def tool_rows(rep, tool, path, label, types):
    rows, header = tool.dump(path)
    rep.check(f"{label}: dump header", header == ["_DELETED"] + list(types), f"got {header}")
    return [canon_row(types, r) for r in rows]


def compare_all(rep, tool, label, path, types, written, theirs, encoding=None, quirk=None):
    """Ours must give what the writer was given; the writer's own reading and
    dbfread's are checked against the same values, so a disagreement shows
    which side is wrong."""
    fields = ["_DELETED"] + list(types)
    ours = tool_rows(rep, tool, path, label, types)
    rep.compare_rows(f"{label}: xbase dump", written, ours, fields)
    rep.compare_rows(f"{label}: writer reads back", written,
                     [canon_row(types, r) for r in theirs], fields, quirk=quirk)
    _, dr_rows, _ = interop.read_dbfread(path, encoding)
    rep.compare_rows(f"{label}: dbfread", written, [canon_row(types, r) for r in dr_rows], fields)


def we_append(rep, tool, label, path, types, written, values, reread):
    """Appends one record with the tool to a table another program wrote; the
    writer's reader and dbfread must then see the old records and the new one."""
    csv_path = path + ".add.csv"
    with open(csv_path, "wb") as f:
        f.write((",".join(f'"{v}"' for v in values) + "\r\n").encode("utf-8"))
    p = tool.run("append", path, "--csv", csv_path, "--encoding", "utf-8", expect=None)
    if not rep.check(f"{label}: xbase append", p.returncode == 0, p.stderr.decode()):
        return
    names = list(types)
    want = written + [canon_row(types, dict(zip(names, values), _DELETED=False))]
    fields = ["_DELETED"] + names
    rep.compare_rows(f"{label}, appended by xbase: writer's reader", want,
                     [canon_row(types, r) for r in reread(path)], fields)
    rep.compare_rows(f"{label}, appended by xbase: dbfread", want,
                     [canon_row(types, r) for r in interop.read_dbfread(path, "cp1252")[1]], fields)


# --- python3-dbf, FoxPro 2.x with FPT

FP_FIELDS = "LNAME C(12); AMOUNT N(8,2); PAID L; BORN D; MEMO M"
FP_TYPES = {"LNAME": "C", "AMOUNT": "N", "PAID": "L", "BORN": "D", "MEMO": "M"}
# (values, deleted). None = python3-dbf's empty value: blanks, "?" for a
# logical, and for a memo a zero-length memo block.
FP_ROWS = [
    (("Smith", 12.5, True, D(1970, 3, 4), "First memo line\r\nsecond line"), False),
    (("Jones", -3.25, False, D(2001, 12, 31), "the deleted one"), True),
    (("Müller–Ö€", 0.0, None, None, ""), False),
    (("O’Brien ß", None, True, D(2000, 1, 1), LONG_MEMO), False),
    (("Twelve chars", 99999.99, False, D(1899, 12, 31), ALL_1252), False),
    (("Zoë", -999.99, True, D(2024, 2, 29), "x" * 120), False),
]


def python_fp(rep, tool, work):
    import dbf

    path = os.path.join(work, "pyfox.dbf")
    remove(path, os.path.join(work, "pyfox.fpt"))
    t = dbf.Table(path, FP_FIELDS, dbf_type="fp", codepage="cp1252")
    t.open(dbf.READ_WRITE)
    for values, deleted in FP_ROWS:
        t.append(values)
        if deleted:
            dbf.delete(t[-1])
    t.close()

    names = list(FP_TYPES)
    written = [canon_row(FP_TYPES, dict(zip(names, v), _DELETED=d)) for v, d in FP_ROWS]
    _, theirs, _ = interop.read_pydbf(path)
    compare_all(rep, tool, "python3-dbf FoxPro", path, FP_TYPES, written, theirs)
    info = tool.out("info", path)
    rep.check("python3-dbf FoxPro: version and code page",
              "version: 0xF5" in info and "code page: 1252" in info, info)
    rep.check("python3-dbf FoxPro: count leaves the deleted record out",
              tool.out("count", path).strip() == str(sum(1 for _, d in FP_ROWS if not d)))
    # Its memo file has 128-byte blocks and an unpadded last block.
    we_append(rep, tool, "python3-dbf FoxPro", path, FP_TYPES, written,
              ["Added – ours", "-12.34", "T", "20251231", "ours\r\n" + "é" * 300],
              lambda p: interop.read_pydbf(p)[1])


# --- python3-dbf, Visual FoxPro types the engine reads but does not write

VFP_FIELDS = "NAME C(10); N I; Y Y; T T; B B; M M"
VFP_TYPES = {"NAME": "C", "N": "I", "Y": "Y", "T": "T", "B": "B", "M": "M"}
DT = datetime.datetime
VFP_ROWS = [
    (("Jörg", -2, decimal.Decimal("32.38"), DT(2024, 5, 6, 7, 8, 9), 3.141592653589793, "memo €"),
     False),
    # python3-dbf refuses the extremes of the int32 range itself.
    (("max", 2147483646, decimal.Decimal("-1234.5678"), None, -1e-5, ""), False),
    (("min", -2147483647, decimal.Decimal("922337203685477.5807"), DT(1900, 1, 1, 23, 59, 59),
      1.5e300, "x" * 70), True),
    (("midnight", 0, decimal.Decimal("0.0001"), DT(2000, 2, 29, 0, 0, 0), -0.1, "a\r\nb"), False),
]


def python_vfp(rep, tool, work):
    import dbf

    path = os.path.join(work, "pyvfp.dbf")
    remove(path, os.path.join(work, "pyvfp.fpt"))
    t = dbf.Table(path, VFP_FIELDS, dbf_type="vfp", codepage="cp1252")
    t.open(dbf.READ_WRITE)
    for values, deleted in VFP_ROWS:
        t.append(values)
        if deleted:
            dbf.delete(t[-1])
    t.close()

    names = list(VFP_TYPES)
    written = [canon_row(VFP_TYPES, dict(zip(names, v), _DELETED=d)) for v, d in VFP_ROWS]
    _, theirs, _ = interop.read_pydbf(path)
    compare_all(rep, tool, "python3-dbf VFP", path, VFP_TYPES, written, theirs)


# --- A table of ours, changed by python3-dbf, read and packed by us

def python_changes_ours(rep, tool, work):
    import dbf

    path = os.path.join(work, "shared.dbf")
    remove(path, os.path.join(work, "shared.fpt"))
    tool.run("create", path, "LNAME C 12, AMOUNT N 8 2, PAID L 1, BORN D 8, MEMO M 10")
    csv_path = os.path.join(work, "shared.csv")
    with open(csv_path, "wb") as f:
        f.write("Ours one,1.5,T,19700304,\"our memo\r\nline 2\"\r\nOurs two,-2,F,,\r\n"
                "Ours three,3,,20000101,will be replaced\r\n".encode("cp1252"))
    tool.run("append", path, "--csv", csv_path)

    t = dbf.Table(path)
    t.open(dbf.READ_WRITE)
    t.append(("Theirs", 7.25, True, D(2024, 12, 24), "their memo – €"))
    with t[1] as rec:  # "Ours two": gets a memo and a new amount
        rec.memo = LONG_MEMO
        rec.amount = -99.99
    with t[2] as rec:  # a memo rewritten elsewhere in the file
        rec.memo = "replaced by python3-dbf"
    dbf.delete(t[0])
    t.close()

    types = FP_TYPES
    names = list(types)
    expected = [
        dict(_DELETED=True, LNAME="Ours one", AMOUNT="1.5", PAID=True, BORN=D(1970, 3, 4),
             MEMO="our memo\r\nline 2"),
        dict(_DELETED=False, LNAME="Ours two", AMOUNT="-99.99", PAID=False, BORN=None,
             MEMO=LONG_MEMO),
        dict(_DELETED=False, LNAME="Ours three", AMOUNT="3", PAID=None, BORN=D(2000, 1, 1),
             MEMO="replaced by python3-dbf"),
        dict(_DELETED=False, LNAME="Theirs", AMOUNT="7.25", PAID=True, BORN=D(2024, 12, 24),
             MEMO="their memo – €"),
    ]
    expected = [canon_row(types, r) for r in expected]
    fields = ["_DELETED"] + names
    rep.compare_rows("changed by python3-dbf: xbase dump", expected,
                     tool_rows(rep, tool, path, "changed by python3-dbf", types), fields)

    out = tool.out("pack", path)
    rep.check("changed by python3-dbf: pack", out.strip() == "3 records kept, 1 removed", out)
    live = [r for r in expected if r["_DELETED"] == "F"]
    rep.compare_rows("changed by python3-dbf, packed: xbase dump", live,
                     tool_rows(rep, tool, path, "changed by python3-dbf, packed", types), fields)
    _, theirs, _ = interop.read_pydbf(path)
    rep.compare_rows("changed by python3-dbf, packed: python3-dbf", live,
                     [canon_row(types, r) for r in theirs], fields)


# --- Perl XBase: dBASE III with DBT, FoxPro 2.x with FPT

PERL_FIELDS = "NAME C 20, AMOUNT N 9 3, OK L 1, BORN D 8, NOTES M 10, CITY C 15"
PERL_TYPES = {"NAME": "C", "AMOUNT": "N", "OK": "L", "BORN": "D", "NOTES": "M", "CITY": "C"}
# A DBT memo ends at 0x1A and fills 512-byte blocks; 511, 512 and 1100 bytes
# end inside, at and across block edges.
PERL_ROWS = [
    (("Åsa Ängström", "1234.567", "T", "19700304", "Zeile eins\r\nZeile zwei – „ß“", "Köln"), False),
    (("Gone", "-0.5", "F", "20000101", "deleted record's memo", ""), True),
    (("Empty memo", None, None, None, None, "Montréal"), False),
    (("Edge 511", "99999.999", "T", "19991231", "a" * 511, "x"), False),
    (("Edge 512", "-9999.999", "F", "20240229", "b" * 512, "y"), False),
    (("Long", "0", "T", "18991231", LONG_MEMO, ALL_1252[:15]), False),
    (("All 1252", "1", "F", "20380119", ALL_1252, "€–’"), False),
]


def perl_quirk(field, expected, got):
    if field == "NOTES" and expected and got and got.startswith(expected) and len(expected) % 512 == 511:
        return ("Perl XBase 1.08 reads on past a DBT memo whose closing 0x1A 0x1A straddles a "
                "block edge")
    return None


def escape(v):
    if v is None:
        return "\\N"
    return v.replace("\\", "\\\\").replace("\t", "\\t").replace("\r", "\\r").replace("\n", "\\n")


def perl_table(rep, tool, work, kind):
    path = os.path.join(work, f"perl_{kind}.dbf")
    lines = "".join("\t".join(["T" if d else "F"] + [escape(v) for v in values]) + "\n"
                    for values, d in PERL_ROWS)
    p = subprocess.run([interop.PERL, os.path.join(interop.HERE, "write_xbase.pl"), path, kind,
                        PERL_FIELDS], input=lines.encode("utf-8"), capture_output=True)
    if not rep.check(f"Perl XBase writes a {kind} table", p.returncode == 0,
                     p.stderr.decode("utf-8", "replace")):
        return
    label = f"Perl XBase {kind}"
    names = list(PERL_TYPES)
    written = [canon_row(PERL_TYPES, dict(zip(names, v), _DELETED=d)) for v, d in PERL_ROWS]
    _, _, theirs = interop.read_perl(path, "cp1252")
    # dBASE III tables carry no code page mark: the text is Windows-1252.
    compare_all(rep, tool, label, path, PERL_TYPES, written, theirs, "cp1252", perl_quirk)
    info = tool.out("info", path)
    want = "version: 0x83" if kind == "dbt" else "version: 0xF5"
    rep.check(f"{label}: version and memo file", want in info and f"perl_{kind}.{kind}" in info, info)
    added = ["Ours – €", "-1.5", "T", "20251231", "ours\r\n" + "ü" * 600, "Wien"]
    if kind == "fpt":
        # Perl XBase's memo file has 512-byte blocks.
        we_append(rep, tool, label, path, PERL_TYPES, written, added,
                  lambda p: interop.read_perl(p, "cp1252")[2])
    else:
        # DBT memo files are read, never written: the append must fail and
        # leave the table as it was.
        before = open(path, "rb").read()
        csv_path = path + ".add.csv"
        with open(csv_path, "w", encoding="utf-8", newline="") as f:
            f.write(",".join(added) + "\r\n")
        p = tool.run("append", path, "--csv", csv_path, expect=None)
        rep.check(f"{label}: append with a memo refused", p.returncode == 3, p.stderr.decode())
        rep.check(f"{label}: refused append leaves the table alone", open(path, "rb").read() == before)


def main():
    tool, work = Tool(sys.argv[1]), sys.argv[2]
    os.makedirs(work, exist_ok=True)
    rep = Report("written_there")
    python_fp(rep, tool, work)
    python_vfp(rep, tool, work)
    python_changes_ours(rep, tool, work)
    perl_table(rep, tool, work, "dbt")
    perl_table(rep, tool, work, "fpt")
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
