"""The CDX files of the FoxPro-written fixtures through the xbase tool's index
commands, with Perl XBase (tests/tools/cdx_walk.pl) as the other reader:

  info      lists every tag with the key and FOR expressions, key length and
            flags Perl XBase reads from the same file;
  check     passes, except where the index really does not match its table;
  dump --order / count --order
            give the records in the order (and number) of Perl XBase's walk
            of the same tag;
and what the tool does when the index is gone or was left behind by a crash.

usage: index_fixtures.py XBASE_TOOL WORK_DIR
"""

import glob
import os
import shutil
import sys

import index_common
import interop
from interop import Report, Tool

FIXTURES = os.path.join(interop.HERE, "..", "fixtures", "foxpro")

# Tables the engine does not open at all: every command fails with exit 3.
REFUSED = {
    os.path.join("coverage", "SavedCovLog.dbf"): "code page",
}

# Indexes that do not match their tables: check must fail, naming these tags.
MISMATCHED = {
    # The CDX holds one key per tag; the table was extended to 9 records later.
    os.path.join("issue115", "issue115.dbf"): {"DENUMIRE", "COD"},
}

FLAG_BITS = {"unique": 0x01, "nullable": 0x02, "candidate": 0x04}


def cdx_of(dbf):
    base = os.path.splitext(dbf)[0]
    for p in glob.glob(base + ".*"):
        if p.lower() == base.lower() + ".cdx":
            return p
    return None


def check_info(rep, tool, label, path, cdx):
    header, ours = index_common.info_tags(tool, path)
    theirs = index_common.perl_tags(cdx)
    rep.check(f"{label}: info names the index", f"index: {cdx}" in header, "\n".join(header))
    rep.check(f"{label}: info tag count", f"tags: {len(theirs)}" in header, "\n".join(header))
    rep.check(f"{label}: tag names", sorted(t["name"] for t in ours) == sorted(theirs),
              f"xbase {[t['name'] for t in ours]}, Perl XBase {sorted(theirs)}")
    for t in ours:
        if t["name"] not in theirs:
            continue
        length, options, key, for_ = theirs[t["name"]]
        want = {"key": key, "for": for_, "length": length,
                "flags": sorted(f for f, bit in FLAG_BITS.items() if options & bit)}
        got = {"key": t["key"], "for": t["for"], "length": t["length"],
               "flags": sorted(f for f in t["flags"] if f in FLAG_BITS)}
        rep.check(f"{label}: tag {t['name']} as Perl XBase reads it", want == got,
                  f"Perl XBase {want}, xbase {got}")
    return ours


def check_check(rep, tool, label, path, tags):
    rc, lines, err = index_common.check_lines(tool, path)
    problems = [l for l in lines if not l.startswith("note: ") and l != "check failed"]
    notes = [l for l in lines if l.startswith("note: ")]
    readonly = {t["name"] for t in tags if t["readonly"]}
    # Every note must name a tag the engine cannot compute.
    rep.check(f"{label}: check notes only name tags that cannot be kept up to date",
              all(any(f"tag {n} " in l for n in readonly) for l in notes), "\n".join(notes))
    if label in MISMATCHED:
        want = MISMATCHED[label]
        rep.check(f"{label}: check fails (exit 7)", rc == 7, f"exit {rc}: {lines} {err}")
        rep.check(f"{label}: check names the mismatched tags",
                  all(any(l.startswith(f"tag {n}: ") for l in problems) for n in want),
                  "\n".join(lines))
        rep.check(f"{label}: check ends with \"check failed\"", lines[-1:] == ["check failed"])
        return
    if rc == 0:
        rep.check(f"{label}: check", lines[-1:] == [f"ok: {len(tags)} tags"], "\n".join(lines))
        return
    # Failing lines all about tags the engine says it cannot compute: the
    # known engine bug. Any other line is a real failure.
    rep.check(f"{label}: check", False, f"exit {rc}:\n" + "\n".join(lines) + err)


def check_orders(rep, tool, label, path, cdx, tags):
    for t in tags:
        name = t["name"]
        walk = index_common.perl_walk(cdx, name)
        rc, recnos, err = index_common.order_walk(tool, path, name, "--deleted")
        if t["readonly"] and "cannot be evaluated" in t["readonly"]:
            # An order whose key the engine cannot compute cannot be selected:
            # it could not find a record's place in it.
            rep.check(f"{label}: dump --order {name} refused (exit 3)",
                      rc == 3 and "cannot be evaluated" in err, f"exit {rc}: {err}")
            continue
        if not rep.check(f"{label}: dump --order {name}", rc == 0, err):
            continue
        want = [r for r, _ in walk]
        first = next((i for i, (a, b) in enumerate(zip(want, recnos)) if a != b),
                     min(len(want), len(recnos)))
        rep.check(f"{label}: dump --order {name} walks Perl XBase's order", recnos == want,
                  f"{len(recnos)} records, Perl XBase {len(want)}; first difference at "
                  f"position {first + 1}: xbase {recnos[first:first + 3]}, "
                  f"Perl XBase {want[first:first + 3]}")
        count = tool.out("count", path, "--order", name, "--deleted").strip()
        rep.check(f"{label}: count --order {name}", count == str(len(want)),
                  f"xbase {count}, Perl XBase {len(want)} keys")
        # Without --deleted the records marked deleted drop out, nothing else.
        rc, live, err = index_common.order_walk(tool, path, name)
        dump = {int(r["_RECNO"]): r["_DELETED"] == "T"
                for r in tool.dump(path, "--recno")[0]}
        rep.check(f"{label}: dump --order {name} without deleted records",
                  rc == 0 and live == [r for r in want if not dump.get(r, False)], err)


# Seeks on fixture tags: (table, tag, arguments, what the answer must be:
# "found" or "next" with a test on the record's values that picks the first
# such record in the tag's order, or a literal answer / exit status).
SEEKS = [
    ("sedona/genres.dbf", "GENREID", ["3"], "found", lambda r: float(r["GENREID"]) == 3),
    ("sedona/genres.dbf", "GENREID", ["3.5", "--soft"], "next", lambda r: float(r["GENREID"]) > 3.5),
    ("sedona/genres.dbf", "GENREID", ["3.5"], "not found", None),
    ("sedona/genres.dbf", "GENREID", ["x"], 6, None),
    ("vfp-data/customer.dbf", "COUNTRY", ["GERM"], "found",
     lambda r: r["COUNTRY"].upper().startswith("GERM")),
    # Keys are matched as typed: this tag holds capitals.
    ("vfp-data/customer.dbf", "COUNTRY", ["Germ"], "not found", None),
    ("vfp-data/customer.dbf", "CUST_ID", ["BLAUS", "--exact"], "found",
     lambda r: r["CUST_ID"] == "BLAUS"),
    ("vfp-data/customer.dbf", "CUST_ID", ["BLAU", "--exact"], "not found", None),
    ("dbd-xbase/rooms.dbf", "AUDIO", ["Mix"], "found", lambda r: r["ROOMNAME"].startswith("Mix")),
    # Bay 1 is a room of the main facility: not in the AUDIO tag.
    ("dbd-xbase/rooms.dbf", "AUDIO", ["Bay 1"], "not found", None),
]


def check_seeks(rep, tool):
    for table, tag, args, want, pred in SEEKS:
        path = os.path.join(WORK, table)
        label = f"{table}: seek {tag} {' '.join(args)}"
        p = tool.run("seek", path, tag, *args, expect=None)
        if isinstance(want, int):
            rep.check(f"{label}: exit {want}", p.returncode == want, p.stderr.decode())
            continue
        if pred:
            rows = {int(r["_RECNO"]): r for r in tool.dump(path, "--recno")[0]}
            walk = [r for r, _ in index_common.perl_walk(path[:-4] + ".cdx", tag)]
            hit = next(r for r in walk if rows[r]["_DELETED"] == "F" and pred(rows[r]))
            want = f"found {hit}" if want == "found" else f"not found, next {hit}"
        got = p.stdout.decode().strip()
        rep.check(label, p.returncode == 0 and got == want, f"{got!r}, expected {want!r}")


def check_refused(rep, tool, label, path, why):
    """A table whose code page the engine cannot convert: the read-only
    commands look at it anyway (text as bytes, tags walked, PINYIN tags named
    as not comparable); anything that would write refuses it."""
    p = tool.run("check", path, expect=None)
    out = p.stdout.decode("utf-8", "replace")
    rep.check(f"{label}: check passes, PINYIN tags only noted", p.returncode == 0 and
              "PINYIN" in out and "ok:" in out, f"exit {p.returncode}: {out[-300:]}")
    for cmd in (["info"], ["dump", "--order", "CODE"], ["seek", "CODE", "x"]):
        p = tool.run(cmd[0], path, *cmd[1:], expect=None)
        err = p.stderr.decode("utf-8", "replace")
        rep.check(f"{label}: {cmd[0]} reads the table with a note ({why})",
                  p.returncode == 0 and "not supported" in err, f"exit {p.returncode}: {err}")
    p = tool.run("reindex", path, expect=None)
    err = p.stderr.decode("utf-8", "replace")
    rep.check(f"{label}: reindex refuses the table (exit 3, {why})",
              p.returncode == 3 and why in err, f"exit {p.returncode}: {err}")


def copy_set(folder, name, new_name):
    src = os.path.join(WORK, folder)
    out = {}
    for f in os.listdir(src):
        base, ext = os.path.splitext(f)
        if base == name:
            dst = os.path.join(src, new_name + ext)
            shutil.copyfile(os.path.join(src, f), dst)
            out[ext.lower()] = dst
    return out


def check_missing_and_untrusted(rep, tool):
    """A table flagged as having a structural index whose CDX is gone, and one
    left by a crash in the middle of an append."""
    files = copy_set("dbd-xbase", "rooms", "rooms_nocdx")
    path = files[".dbf"]
    os.remove(files[".cdx"])
    header, tags = index_common.info_tags(tool, path)
    rep.check("CDX gone: info says so", "structural index missing" in header and not tags,
              "\n".join(header))
    rc, lines, _ = index_common.check_lines(tool, path)
    rep.check("CDX gone: check fails", rc == 7 and any("missing" in l for l in lines),
              f"exit {rc}: {lines}")
    p = tool.run("dump", path, "--order", "ROOMNAME", expect=None)
    rep.check("CDX gone: dump --order fails (exit 6)",
              p.returncode == 6 and b"no tag" in p.stderr, p.stderr.decode())
    p = tool.run("reindex", path, expect=None)
    rep.check("CDX gone: reindex cannot rebuild (exit 3)",
              p.returncode == 3 and b"missing" in p.stderr, p.stderr.decode())
    out = tool.out("index", path, "ROOMNAME", "roomname")
    rep.check("CDX gone: index makes a new one", out.strip() == "tag ROOMNAME created: order 1", out)
    header, tags = index_common.info_tags(tool, path)
    rep.check("CDX gone: after index", "structural index missing" not in header
              and [t["name"] for t in tags] == ["ROOMNAME"], "\n".join(header))
    rc, lines, _ = index_common.check_lines(tool, path)
    rep.check("CDX gone: check after index", rc == 0 and lines == ["ok: 1 tags"], f"{rc} {lines}")

    # A crash after the index got the last record's keys but before the
    # record was whole: the file is one record shorter than its header says.
    files = copy_set("dbd-xbase", "rooms", "rooms_crash")
    path = files[".dbf"]
    data = open(path, "rb").read()
    reclen = int.from_bytes(data[10:12], "little")
    cut = len(data) - reclen - (1 if data.endswith(b"\x1a") else 0)
    open(path, "wb").write(data[:cut])
    header, _ = index_common.info_tags(tool, path)
    rep.check("after a crash: info says the index is not trusted",
              "index: not trusted (not closed cleanly)" in header, "\n".join(header))
    rc, lines, _ = index_common.check_lines(tool, path)
    rep.check("after a crash: check fails", rc == 7 and len(lines) >= 2, f"exit {rc}: {lines}")
    out = tool.out("reindex", path)
    rep.check("after a crash: reindex", out.strip() == "5 tags rebuilt", out)
    rc, lines, _ = index_common.check_lines(tool, path)
    rep.check("after a crash: check after reindex", rc == 0 and lines == ["ok: 5 tags"],
              f"exit {rc}: {lines}")
    header, _ = index_common.info_tags(tool, path)
    rep.check("after a crash: trusted after reindex",
              not any("not trusted" in l for l in header), "; ".join(header))
    # A pack writes the header afresh; with it the table is whole again.
    tool.out("pack", path)
    rc, lines, _ = index_common.check_lines(tool, path)
    rep.check("after a crash: check after pack", rc == 0 and lines == ["ok: 5 tags"],
              f"exit {rc}: {lines}")


def main():
    global WORK
    tool, WORK = Tool(sys.argv[1]), sys.argv[2]
    rep = Report("index_fixtures")
    # Copies only: a check or a walk must not touch the fixtures.
    if os.path.exists(WORK):
        shutil.rmtree(WORK)
    shutil.copytree(FIXTURES, WORK, copy_function=shutil.copyfile)
    for folder, _, _ in os.walk(WORK):
        os.chmod(folder, 0o755)
    tables = sorted(p for p in glob.glob(os.path.join(WORK, "*", "*"))
                    if p.lower().endswith(".dbf") and cdx_of(p))
    rep.check("fixtures with a CDX found", len(tables) >= 9, f"{len(tables)} tables")
    for path in tables:
        label = os.path.relpath(path, WORK)
        if label in REFUSED:
            check_refused(rep, tool, label, path, REFUSED[label])
            continue
        try:
            tags = check_info(rep, tool, label, path, cdx_of(path))
            check_check(rep, tool, label, path, tags)
            check_orders(rep, tool, label, path, cdx_of(path), tags)
        except Exception as e:  # one unreadable set must not hide the others
            rep.check(f"{label}: readable", False, repr(e))
    check_seeks(rep, tool)
    check_missing_and_untrusted(rep, tool)
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
