// "ASCII File Import" and its "Match Fields" window driven as a user drives
// them: choosing files (refused, cancelled, a header line offered), the
// sample and pairing grids with the field menu, Clear Current and Clear
// All, Cancel of the match window, the import with its message and
// rebuild, Cancel during the run, and Help.
#include "utilities/ascii_import_dialog.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "platform/recording_help.h"
#include "support/double_click.h"
#include "utilities/ascii_match_dialog.h"
#include "utilities/case_fixture.h"

namespace utilities {
namespace {

class AsciiImportDialogTest : public CaseFileTest {
 protected:
  // The default name matters: the match grid's header names the file as "in in.csv". QFile closes
  // when it goes out of scope, so the bytes are on disk before the path is used.
  QString writeFile(const QByteArray& bytes, const char* name = "in.csv") {
    const QString path = QString::fromStdString(dir.file(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  static bool enabled(QWidget& d, const char* name) {
    return d.findChild<QPushButton*>(name)->isEnabled();
  }
  // Chooses a menu entry as the mouse does.
  static void chooseFromMenu(QMenu* menu, const QString& entry) {
    // The menu must already be open, from SelectFieldButton or a double click. Clicking the centre
    // of the entry lets the menu trigger the action itself. FAIL and ASSERT end only this helper,
    // not the calling test.
    ASSERT_TRUE(menu->isVisible());
    for (QAction* a : menu->actions())
      if (a->text() == entry) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
      }
    FAIL() << "no entry " << entry.toStdString();
  }
  static QTableWidget* grid(QWidget& d, const char* name) {
    return d.findChild<QTableWidget*>(name);
  }
  // The label row of the match grid.
  static int rowOf(QTableWidget* g, const QString& label) {
    // Matches on column 0 only and returns -1 for an unknown label.
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->item(r, 0)->text() == label) return r;
    return -1;
  }
  // Each help request is recorded as a string such as "context 1023", so tests can tell which
  // window asked.
  platform::RecordingHelp help;
};

TEST_F(AsciiImportDialogTest, ChoosingFilesEnablesMatchOnlyForAUsableSample) {
  TAsciiImport d(engine, ui, &help);
  show(d);
  EXPECT_EQ(d.windowTitle(), "ASCII File Import");
  EXPECT_EQ(d.findChild<QLabel*>("FileNameLabel")->text(), "(none)");
  EXPECT_FALSE(enabled(d, "MatchButton"));
  EXPECT_FALSE(enabled(d, "ImportButton"));
  expectEveryControlDescribed(d, Described::NamedWidgets);
  click(d, "HelpButton");
  // The import window asks for help context 1023; the match window asks for 1024.
  EXPECT_EQ(help.calls, QStringList{"context 1023"});

  // A one-line file is refused with a message, but its path still shows and Match stays off.
  const QString one = writeFile("only,one line\n", "one.csv");
  ui.fileNames = {one};
  click(d, "SelectButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to import from this file"});
  EXPECT_EQ(d.findChild<QLabel*>("FileNameLabel")->text(), one);
  EXPECT_FALSE(enabled(d, "MatchButton"));

  const QString two = writeFile("a,b\nc,d\n", "two.csv");
  ui.fileNames = {two};
  click(d, "SelectButton");
  // Two lines are enough for a sample, but Import waits until fields are paired.
  EXPECT_TRUE(enabled(d, "MatchButton"));
  EXPECT_FALSE(enabled(d, "ImportButton"));
  click(d, "SelectButton");  // cancelled: the file stays
  EXPECT_EQ(d.findChild<QLabel*>("FileNameLabel")->text(), two);
  EXPECT_TRUE(enabled(d, "MatchButton"));

  click(d, "CancelButton");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // Nothing was imported: the record count is still the fixture's four.
  EXPECT_EQ(cursor.recordCount(), 4u);
}

TEST_F(AsciiImportDialogTest, PairsThroughTheMenuAndImports) {
  TAsciiImport d(engine, ui, &help);
  show(d);
  // The quoted "Oslo, N" keeps its comma, so each line has three fields.
  ui.fileNames = {writeFile("Smith,\"Oslo, N\",Ann\nJones,Rome,Bo\n")};
  click(d, "SelectButton");

  bool shown = false;
  d.onMatchShown = [&](QDialog& m) {
    // Deferred by singleShot(0) so that it runs inside the match window's own modal loop. OkButton
    // or CancelButton ends that loop, and only then does click(d, "MatchButton") return.
    QTimer::singleShot(0, &m, [&] {
      shown = true;
      show(m);
      EXPECT_EQ(m.windowTitle(), "ASCII File Import Match Fields");
      expectEveryControlDescribed(m, Described::NamedWidgets);
      click(m, "HelpButton");
      QTableWidget* sample = grid(m, "SampleGrid");
      EXPECT_EQ(sample->columnCount(), 3);
      EXPECT_EQ(sample->horizontalHeaderItem(1)->text(), "Field 2");
      EXPECT_EQ(sample->rowCount(), 2);
      EXPECT_EQ(sample->item(0, 1)->text(), "Oslo, N");
      QTableWidget* match = grid(m, "MatchGrid");
      EXPECT_EQ(match->horizontalHeaderItem(0)->text(), "Quillpost Field");
      EXPECT_EQ(match->horizontalHeaderItem(1)->text(), "Import from Field (in in.csv)");
      EXPECT_EQ(match->currentRow(), 0);
      EXPECT_EQ(match->item(0, 0)->text(), "Last Name");
      // Opened at its left edge, both columns whole.
      EXPECT_EQ(match->horizontalScrollBar()->value(), 0);
      EXPECT_EQ(match->visualItemRect(match->item(0, 0)).left(), 0);
      // The pairing column's right edge fits within the viewport, so nothing is cut off without
      // scrolling.
      EXPECT_LE(match->visualItemRect(match->item(0, 1)).right(), match->viewport()->width());
      auto* dialog = static_cast<TAsciiMatch*>(&m);
      // Last Name <- Field 1 through the button and its menu.
      click(m, "SelectFieldButton");
      chooseFromMenu(dialog->fieldMenu(), "Field 1");
      EXPECT_EQ(dialog->rowMatch(0), "Field 1");
      // City <- Field 1 by a double click: it leaves Last Name.
      const int city = rowOf(match, "City");
      // City may lie below the visible rows, and an off-screen item's rect would fall outside the
      // viewport where the click lands.
      match->scrollToItem(match->item(city, 1));
      testsupport::doubleClick(match->viewport(),
                               match->visualItemRect(match->item(city, 1)).center());
      EXPECT_EQ(match->currentRow(), city);
      // City had no pair yet, so the menu opens with "(none)" ticked.
      EXPECT_TRUE(dialog->fieldMenu()->actions()[0]->isChecked());  // "(none)"
      chooseFromMenu(dialog->fieldMenu(), "Field 1");
      // A field pairs with one row at a time: giving Field 1 to City takes it away from Last Name.
      EXPECT_EQ(dialog->rowMatch(0), "");
      EXPECT_EQ(dialog->rowMatch(city), "Field 1");
      // Clear Current, then City <- Field 2, Last Name <- Field 1, First <- 3.
      click(m, "ClearCurrentButton");
      EXPECT_EQ(dialog->rowMatch(city), "");
      click(m, "SelectFieldButton");
      chooseFromMenu(dialog->fieldMenu(), "Field 2");
      // Makes Last Name the current row, so the next choice pairs that row.
      match->setCurrentCell(0, 1);
      click(m, "SelectFieldButton");
      chooseFromMenu(dialog->fieldMenu(), "Field 1");
      match->setCurrentCell(rowOf(match, "First Name"), 1);
      click(m, "SelectFieldButton");
      chooseFromMenu(dialog->fieldMenu(), "Field 3");
      click(m, "SelectFieldButton");
      // Choosing "(none)" undoes First Name <- Field 3, so Field 3 ends up unpaired.
      chooseFromMenu(dialog->fieldMenu(), "(none)");
      EXPECT_EQ(dialog->rowMatch(rowOf(match, "First Name")), "");
      click(m, "OkButton");
    });
  };
  click(d, "MatchButton");
  ASSERT_TRUE(shown);
  // One entry per file field, in field order: Field 1 -> Last Name, Field 2 -> City, Field 3 ->
  // nothing.
  EXPECT_EQ(d.import().pairs(), (QStringList{"Last Name", "City", ""}));
  EXPECT_TRUE(enabled(d, "ImportButton"));

  // A second Match Fields shows the pairs; Cancel there keeps them, and
  // Clear All then Cancel changes nothing either.
  d.onMatchShown = [&](QDialog& m) {
    QTimer::singleShot(0, &m, [&] {
      auto* dialog = static_cast<TAsciiMatch*>(&m);
      EXPECT_EQ(dialog->rowMatch(0), "Field 1");
      click(m, "ClearAllButton");
      EXPECT_EQ(dialog->rowMatch(0), "");
      click(m, "CancelButton");
    });
  };
  click(d, "MatchButton");
  // Cancel discards everything done in that window, Clear All included.
  EXPECT_EQ(d.import().pairs(), (QStringList{"Last Name", "City", ""}));

  click(d, "ImportButton");
  EXPECT_EQ(ui.lastText(), "Import complete. Imported 2 records.");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  // Only the first match window's Help was pressed; the import window's Help was not pressed in
  // this test.
  EXPECT_EQ(help.calls, (QStringList{"context 1024"}));
  // Imported records follow the four already there, so record 5 is the file's first line. The
  // quotes around "Oslo, N" are gone, and FNAME is empty because Field 3 was left unpaired.
  cursor.goTo(5);
  EXPECT_EQ(cursor.text("LNAME"), "Smith");
  EXPECT_EQ(cursor.text("CITY"), "Oslo, N");
  EXPECT_EQ(cursor.text("FNAME"), "");
  EXPECT_TRUE(data::checkValidIndex(engine));
}

TEST_F(AsciiImportDialogTest, AHeaderLineIsOfferedAndNoKeepsItAsARecord) {
  const QString path = writeFile("Last Name,City\nSmith,Oslo\n");
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    // A fresh address file on each pass, so record 5 is again the first imported one.
    makeFile("ADD0001.DBF");
    ui.clear();
    TAsciiImport d(engine, ui, &help);
    show(d);
    ui.fileNames = {path};
    // The answer goes to the header-line offer that follows the file dialog.
    ui.answers = {yes};
    click(d, "SelectButton");
    ASSERT_EQ(ui.shown.size(), 2);  // the file dialog, then the offer
    EXPECT_EQ(ui.shown[1].kind, "yesno");
    EXPECT_EQ(ui.shown[1].caption, "ASCII File Import");
    // Accepting the header pairs fields by their names, which turns Import on without the match
    // window. Declining leaves nothing paired and Import off.
    EXPECT_EQ(enabled(d, "ImportButton"), yes);
    if (!yes) continue;
    click(d, "ImportButton");
    // The header line is not imported, so one record goes in.
    EXPECT_EQ(ui.lastText(), "Import complete. Imported 1 records.");
    cursor.goTo(5);
    EXPECT_EQ(cursor.text("CITY"), "Oslo");
  }
}

// Files that used to go wrong, imported through the window with their
// first line of field names accepted: the closing message tells what did
// not go in as it was.
TEST_F(AsciiImportDialogTest, TheClosingMessageTellsWhatDidNotGoInAsItWas) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* field;
    QStringList values;
    QString message;
  };
  // Each case lists the field read back and its value in every imported record, in file order. The
  // dates case uses 20010229, which is not a date because 2001 has no 29 February, so that value
  // is left empty.
  const Case cases[] = {
      {"stray quotes at the start, in the middle and at the end",
       "Last Name,City\n\"Ann,Oslo\nBo,Rome\nCy,\"Paris\nDi,\"Bern",
       "CITY",
       {"", "Rome", "Paris", "Bern"},
       "Import complete. Imported 4 records.\n"
       "3 lines had a quote that was not closed; each was read as a line of its own."},
      {"a character beyond the basic plane",
       "Last Name,City\nA,emoji \xf0\x9f\x98\x80 here\nB,plain\nC,\xc5\x81\xc3\xb3\x64\xc5\xba\n",
       "CITY",
       {"emoji ? here", "plain",
        "?\xc3\xb3"
        "d?"},
       "Import complete. Imported 3 records.\n"
       "2 values held characters this address file cannot store; each such character was "
       "replaced by \"?\"."},
      {"a byte Windows-1252 leaves undefined",
       "Last Name,City\nA,a\x9d"
       "b\nB,caf\xe9\n",
       "CITY",
       {"a?b", "caf\xc3\xa9"},
       "Import complete. Imported 2 records.\n"
       "1 values held characters this address file cannot store; each such character was "
       "replaced by \"?\"."},
      {"dates that are none",
       "Last Name,Actual Date\nA,20010229\nB,20240131\n",
       "DATE",
       {"", "20240131"},
       "Import complete. Imported 2 records.\n"
       "1 values were not valid dates and were left empty."},
      {"a memo over two lines",
       "Last Name,MEMO\r\nA,\"one\r\ntwo\"\r\nB,x\r\n",
       "MEMO",
       {"one\r\ntwo", "x"},
       "Import complete. Imported 2 records."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeFile("ADD0001.DBF");
    ui.clear();
    TAsciiImport d(engine, ui, &help);
    show(d);
    ui.fileNames = {writeFile(c.bytes)};
    // Yes accepts the first line as field names, which pairs the columns by name.
    ui.answers = {true};
    click(d, "SelectButton");
    ASSERT_TRUE(enabled(d, "ImportButton"));
    click(d, "ImportButton");
    EXPECT_EQ(ui.lastText(), c.message);
    QStringList values;
    // Records from 5 up to the last are exactly those this pass imported.
    for (uint32_t r = 5; r <= cursor.recordCount(); ++r) {
      cursor.goTo(r);
      // The memo text is read through memo(), which keeps its line break.
      values << (QByteArray(c.field) == "MEMO" ? cursor.memo(c.field) : cursor.text(c.field));
    }
    EXPECT_EQ(values, c.values);
    EXPECT_TRUE(data::checkValidIndex(engine));
  }
}

TEST_F(AsciiImportDialogTest, AProgramChosenAsTheFileIsRefused) {
  TAsciiImport d(engine, ui, &help);
  show(d);
  // The length is given because the literal holds NUL bytes, which would otherwise end it early;
  // the same applies to the five-byte pieces below.
  QByteArray program("MZ\x90\0\x03\0\0\0\x04\0\0\0\xff\xff\0\0\n", 17);
  for (int i = 0; i < 30; ++i) program += QByteArray("\x0b\x01\n\0\x1f", 5);
  ui.fileNames = {writeFile(program, "setup.exe")};
  click(d, "SelectButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"This does not look like a text file"});
  EXPECT_FALSE(enabled(d, "MatchButton"));
  EXPECT_FALSE(enabled(d, "ImportButton"));
  // The file is refused before any sample is taken, so no record is added.
  EXPECT_EQ(cursor.recordCount(), 4u);
}

TEST_F(AsciiImportDialogTest, CancelDuringTheImportStopsAndStillRebuilds) {
  QByteArray file;
  // 3000 lines, so the run lasts long enough to be interrupted. With Field 1 paired, each line
  // becomes one record.
  for (int i = 0; i < 3000; ++i) file += "N" + QByteArray::number(i) + ",x\n";
  TAsciiImport d(engine, ui, &help);
  show(d);
  ui.fileNames = {writeFile(file)};
  click(d, "SelectButton");
  d.onMatchShown = [&](QDialog& m) {
    QTimer::singleShot(0, &m, [&] {
      click(m, "SelectFieldButton");
      chooseFromMenu(static_cast<TAsciiMatch*>(&m)->fieldMenu(), "Field 1");
      click(m, "OkButton");
    });
  };
  click(d, "MatchButton");
  // Cancel is pressed as soon as the run lets the window answer.
  bool pressed = false;
  // A zero-interval timer fires whenever the event loop runs, which during the import happens only
  // when the run lets the window answer.
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &d, [&] {
    // Waits until the run has started and presses Cancel only once.
    if (!d.importing() || pressed) return;
    pressed = true;
    // While the run goes on, the Import button gives way to the gauge.
    EXPECT_FALSE(d.findChild<QPushButton*>("ImportButton")->isVisible());
    EXPECT_TRUE(d.findChild<QProgressBar*>("Gauge1")->isVisible());
    click(d, "CancelButton");
  });
  timer.start(0);
  // Returns only after the run has stopped.
  click(d, "ImportButton");
  ASSERT_TRUE(pressed);
  EXPECT_EQ(d.outcome().end, AsciiImport::End::kCancelled);
  const int n = d.outcome().imported;
  EXPECT_LT(n, 3000);
  EXPECT_EQ(ui.lastText(), "Import cancelled after importing " + QString::number(n) + " records.");
  // Records imported before Cancel stay: exactly n were added on top of the four.
  EXPECT_EQ(cursor.recordCount(), 4u + uint32_t(n));
  // The index is rebuilt even when the run is cancelled.
  EXPECT_TRUE(data::checkValidIndex(engine));
}

}  // namespace
}  // namespace utilities
