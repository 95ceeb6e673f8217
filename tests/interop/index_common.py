"""Pieces shared by the index checks: reading CDX tags through Perl XBase
(tests/tools/cdx_walk.pl), reading the tag list `xbase info` prints, and
walking an order with `xbase dump --order`.
"""

import csv
import io
import os
import subprocess

import interop

CDX_WALK = os.path.join(interop.HERE, "..", "tools", "cdx_walk.pl")


def perl_tags(cdx):
    """Tags as Perl XBase lists them: name -> (key length, options, key, for)."""
    p = subprocess.run([interop.PERL, CDX_WALK, cdx], capture_output=True)
    if p.returncode != 0:
        raise RuntimeError("cdx_walk.pl " + cdx + ": " + p.stderr.decode("utf-8", "replace"))
    tags = {}
    for line in p.stdout.decode("latin-1").splitlines():
        name, length, options, key, for_ = line.split("\t")
        tags[name] = (int(length), int(options, 16), key, for_)
    return tags


def perl_walk(cdx, tag):
    """Entries of one tag in Perl XBase's walk: [(recno, key bytes)]."""
    p = subprocess.run([interop.PERL, CDX_WALK, cdx, tag], capture_output=True)
    if p.returncode != 0:
        raise RuntimeError(f"cdx_walk.pl {cdx} {tag}: " + p.stderr.decode("utf-8", "replace"))
    out = []
    for line in p.stdout.decode("ascii").splitlines():
        rec, key = line.split("\t")
        out.append((int(rec), bytes.fromhex(key)))
    return out


def info_tags(tool, path):
    """The tag part of `xbase info`: (header lines, [tag dicts]). A tag dict
    has n, name, key, for, length, flags (list), readonly (reason or None)."""
    lines = tool.out("info", path).splitlines()
    # Indented lines right after "fields: N" are fields; the index part follows.
    start = next(i for i, l in enumerate(lines) if l.startswith("fields: ")) + 1
    while start < len(lines) and lines[start].startswith("  "):
        start += 1
    header, tags = [], []
    for line in lines[start:]:
        if line.startswith("    "):
            what, _, value = line.strip().partition(": ")
            t = tags[-1]
            if what == "key":
                t["key"] = value
            elif what == "for":
                t["for"] = value
            elif what == "key length":
                t["length"] = int(value)
            elif what == "flags":
                t["flags"] = value.split(", ")
            elif what == "cannot be kept up to date":
                t["readonly"] = value
        elif line.startswith("  "):
            n, name = line.split()
            tags.append({"n": int(n), "name": name, "key": None, "for": "", "length": None,
                         "flags": [], "readonly": None})
        else:
            header.append(line)
    return header, tags


def order_walk(tool, path, tag, *extra):
    """(exit status, [recno], stderr) of `xbase dump --order TAG --recno`."""
    p = tool.run("dump", path, "--order", tag, "--recno", *extra, expect=None)
    if p.returncode != 0:
        return p.returncode, [], p.stderr.decode("utf-8", "replace")
    rows = list(csv.reader(io.StringIO(p.stdout.decode("utf-8"), newline="")))
    return 0, [int(r[0]) for r in rows[1:]], ""


def check_lines(tool, path):
    """(exit status, printed lines) of `xbase check`."""
    p = tool.run("check", path, expect=None)
    return p.returncode, p.stdout.decode("utf-8", "replace").splitlines(), \
        p.stderr.decode("utf-8", "replace")
