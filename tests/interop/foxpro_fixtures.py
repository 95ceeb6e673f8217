"""Every FoxPro-written table under tests/fixtures/foxpro: `xbase dump` must
give the values dbfread gives, record by record (deleted ones included).

Not compared: the hidden _NullFlags column (bits, no text form: the tool must
print it empty) and general (G) fields and binary memos (OLE objects and
pictures, not text). Null values are not special in either reader: both show
the bytes stored under a null.

usage: foxpro_fixtures.py XBASE_TOOL WORK_DIR
"""

import glob
import os
import shutil
import sys

import interop
from interop import Report, Tool, canon, canon_text

FIXTURES = os.path.join(interop.HERE, "..", "fixtures", "foxpro")


def comparable(ftype, value):
    if ftype in "0G":
        return False
    return not (ftype in "MP" and isinstance(value, bytes))


def check_table(rep, tool, path, encoding=None):
    import dbfread

    label = os.path.relpath(path, WORK)
    t = dbfread.DBF(path, load=False, encoding=encoding)
    types = {f.name.upper(): f.type for f in t.fields}
    _, theirs, _ = interop.read_dbfread(path, encoding)
    ours, header = tool.dump(path)
    rep.check(f"{label}: field names", header == ["_DELETED"] + list(types), f"got {header}")
    if not rep.check(f"{label}: record count", len(ours) == len(theirs),
                     f"xbase {len(ours)}, dbfread {len(theirs)}"):
        return
    nulls = [n for n, ft in types.items() if ft == "0"]
    rep.check(f"{label}: _NullFlags prints empty",
              all(r[n] == "" for r in ours for n in nulls))
    skipped = set()
    for i, (o, d) in enumerate(zip(ours, theirs), 1):
        diffs = []
        if o["_DELETED"] != canon("L", d["_DELETED"]):
            diffs.append(f"_DELETED: dbfread {d['_DELETED']}, xbase {o['_DELETED']}")
        for name, ftype in types.items():
            if not comparable(ftype, d[name]):
                skipped.add(f"{name} ({ftype})")
                continue
            want, got = canon(ftype, d[name]), canon(ftype, o[name])
            if want != got:
                diffs.append(f"{name} ({ftype}): dbfread {interop.short(want)}, "
                             f"xbase {interop.short(got)}")
        rep.check(f"{label}: record {i}", not diffs, "; ".join(diffs))
    if skipped:
        print(f"note {label}: not compared: {', '.join(sorted(skipped))}")


# Tables whose text the engine cannot convert, on purpose: read-only looks
# show their bytes with a note; writing them is refused.
REFUSED = {
    # Mark 0x7A, code page 936 (GBK): a multi-byte code page.
    os.path.join("coverage", "SavedCovLog.dbf"): "multi-byte code page 936",
}

# The second DENUMIRE value of issue115.dbf, overwritten with letters that
# Windows-1250 and Windows-1252 give differently.
CP1250_TEXT = "Ţară şi Ştefan, Łódź, Čeněk, Ő"


def check_cp1250(rep, tool):
    """Code page 0xC8: text is Windows-1250. The fixture itself holds only
    ASCII, so a copy gets letters a wrong code page table would garble."""
    import dbfread

    path = os.path.join(WORK, "issue115", "issue115.dbf")
    info = tool.out("info", path)
    rep.check("issue115: code page 1250", "code page: 1250 (mark 0xC8)" in info, info)
    t = dbfread.DBF(path, load=False)
    field = next(f for f in t.fields if f.name == "DENUMIRE")
    offset = 1 + sum(f.length for f in t.fields[: t.fields.index(field)])
    data = bytearray(open(path, "rb").read())
    at = t.header.headerlen + 1 * t.header.recordlen + offset
    data[at : at + field.length] = CP1250_TEXT.encode("cp1250").ljust(field.length)
    patched = os.path.join(WORK, "issue115", "cp1250.dbf")
    open(patched, "wb").write(bytes(data))
    rows, _ = tool.dump(patched)
    rep.check("issue115 with cp1250 letters: xbase decodes them", rows[1]["DENUMIRE"] == CP1250_TEXT,
              f"got {rows[1]['DENUMIRE']!r}")
    check_table(rep, tool, patched, "cp1250")


def writable_copy(folder, name, new_name):
    """Copies of a fixture set (table, memo, index) under a new base name."""
    src = os.path.join(WORK, folder)
    out = {}
    for f in os.listdir(src):
        base, ext = os.path.splitext(f)
        if base == name:
            dst = os.path.join(src, new_name + ext)
            shutil.copyfile(os.path.join(src, f), dst)
            out[ext.lower()] = dst
    return out[".dbf"]


def append_line(tool, path, line):
    csv_path = path + ".csv"
    with open(csv_path, "wb") as f:
        f.write(line.encode("utf-8"))
    return tool.run("append", path, "--csv", csv_path, "--encoding", "utf-8", expect=None)


def check_appends(rep, tool):
    """Records appended by the tool to Visual FoxPro tables, read by dbfread
    and Perl XBase. A tool that refuses to write such a table is fine too;
    one that writes wrong bytes is not."""
    import dbfread

    # 4-byte memo pointers, memo file named .FPT in capitals, 64-byte blocks.
    path = writable_copy("dbd-xbase", "afox5", "afox5_added")
    before = [canon_row_all(r) for r in interop.read_dbfread(path)[1]]
    p = append_line(tool, path, 'b30,30,Jane,"third desc\r\nline 2 €",' + "m" * 200 + "\r\n")
    if rep.check("afox5 append", p.returncode == 0, p.stderr.decode()):
        want = before + [{"_DELETED": "F", "ID": "b30", "PRICE": "30", "NAME": "Jane",
                          "DESC": "third desc\r\nline 2 €", "MESSAGE": "m" * 200}]
        fields = list(want[0])
        types = {"ID": "C", "PRICE": "N", "NAME": "C", "DESC": "M", "MESSAGE": "M"}
        rep.compare_rows("afox5 after append: dbfread", want,
                         [canon_row_all(r) for r in interop.read_dbfread(path)[1]], fields)
        rep.compare_rows("afox5 after append: Perl XBase", want,
                         [interop.canon_row(types, r) for r in interop.read_perl(path)[2]], fields)

    # Columns the tool cannot set (currency here) must still hold a valid
    # empty value in a new record, not the blanks a FoxPro 2.x record uses.
    path = writable_copy("vfp-data", "customer", "customer_added")
    p = append_line(tool, path, "ZZZZZ,Company,Contact\r\n")
    if p.returncode != 0:
        rep.check("customer append refused cleanly", p.returncode == 3, p.stderr.decode())
    else:
        last = list(dbfread.DBF(path))[-1]
        rep.known_bug("customer append: currency column of the new record is 0",
                      last["MAXORDAMT"] == 0, BLANK_BINARY,
                      f"dbfread reads {last['MAXORDAMT']}")

    # _NullFlags: every field of the new record has a value, so no bit may be set.
    path = writable_copy("issue115", "issue115", "issue115_added")
    p = append_line(tool, path, "ZZ,Ţară,c,d,e,f,g,h,1\r\n")
    if p.returncode != 0:
        rep.check("issue115 append refused cleanly", p.returncode == 3, p.stderr.decode())
    else:
        t = dbfread.DBF(path, raw=True)
        last = list(t)[-1]
        rep.known_bug("issue115 append: _NullFlags of the new record is 0x00",
                      last["_NullFlags"] == b"\x00", BLANK_BINARY,
                      f"stored {last['_NullFlags']!r}: bit 5 makes BI_POL read as NULL in Visual FoxPro")
        rep.check("issue115 append: text stored as Windows-1250",
                  last["DENUMIRE"].rstrip() == "Ţară".encode("cp1250"), repr(last["DENUMIRE"]))


# Engine bug reported to the engine's owner: Table::append starts a new record
# as all blanks, whatever the column types.
BLANK_BINARY = ("a new record in a Visual FoxPro table starts as all blanks (0x20), "
                "binary columns (Y, I, B, T, _NullFlags) included")


def canon_row_all(row):
    return {k: canon_text(v) if k != "_DELETED" else canon("L", v) for k, v in row.items()}


def main():
    global WORK
    tool, WORK = Tool(sys.argv[1]), sys.argv[2]
    rep = Report("foxpro_fixtures")
    # Work on copies: nothing may touch the fixtures, not even a lock file.
    # Plain copies, without the fixtures' read-only modes, so that the next
    # run can clear them and the append checks can write.
    if os.path.exists(WORK):
        shutil.rmtree(WORK)
    shutil.copytree(FIXTURES, WORK, copy_function=shutil.copyfile)
    for folder, _, _ in os.walk(WORK):
        os.chmod(folder, 0o755)
    tables = sorted(p for p in glob.glob(os.path.join(WORK, "*", "*"))
                    if p.lower().endswith(".dbf"))
    rep.check("fixtures found", len(tables) >= 10, f"{len(tables)} tables")
    for path in tables:
        label = os.path.relpath(path, WORK)
        if label in REFUSED:
            p = tool.run("dump", path, expect=None)
            rep.check(f"{label}: dump with a note ({REFUSED[label]})",
                      p.returncode == 0 and b"not supported" in p.stderr, p.stderr.decode())
            p = tool.run("pack", path, expect=None)
            rep.check(f"{label}: writing refused ({REFUSED[label]})",
                      p.returncode == 3 and b"code page" in p.stderr, p.stderr.decode())
            continue
        try:
            check_table(rep, tool, path)
        except Exception as e:  # one unreadable table must not hide the others
            rep.check(f"{label}: readable", False, str(e))
    check_cp1250(rep, tool)
    check_appends(rep, tool)
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
