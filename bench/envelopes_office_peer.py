#!/usr/bin/python3
# LibreOffice's mail merge of the envelope benchmark's envelopes, the peer of
# envelopes_bench.sh:
#
#   /usr/bin/python3 bench/envelopes_office_peer.py ADDR.csv WORKDIR
#
# The live records of the generator's CSV go to a flat-file data source as
# for the letters' peer (letters_office_peer.py, whose data source and
# office start-up this uses). A Writer document is made on a #10 envelope
# page (9.5 x 4.125 inches, lying down) whose margins leave just the USPS
# address area (half an inch left and right, 1.375 inches at the top, 0.625
# at the bottom), holding the address block in 12-point Liberation Sans as
# database fields: the name with its prefix, the title, the organization,
# the two street lines and the city line. Writer has no POSTNET barcode, so
# the peer prints the block alone. The office's MailMerge service merges it
# with every record into one PDF file (WORKDIR/out/merged*.pdf). Prints one
# line: "merge_seconds N envelopes E".
#
# Needs what letters_office_peer.py needs (Debian's libreoffice-writer,
# libreoffice-base and python3-uno) and runs with the system's
# /usr/bin/python3.
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import letters_office_peer as office  # noqa: E402
import uno  # noqa: E402

SANS = ("Liberation Sans", 12.0, False)
LINES = [["PREFIX", "FNAME", "MIDDLE", "LNAME"], ["TITLE"], ["ORG"], ["STREET"], ["STREET2"],
         ["CITY", "STATE", "ZIP"]]


def make_envelope(ctx, path):
    desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0,
                                       (office.prop("Hidden", True),))
    style = doc.StyleFamilies.getByName("PageStyles").getByName("Standard")
    # Hundredths of a millimetre.
    style.IsLandscape = True
    style.Width, style.Height = 24130, 10478
    style.LeftMargin = style.RightMargin = 1270
    style.TopMargin, style.BottomMargin = 3493, 1588
    text = doc.Text
    cursor = text.createTextCursor()
    cursor.CharFontName, cursor.CharHeight = SANS[0], SANS[1]

    def field(column):
        master = doc.createInstance("com.sun.star.text.FieldMaster.Database")
        master.DataBaseName = office.SOURCE
        master.DataTableName = "addr"
        master.DataCommandType = 0
        master.DataColumnName = column
        f = doc.createInstance("com.sun.star.text.TextField.Database")
        f.attachTextFieldMaster(master)
        text.insertTextContent(cursor, f, False)

    for n, group in enumerate(LINES):
        if n:
            text.insertControlCharacter(cursor, 1, False)  # LINE_BREAK
        for i, column in enumerate(group):
            if i:
                text.insertString(cursor, " ", False)
            field(column)
    doc.storeAsURL(uno.systemPathToFileUrl(path), ())
    doc.close(True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: envelopes_office_peer.py ADDR.csv WORKDIR")
    source, work = sys.argv[1], os.path.abspath(sys.argv[2])
    folder = os.path.join(work, "data")
    out = os.path.join(work, "out")
    os.makedirs(out, exist_ok=True)
    live = office.write_live(source, folder)
    soffice, ctx = office.connect(work)
    try:
        office.register_source(ctx, folder)
        envelope = os.path.join(work, "envelope.odt")
        make_envelope(ctx, envelope)
        merge = ctx.ServiceManager.createInstanceWithContext("com.sun.star.text.MailMerge", ctx)
        merge.DataSourceName = office.SOURCE
        merge.CommandType = 0
        merge.Command = "addr"
        merge.DocumentURL = uno.systemPathToFileUrl(envelope)
        merge.OutputType = 2  # a file
        merge.OutputURL = uno.systemPathToFileUrl(out)
        merge.SaveAsSingleFile = True
        merge.SaveFilter = "writer_pdf_Export"
        merge.FileNamePrefix = "merged"
        start = time.monotonic()
        merge.execute(())
        seconds = time.monotonic() - start
        print("merge_seconds %.2f envelopes %d" % (seconds, live))
    finally:
        try:
            ctx.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", ctx).terminate()
        except Exception:
            pass
        soffice.wait(timeout=60)


if __name__ == "__main__":
    main()
