"""The 26 tags of an address table, built by `xbase index`, read by Perl
XBase (tests/tools/cdx_walk.pl) and compared with a sort worked out here from
the rows themselves: same keys, same order, same record numbers. Then the
table changes (append, delete, pack) and is reindexed, and the comparison is
repeated after each step, so that both the engine's incremental upkeep and its
rebuilds are checked. Along the way: `xbase check`, `dump --order`, `seek`
and `count --order/--where` against the same model.

Keys in the model: the field bytes in Windows-1252, upper-cased one byte at a
time (a letter whose capital is not a single Windows-1252 character, like
"ß", stays as it is); a - b is a with its trailing blanks moved after b;
logical keys are "T"/"F". Entries sort by key bytes, then record number.

usage: index_address.py XBASE_TOOL WORK_DIR
"""

import csv
import io
import os
import random
import sys

import index_common
import interop
from interop import Report, Tool

FIELDS = [
    ("LNAME", "C", 30), ("FNAME", "C", 30), ("MIDDLE", "C", 1), ("PREFIX", "C", 12),
    ("TITLE", "C", 30), ("ORG", "C", 30), ("STREET", "C", 40), ("STREET2", "C", 40),
    ("CITY", "C", 30), ("STATE", "C", 20), ("ZIP", "C", 10), ("COUNTRY", "C", 30),
    ("DATE", "C", 15), ("PHONE", "C", 30), ("PHONE2", "C", 30), ("FAX", "C", 40),
    ("EMAIL", "C", 40), ("CODES", "C", 30), ("USER1", "C", 40), ("USER2", "C", 40),
    ("ISDEL", "L", 1), ("TAG", "C", 8), ("MEMO", "M", 10),
]
WIDTH = {n: w for n, _, w in FIELDS}


def _upper_table():
    table = bytearray(range(256))
    for b in range(256):
        try:
            ch = bytes([b]).decode("cp1252")
        except UnicodeDecodeError:
            continue  # the five bytes Windows-1252 leaves undefined
        u = ch.upper()
        if len(u) == 1:
            try:
                table[b] = u.encode("cp1252")[0]
            except UnicodeEncodeError:
                pass  # µ: its capital is Greek
    return bytes(table)


UPPER = _upper_table()


def up(b):
    return b.translate(UPPER)


def minus(a, b):
    kept = a.rstrip(b" ")
    return kept + b + b" " * (len(a) - len(kept))


def logical(v):
    return b"T" if v else b"F"


# name, expression, key length, key of a record (r: field -> padded bytes,
# r["_deleted"], r["_isdel"])
TAGS = [
    ("NAME", "UPPER(LNAME-FNAME)", 60, lambda r: up(minus(r["LNAME"], r["FNAME"]))),
    ("LNAME", "UPPER(LNAME)+UPPER(FNAME)", 60, lambda r: up(r["LNAME"]) + up(r["FNAME"])),
    ("FNAME", "UPPER(FNAME)", 30, lambda r: up(r["FNAME"])),
    ("TITLE", "UPPER(TITLE)", 30, lambda r: up(r["TITLE"])),
    ("ORG", "UPPER(ORG)", 30, lambda r: up(r["ORG"])),
    ("STREET", "UPPER(STREET)", 40, lambda r: up(r["STREET"])),
    ("STREET2", "UPPER(STREET2)", 40, lambda r: up(r["STREET2"])),
    ("CITY", "UPPER(CITY+STATE)", 50, lambda r: up(r["CITY"] + r["STATE"])),
    ("STATE", "UPPER(STATE)", 20, lambda r: up(r["STATE"])),
    ("ZIP", "UPPER(ZIP)", 10, lambda r: up(r["ZIP"])),
    ("COUNTRY", "UPPER(COUNTRY)", 30, lambda r: up(r["COUNTRY"])),
    ("PHONE", "UPPER(PHONE)", 30, lambda r: up(r["PHONE"])),
    ("PHONE2", "UPPER(PHONE2)", 30, lambda r: up(r["PHONE2"])),
    ("EMAIL", "UPPER(EMAIL)", 40, lambda r: up(r["EMAIL"])),
    ("FAX", "UPPER(FAX)", 40, lambda r: up(r["FAX"])),
    ("USER1", "UPPER(USER1)", 40, lambda r: up(r["USER1"])),
    ("USER2", "UPPER(USER2)", 40, lambda r: up(r["USER2"])),
    ("DATE", "UPPER(DATE)", 15, lambda r: up(r["DATE"])),
    ("TAG", "UPPER(TAG)", 8, lambda r: up(r["TAG"])),
    ("CODES", "UPPER(CODES)", 30, lambda r: up(r["CODES"])),
    ("PREFIX", "UPPER(PREFIX)", 12, lambda r: up(r["PREFIX"])),
    ("MIDDLE", "UPPER(MIDDLE)", 1, lambda r: up(r["MIDDLE"])),
    ("DELETED", "DELETED()", 1, lambda r: logical(r["_deleted"])),
    ("STATEZIP", "UPPER(STATE-ZIP)", 30, lambda r: up(minus(r["STATE"], r["ZIP"]))),
    ("ISDEL", "ISDEL", 1, lambda r: logical(r["_isdel"])),
    ("NOTISDEL", "!ISDEL", 1, lambda r: logical(not r["_isdel"])),
]

# --- Rows

LAST = ["Jones", "JONES", "jones", "Jon", "JON", "Jonas", "Jónsson", "Jonsson", "Smith",
        "smith", "Smith-Jones", "Müller", "MÜLLER", "müller", "Mueller", "Œuvre", "œuvre",
        "Šimek", "šimek", "ÿvonne", "Ÿvonne", "Straße", "STRASSE", "Ångström", "æsir", "Æsir",
        "þórr", "Ðoe", "µicro", "O'Brien", "van der Berg", "Van Der Berg", "  Leading",
        "Zzyzx", "Abcdefghijklmnopqrstuvwxyzabcd", "Longer than thirty characters here",
        "€uro", "‰mille", "Ñúñez", "ñúñez", "", "", ""]
FIRST = ["José", "JOSÉ", "jose", "François", "Zoë", "Björn", "björn", "Ærøskøbing", "Ægir",
         "Anne", "anne", "ANNE", "Anne-Marie", "", "", "John", "Jon"]
LETTERS = "abcdefghijklmnopqrstuvwxyzàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿšœžß -'"
CITIES = ["Köln", "KÖLN", "Montréal", "montréal", "São Paulo", "New York", "Zürich", "Åre", ""]
STATES = ["NY", "ny", "Québec", "QUÉBEC", "", "BW", "Île-de-France", "São Paulo State XX"]
ZIPS = ["10001", "H2X 1Y4", "h2x 1y4", "0123", " 123", "", "12345-6789", "1234567890"]
WORDS = ["Acme, Inc.", "Müller & Söhne", "café", "CAFÉ", "Café", "œil", "naïve", "", "",
         "Rue de l'Église", "Hauptstraße 1", "PO Box \"A\"", "ÿ þ ð", "Ärger", "ärger"]


def word(rng, width):
    n = rng.randint(1, width + 4)  # some run over the width and are cut
    w = "".join(rng.choice(LETTERS) for _ in range(n)).strip()
    return w[0].upper() + w[1:] if w and rng.random() < 0.5 else w


def pick(rng, choices, width, fresh=0.3):
    return word(rng, width) if rng.random() < fresh else rng.choice(choices)


def make_row(rng, serial):
    v = {
        "LNAME": pick(rng, LAST, 30, 0.4), "FNAME": pick(rng, FIRST, 30),
        "MIDDLE": rng.choice(["", "Q", "q", "É", "é", "ß", "ÿ", " "]),
        "PREFIX": rng.choice(["", "Mr.", "MR.", "Dr.", "Mme", "Señor"]),
        "TITLE": pick(rng, ["", "Sales Rep, East", "Chef", "chef", "Directeur général"], 30),
        "ORG": pick(rng, WORDS, 30), "STREET": pick(rng, WORDS, 40),
        "STREET2": pick(rng, ["", "", "Floor 2", "c/o Ådne"], 40),
        "CITY": pick(rng, CITIES, 30), "STATE": pick(rng, STATES, 20, 0.1),
        "ZIP": pick(rng, ZIPS, 10, 0.2),
        "COUNTRY": rng.choice(["USA", "usa", "Canada", "Deutschland", "", "España", "ESPAÑA"]),
        "DATE": rng.choice(["19970231", "20240101", "", "1999-12-31", "31.12.1999"]),
        "PHONE": pick(rng, ["(212) 555-0100", "+49 221 12345", ""], 30),
        "PHONE2": rng.choice(["", "", "ext. 12", "EXT. 12"]),
        "FAX": rng.choice(["", "+33 1 23 45 67 89"]),
        "EMAIL": pick(rng, ["", "jose@example.com", "JOSE@EXAMPLE.COM", "x@y.z"], 40),
        "CODES": rng.choice(["", "A", "a", "AB", "ABCD", "äb"]),
        "USER1": pick(rng, WORDS, 40), "USER2": pick(rng, WORDS, 40, 0.1),
        "ISDEL": rng.choice(["T", "F", "F", "F", "F", "F", ""]),
        "TAG": rng.choice(["", f"T{serial:06d}", f"t{serial % 50:06d}", "DUP"]),
        "MEMO": rng.choice(["", "", "a note", "Notiz über Straße"]),
    }
    return v


FIXED = [
    # Whole-key seeks need these: a bare JON, and no last name starting JONE
    # other than JONES.
    {"LNAME": "Jon", "FNAME": ""},
    {"LNAME": "jon", "FNAME": ""},
]


def rows_for(rng, start, count):
    out = []
    for i in range(count):
        r = make_row(rng, start + i)
        if i < len(FIXED):
            r.update(FIXED[i])
        out.append(r)
    return out


def record(values):
    """The model of a stored record: padded Windows-1252 bytes per field."""
    r = {n: values[n].encode("cp1252")[:w].ljust(w, b" ") for n, t, w in FIELDS if t == "C"}
    r["_isdel"] = values["ISDEL"] == "T"
    r["_deleted"] = False
    r["_values"] = values
    return r


def write_csv(path, rows):
    text = io.StringIO(newline="")
    w = csv.writer(text, lineterminator="\r\n")
    for r in rows:
        w.writerow([r[n] for n, _, _ in FIELDS])
    with open(path, "wb") as f:
        f.write(text.getvalue().encode("cp1252"))


def expected(records, key):
    """(recno, key) entries in index order."""
    return sorted(((i, key(r)) for i, r in enumerate(records, 1)), key=lambda e: (e[1], e[0]))


def first_difference(want, got):
    for i, (a, b) in enumerate(zip(want, got)):
        if a != b:
            return i
    return min(len(want), len(got))


def show(entries, at):
    return [(r, k.decode("cp1252", "replace").rstrip()) for r, k in entries[at:at + 2]]


class Address:
    def __init__(self, rep, tool, work):
        self.rep, self.tool = rep, tool
        self.path = os.path.join(work, "address.dbf")
        self.cdx = os.path.join(work, "address.cdx")
        self.work = work
        self.records = []
        for ext in (".dbf", ".fpt", ".cdx"):
            p = os.path.join(work, "address" + ext)
            if os.path.exists(p):
                os.remove(p)

    def append(self, rows, step):
        csv_path = os.path.join(self.work, f"{step}.csv")
        write_csv(csv_path, rows)
        out = self.tool.out("append", self.path, "--csv", csv_path, "--encoding", "cp1252")
        self.rep.check(f"{step}: append", out.strip() == f"{len(rows)} records appended", out)
        self.records += [record(r) for r in rows]

    def compare(self, step):
        """Every tag: Perl XBase's walk and xbase's own walk against the model."""
        rep = self.rep
        _, tags = index_common.info_tags(self.tool, self.path)
        got = [(t["name"], t["key"], t["length"]) for t in tags]
        rep.check(f"{step}: info lists the 26 tags in order",
                  got == [(n, e, l) for n, e, l, _ in TAGS], f"{got}")
        for name, _, _, key in TAGS:
            want = expected(self.records, key)
            theirs = index_common.perl_walk(self.cdx, name)
            at = first_difference(want, theirs)
            rep.check(f"{step}: tag {name} read by Perl XBase", theirs == want,
                      f"{len(theirs)} entries, expected {len(want)}; at entry {at + 1}: "
                      f"Perl XBase {show(theirs, at)}, expected {show(want, at)}")
            rc, ours, err = index_common.order_walk(self.tool, self.path, name, "--deleted")
            want_recnos = [r for r, _ in want]
            at = first_difference(want_recnos, ours)
            rep.check(f"{step}: dump --order {name}", rc == 0 and ours == want_recnos,
                      err or f"{len(ours)} records; at {at + 1}: xbase {ours[at:at + 3]}, "
                             f"expected {want_recnos[at:at + 3]}")
        rc, lines, err = index_common.check_lines(self.tool, self.path)
        rep.check(f"{step}: xbase check", rc == 0 and lines == ["ok: 26 tags"],
                  f"exit {rc}: " + "\n".join(lines) + err)

    def live(self):
        return [(i, r) for i, r in enumerate(self.records, 1) if not r["_deleted"]]

    def spot_checks(self, step):
        rep, tool, path = self.rep, self.tool, self.path

        def jon(r):
            return up(r["LNAME"]).startswith(b"JON")

        want = sum(1 for _, r in self.live() if jon(r) and not r["_isdel"])
        for where in ('UPPER(LNAME)="JON".and. !ISDEL', '!ISDEL .AND. UPPER(LNAME) = "JON"'):
            got = tool.out("count", path, "--where", where).strip()
            rep.check(f"{step}: count --where {where}", got == str(want), f"{got}, expected {want}")
        got = tool.out("count", path, "--where", "UPPER(LNAME)='JON'", "--deleted").strip()
        want = sum(1 for r in self.records if jon(r))
        rep.check(f"{step}: count --where --deleted", got == str(want), f"{got}, expected {want}")
        got = tool.out("count", path, "--order", "LNAME").strip()
        rep.check(f"{step}: count --order LNAME", got == str(len(self.live())),
                  f"{got}, expected {len(self.live())}")
        got = tool.out("count", path, "--order", "NOTISDEL", "--where", "ISDEL").strip()
        want = sum(1 for _, r in self.live() if r["_isdel"])
        rep.check(f"{step}: count --order --where", got == str(want), f"{got}, expected {want}")

        lname = expected(self.records, TAGS[1][3])
        live = {i for i, _ in self.live()}

        def first(pred, entries=lname, visible=live):
            return next((r for r, k in entries if r in visible and pred(k)), None)

        def seek(args, want, label):
            got = tool.out("seek", path, *args).strip()
            rep.check(f"{step}: seek {' '.join(args[1:])}", got == want, f"{got!r}, expected "
                      f"{want!r} ({label})")

        def found(r, soft_next=None):
            if r is not None:
                return f"found {r}"
            return f"not found, next {soft_next}" if soft_next else "not found"

        pad = lambda s: s.encode("cp1252").ljust(60, b" ")
        seek(["LNAME", "JON"], found(first(lambda k: k.startswith(b"JON"))), "first JON...")
        seek(["LNAME", "JON", "--exact"], found(first(lambda k: k == pad("JON"))),
             "the whole key JON")
        seek(["LNAME", "JONE"], found(first(lambda k: k.startswith(b"JONE"))), "prefix JONE")
        seek(["LNAME", "JONE", "--exact"], "not found", "no key is JONE alone")
        seek(["LNAME", "MÜLLER"], found(first(lambda k: k.startswith("MÜLLER".encode("cp1252")))),
             "UTF-8 typed, Windows-1252 stored")
        seek(["LNAME", "JONZZ", "--soft"],
             found(None, first(lambda k: k >= b"JONZZ")), "the next key after JONZZ")
        # Records marked deleted are not found unless shown.
        deleted = expected(self.records, TAGS[22][3])
        everyone = set(range(1, len(self.records) + 1))
        seek(["DELETED", "T"], found(first(lambda k: k == b"T", deleted)), "hidden when deleted")
        seek(["DELETED", "T", "--deleted"], found(first(lambda k: k == b"T", deleted, everyone)),
             "shown with --deleted")

    def delete(self, where, pred, step):
        out = self.tool.out("delete", self.path, "--where", where)
        hits = [r for r in self.records if not r["_deleted"] and pred(r)]
        for r in hits:
            r["_deleted"] = True
        self.rep.check(f"{step}: delete --where {where}",
                       out.strip() == f"{len(hits)} records marked deleted",
                       f"{out.strip()}, expected {len(hits)}")

    def pack(self, step):
        out = self.tool.out("pack", self.path)
        kept = [r for r in self.records if not r["_deleted"]]
        self.rep.check(f"{step}: pack", out.strip() ==
                       f"{len(kept)} records kept, {len(self.records) - len(kept)} removed", out)
        self.records = kept


def main():
    tool, work = Tool(sys.argv[1]), sys.argv[2]
    os.makedirs(work, exist_ok=True)
    rep = Report("index_address")
    rng = random.Random(4096)
    a = Address(rep, tool, work)
    tool.run("create", a.path, ", ".join(f"{n} {t} {w}" for n, t, w in FIELDS))
    a.append(rows_for(rng, 0, 4600), "first rows")
    for i, (name, expr, _, _) in enumerate(TAGS, 1):
        out = tool.out("index", a.path, name, expr)
        rep.check(f"index {name}", out.strip() == f"tag {name} created: order {i}", out)
    a.compare("tags built")
    a.spot_checks("tags built")

    a.append(rows_for(rng, 4600, 900), "more rows")
    a.compare("after append")
    a.delete("ISDEL", lambda r: r["_isdel"], "deletions")
    a.delete('UPPER(LNAME)="SMITH"', lambda r: up(r["LNAME"]).startswith(b"SMITH"), "deletions")
    a.compare("after delete")
    a.spot_checks("after delete")
    a.pack("pack")
    rep.check("still more than 4095 records", len(a.records) > 4095, str(len(a.records)))
    a.compare("after pack")
    out = tool.out("reindex", a.path)
    rep.check("reindex", out.strip() == "26 tags rebuilt", out)
    a.compare("after reindex")
    a.spot_checks("after reindex")

    # Replacing a tag keeps the other 25 and answers with the new expression.
    out = tool.out("index", a.path, "zip", "UPPER(ZIP)")
    rep.check("index replaces ZIP", out.strip().startswith("tag ZIP replaced: order "), out)
    rc, lines, err = index_common.check_lines(tool, a.path)
    rep.check("check after replacing ZIP", rc == 0 and lines == ["ok: 26 tags"],
              f"exit {rc}: {lines} {err}")
    # Bad input: an expression that does not parse, a tag name too long, an
    # unknown tag.
    for args, code in ((["index", a.path, "BAD", "UPPER(LNAME"], 6),
                       (["index", a.path, "ELEVENCHARS", "LNAME"], 6),
                       (["seek", a.path, "NOSUCH", "x"], 6),
                       (["dump", a.path, "--order", "NOSUCH"], 6),
                       (["count", a.path, "--order", "NOSUCH"], 6),
                       (["seek", a.path, "LNAME"], 1)):
        p = tool.run(*args, expect=None)
        rep.check(f"xbase {' '.join(args[:1] + args[2:])}: exit {code}", p.returncode == code,
                  f"exit {p.returncode}: {p.stderr.decode('utf-8', 'replace')}")
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
