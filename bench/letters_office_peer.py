#!/usr/bin/python3
# LibreOffice's mail merge of the letter benchmark's letter, the peer of
# letters_bench.sh:
#
#   /usr/bin/python3 bench/letters_office_peer.py ADDR.csv WORKDIR
#
# ADDR.csv is the generator's CSV (no header, Windows-1252). The live
# records (ISDEL not "T") go to WORKDIR/data/addr.csv with a header line,
# registered as a flat-file data source. A Writer letter like make_letter's
# (Letter paper, 1-inch margins, the date, the name and address block in
# 10-point Liberation Sans, "Dear" and the first name in bold, fourteen
# paragraphs naming the city in bold Liberation Sans and the city line in
# 10-point Liberation Mono, 11-point Liberation Serif body) is made with
# database fields in place of the markers, then the office's MailMerge
# service merges it with every record into one PDF file
# (WORKDIR/out/merged*.pdf). Prints one line: "merge_seconds N letters L".
#
# Needs Debian's libreoffice-writer, libreoffice-base-drivers (the flat-file
# driver) and python3-uno, and runs with the system's /usr/bin/python3,
# the one the uno module is built for. soffice runs headless with a
# profile of its own under WORKDIR.
import csv
import datetime
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

COLUMNS = ["LNAME", "FNAME", "MIDDLE", "PREFIX", "TITLE", "ORG", "STREET", "STREET2", "CITY",
           "STATE", "ZIP", "COUNTRY", "DATE", "PHONE", "PHONE2", "FAX", "EMAIL", "CODES",
           "USER1", "USER2", "ISDEL", "TAG"]
SOURCE = "QuillpostBench"
BODY = ("Liberation Serif", 11.0, False)
PARAGRAPH = (
    ". This season we are writing to every member of the association about the plans "
    "for the coming year, the meetings in each district and the annual report, which "
    "will reach you by post at ")
CLOSING = (
    " in the spring. Please keep this letter with your papers; the reference on it "
    "helps us answer questions quickly and keeps our costs down for everyone.")


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def write_live(source, folder):
    os.makedirs(folder, exist_ok=True)
    live = 0
    with open(source, newline="", encoding="cp1252") as inp, \
            open(os.path.join(folder, "addr.csv"), "w", newline="", encoding="cp1252") as out:
        w = csv.writer(out, quoting=csv.QUOTE_ALL, lineterminator="\r\n")
        w.writerow(COLUMNS)
        for row in csv.reader(inp):
            if row[20] == "T":
                continue
            w.writerow(row[:len(COLUMNS)])
            live += 1
    return live


def connect(work):
    pipe = "qpbench%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(work, "profile")),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(240):
        try:
            ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return office, ctx
        except NoConnectException:
            time.sleep(0.5)
    office.kill()
    sys.exit("letters_office_peer.py: soffice did not answer")


def register_source(ctx, folder):
    smgr = ctx.ServiceManager
    context = smgr.createInstanceWithContext("com.sun.star.sdb.DatabaseContext", ctx)
    if context.hasByName(SOURCE):
        context.revokeObject(SOURCE)
    source = context.createInstance()
    source.URL = "sdbc:flat:" + uno.systemPathToFileUrl(folder)
    source.Info = (prop("Extension", "csv"), prop("HeaderLine", True),
                   prop("FieldDelimiter", ","), prop("StringDelimiter", '"'),
                   prop("CharSet", "windows-1252"))
    odb = os.path.join(os.path.dirname(folder), "source.odb")
    source.DatabaseDocument.storeAsURL(uno.systemPathToFileUrl(odb), ())
    context.registerObject(SOURCE, source)


def make_letter(ctx, path):
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                       (prop("Hidden", True),))
    style = doc.StyleFamilies.getByName("PageStyles").getByName("Standard")
    style.Width, style.Height = 21590, 27940  # Letter, in hundredths of a millimetre
    style.LeftMargin = style.RightMargin = style.TopMargin = style.BottomMargin = 2540
    text = doc.Text
    cursor = text.createTextCursor()

    def font(family, size, bold):
        cursor.CharFontName = family
        cursor.CharHeight = size
        cursor.CharWeight = 150.0 if bold else 100.0

    def put(words, face=BODY):
        font(*face)
        text.insertString(cursor, words, False)

    def field(column, face):
        font(*face)
        master = doc.createInstance("com.sun.star.text.FieldMaster.Database")
        master.DataBaseName = SOURCE
        master.DataTableName = "addr"
        master.DataCommandType = 0
        master.DataColumnName = column
        f = doc.createInstance("com.sun.star.text.TextField.Database")
        f.attachTextFieldMaster(master)
        text.insertTextContent(cursor, f, False)

    def paragraph():
        text.insertControlCharacter(cursor, 0, False)  # PARAGRAPH_BREAK

    def line():
        text.insertControlCharacter(cursor, 1, False)  # LINE_BREAK

    put(datetime.date.today().strftime("%b %-d, %Y"))
    paragraph()
    paragraph()
    sans = ("Liberation Sans", 10.0, False)
    for group in (["PREFIX", "FNAME", "LNAME"], ["STREET"], ["CITY", "STATE", "ZIP"]):
        for i, column in enumerate(group):
            if i:
                put(" ", sans)
            field(column, sans)
        line()
    paragraph()
    put("Dear ")
    field("FNAME", ("Liberation Serif", 11.0, True))
    put(",")
    mono = ("Liberation Mono", 10.0, False)
    for _ in range(14):
        paragraph()
        put("Thank you for your continued support of our work in ")
        field("CITY", ("Liberation Sans", 11.0, True))
        put(PARAGRAPH)
        field("CITY", mono)
        put(" ", mono)
        field("STATE", mono)
        put(" ", mono)
        field("ZIP", mono)
        put(CLOSING)
    paragraph()
    put("Yours sincerely,")
    doc.storeAsURL(uno.systemPathToFileUrl(path), ())
    doc.close(True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: letters_office_peer.py ADDR.csv WORKDIR")
    source, work = sys.argv[1], os.path.abspath(sys.argv[2])
    folder = os.path.join(work, "data")
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    live = write_live(source, folder)
    office, ctx = connect(work)
    try:
        register_source(ctx, folder)
        letter = os.path.join(work, "letter.odt")
        make_letter(ctx, letter)
        merge = ctx.ServiceManager.createInstanceWithContext("com.sun.star.text.MailMerge", ctx)
        merge.DataSourceName = SOURCE
        merge.CommandType = 0
        merge.Command = "addr"
        merge.DocumentURL = uno.systemPathToFileUrl(letter)
        merge.OutputType = 2  # a file
        merge.OutputURL = uno.systemPathToFileUrl(out)
        merge.SaveAsSingleFile = True
        merge.SaveFilter = "writer_pdf_Export"
        merge.FileNamePrefix = "merged"
        start = time.monotonic()
        merge.execute(())
        seconds = time.monotonic() - start
        print("merge_seconds %.2f letters %d" % (seconds, live))
    finally:
        try:
            ctx.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", ctx).terminate()
        except Exception:
            pass
        office.wait(timeout=60)


if __name__ == "__main__":
    main()
