"""An address list in the CSV shape mailing-list exports use (22 values a
line, no header, Windows-1252, CR LF, a value with a comma in double quotes,
paired double quotes inside unquoted values left as they are), appended with
`xbase append` into the 23-field address table and read back by the tool,
dbfread and Perl XBase.

usage: address_csv.py XBASE_TOOL WORK_DIR
"""

import os
import random
import sys

import interop
from interop import Report, Tool, canon_row

FIELDS = [
    ("LNAME", "C", 30), ("FNAME", "C", 30), ("MIDDLE", "C", 1), ("PREFIX", "C", 12),
    ("TITLE", "C", 30), ("ORG", "C", 30), ("STREET", "C", 40), ("STREET2", "C", 40),
    ("CITY", "C", 30), ("STATE", "C", 20), ("ZIP", "C", 10), ("COUNTRY", "C", 30),
    ("DATE", "C", 15), ("PHONE", "C", 30), ("PHONE2", "C", 30), ("FAX", "C", 40),
    ("EMAIL", "C", 40), ("CODES", "C", 30), ("USER1", "C", 40), ("USER2", "C", 40),
    ("ISDEL", "L", 1), ("TAG", "C", 8), ("MEMO", "M", 10),
]
NAMES = [f[0] for f in FIELDS]
TYPES = {n: t for n, t, _ in FIELDS}

LAST = ["Smith", "O'Brien", "Müller", "Núñez", "Côté", "van der Berg", "Søndergaard",
        "Ångström", "Smith-Jones", "Zoë’s", "Œuvre", "Šimek", "Dvorak", ""]
FIRST = ["José", "François", "Zoë", "Chloé", "Björn", 'Robert "Bob"', 'Margaret "Peggy"', ""]
ORGS = ["Acme, Inc.", "Müller & Söhne GmbH", "O’Neil – Partners", "Café „Zum Löwen“",
        "Price: 5 €, net", "", 'The "Best" Shop', "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"]
STREETS = ["12 Main St., Apt. 4", "Rue de l'Église 7", "Hauptstraße 1", 'PO Box "A"',
           "1 ½ Mile Rd", "‰ Lane, Suite ™", ""]
CITIES = ["Köln", "Montréal", "São Paulo", "New York", "Zürich", ""]
NOTES = ["note, with comma", 'says "hi" twice "ok"', "– dash – and ’ quote ’", "ÿ þ ð ß",
         "€100", "", "•bullet• …dots…", "Œ œ Š š Ž ž Ÿ ƒ ˆ ˜"]


def record(rng, i):
    v = [rng.choice(LAST), rng.choice(FIRST), rng.choice(["", "Q", "É"]),
         rng.choice(["", "Mr.", "Dr.", "Mme"]), rng.choice(["", "Sales Rep, East", "Chef"]),
         rng.choice(ORGS), rng.choice(STREETS), rng.choice(["", "Floor 2, Wing B", "c/o Ådne"]),
         rng.choice(CITIES), rng.choice(["NY", "Québec", "", "BW"]),
         rng.choice(["10001", "H2X 1Y4", "0123", " 123", "", "12345-6789"]),
         rng.choice(["USA", "Canada", "Deutschland", "", "España"]),
         rng.choice(["19970231", "20240101", "", "19991231"]),
         rng.choice(["(212) 555-0100", "+49 221 12345", ""]), rng.choice(["", "ext. 12, 13"]),
         rng.choice(["", "+33 1 23 45 67 89"]), rng.choice(["", "jose@example.com", "x@y.z"]),
         rng.choice(["", "A", "AB", "ABCD"]), rng.choice(NOTES), rng.choice(NOTES),
         "T" if rng.random() < 0.1 else "F", f"T{i:06d}"]
    return v


def csv_line(values):
    """The export's own quoting: commas in quotes, nothing else escaped."""
    out = []
    for v in values:
        assert not ("," in v and '"' in v) and not v.startswith('"')
        out.append(f'"{v}"' if "," in v else v)
    return ",".join(out) + "\r\n"


def main():
    tool, work = Tool(sys.argv[1]), sys.argv[2]
    os.makedirs(work, exist_ok=True)
    rep = Report("address_csv")
    rng = random.Random(20240101)
    records = [record(rng, i) for i in range(300)]
    path = os.path.join(work, "addresses.dbf")
    csv_path = os.path.join(work, "addresses.csv")
    for p in (path, os.path.join(work, "addresses.fpt")):
        if os.path.exists(p):
            os.remove(p)
    with open(csv_path, "wb") as f:
        for r in records:
            f.write(csv_line(r).encode("cp1252"))

    tool.run("create", path, ", ".join(f"{n} {t} {w}" for n, t, w in FIELDS))
    out = tool.out("append", path, "--csv", csv_path, "--encoding", "cp1252")
    rep.check("append", out.strip() == f"{len(records)} records appended", out)
    flagged = sum(1 for r in records if r[20] == "T")
    out = tool.out("delete", path, "--where", "ISDEL")
    rep.check("delete --where ISDEL", out.strip() == f"{flagged} records marked deleted", out)

    expected = []
    for r in records:
        row = {n: v[:w].rstrip(" ") for (n, _, w), v in zip(FIELDS, r)}
        row["MEMO"] = ""
        row["_DELETED"] = r[20]
        expected.append(canon_row(TYPES, row))
    fields = ["_DELETED"] + NAMES

    ours, _ = tool.dump(path)
    rep.compare_rows("xbase dump", expected, [canon_row(TYPES, r) for r in ours], fields)
    _, theirs, _ = interop.read_dbfread(path)
    rep.compare_rows("dbfread", expected, [canon_row(TYPES, r) for r in theirs], fields)
    _, _, theirs = interop.read_perl(path, "cp1252")
    rep.compare_rows("Perl XBase", expected, [canon_row(TYPES, r) for r in theirs], fields)
    # Leading blanks are data (" 123" is a malformed ZIP kept as typed).
    rep.check("leading blank kept", any(r["ZIP"] == " 123" for r in ours))
    return rep.finish()


if __name__ == "__main__":
    sys.exit(main())
