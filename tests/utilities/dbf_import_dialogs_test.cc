// The DBF imports' windows driven as a user drives them: choosing files and
// the refusals, the pairing window with its menu and buttons, the import with
// its closing message, Cancel during the import and during the rebuild, and
// the older versions' window.
#include "utilities/dbf_import_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "platform/recording_help.h"
#include "utilities/source_table_fixture.h"

namespace utilities {
namespace {

// Adds lookups by object name over SourceTableTest, whose writeSource, sourcePath, makeOlder and
// new-record helpers the tests use. label and enabled use findChild's result directly, so the
// control must exist under that name.
class DbfImportDialogsTest : public SourceTableTest {
 protected:
  static QString label(QWidget& d, const char* name) { return d.findChild<QLabel*>(name)->text(); }
  static bool enabled(QWidget& d, const char* name) {
    return d.findChild<QPushButton*>(name)->isEnabled();
  }
  // Chooses the source field in the menu the Select Field button opens.
  static void chooseInMenu(const QString& text) {
    // The timer has to be queued before the Select Field click. That click opens the menu in its
    // own event loop and returns only when the menu closes. The timer fires inside that loop,
    // marks the action whose text matches, and presses Return to choose it.
    QTimer::singleShot(0, [text] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions())
        if (a->text() == text) menu->setActiveAction(a);
      QTest::keyClick(menu, Qt::Key_Return);
    });
  }
  // An empty cell gives an empty string rather than being skipped, so list positions stay the
  // grid's row numbers, as in [10] for Zip/Postal Code.
  static QStringList matchColumn(QTableWidget* grid, int column) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
      out << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
    return out;
  }
  platform::RecordingHelp help;
};

// Each refused file leaves the name as (none), with Match and Import both disabled. The address
// file still has its four records at the end, so nothing was imported from any of them.
TEST_F(DbfImportDialogsTest, RefusesTheAddressFileUnreadableAndEmptyFiles) {
  writeSource("empty.dbf", {{"LNAME", 'C', 10}}, {});
  xbase::testing::writeFile(dir.file("junk.dbf"), "not a table at all");
  TDBFImport d(engine, ui, &help);
  show(d);
  EXPECT_EQ(d.windowTitle(), "DBF File Import");
  EXPECT_EQ(label(d, "FileNameLabel"), "(none)");
  EXPECT_FALSE(enabled(d, "MatchButton"));
  EXPECT_FALSE(enabled(d, "ImportButton"));
  click(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1021"});
  expectEveryControlDescribed(d, Described::NamedWidgets);

  // No file name is queued in ui.fileNames yet, so the file dialog comes back with nothing.
  click(d, "SelectButton");  // cancelled: nothing chosen
  EXPECT_EQ(label(d, "FileNameLabel"), "(none)");
  const QString junk = sourcePath("junk.dbf"), empty = sourcePath("empty.dbf");
  struct Case {
    QString path, message;
  };
  // There are three kinds of refusal: the open address file itself, bytes that are no table, and a
  // table that has fields but no records.
  const Case cases[] = {{cursor.path(), "Cannot import a file to itself"},
                        {junk, "Unable to open the file " + junk},
                        {empty, "There are no records in " + empty}};
  for (const Case& c : cases) {
    ui.shown.clear();
    ui.fileNames = {c.path};
    click(d, "SelectButton");
    EXPECT_EQ(ui.infoTexts(), QStringList{c.message});
    EXPECT_EQ(label(d, "FileNameLabel"), "(none)");
    EXPECT_FALSE(enabled(d, "MatchButton"));
    EXPECT_FALSE(enabled(d, "ImportButton"));
  }
  click(d, "CancelButton");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(cursor.recordCount(), 4u);
}

// Selecting a readable source enables Match but not Import. Import is enabled only once the Match
// window has been closed with OK.
TEST_F(DbfImportDialogsTest, PairsFieldsInTheMatchWindowAndImports) {
  writeSource(
      "people.dbf",
      {{"LNAME", 'C', 20},
       {"SURNAME", 'C', 20},
       {"ZIPCODE", 'C', 10},
       {"NOTE", 'M', 10},
       {"BORN", 'D', 8}},
      {{"x", "Meier", "8001", "likes tea", "19700101"}, {"y", "Côté", "H2X 1Y4", "", "19851224"}});
  TDBFImport d(engine, ui, &help);
  show(d);
  ui.fileNames = {sourcePath("people.dbf")};
  click(d, "SelectButton");
  EXPECT_EQ(label(d, "FileNameLabel"), sourcePath("people.dbf"));
  EXPECT_TRUE(enabled(d, "MatchButton"));
  EXPECT_FALSE(enabled(d, "ImportButton"));

  bool seen = false;
  // Fires inside the Match window's modal loop, which the MatchButton click below opens and which
  // holds that click until OK.
  QTimer::singleShot(0, [&] {
    auto* m = qobject_cast<TDBFMatch*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    seen = true;
    EXPECT_EQ(m->windowTitle(), "DBF File Import Match Fields");
    QTableWidget* grid = m->grid();
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Import from Field (in people.dbf)");
    EXPECT_EQ(matchColumn(grid, 0).first(), "Last Name");
    // Paired by name: LNAME, and the memo; ZIPCODE and BORN wait.
    EXPECT_EQ(matchColumn(grid, 1).filter(QRegularExpression(".")), (QStringList{"LNAME", "NOTE"}));
    // Clear All drops the pairs made by name, so every pair below is made by hand, one selected
    // cell and menu choice at a time.
    click(*m, "ClearAllButton");
    EXPECT_EQ(matchColumn(grid, 1).join(""), "");
    grid->setCurrentCell(0, 1);  // Last Name
    chooseInMenu("SURNAME");
    click(*m, "SelectFieldButton");
    grid->setCurrentCell(10, 1);  // Zip/Postal Code
    chooseInMenu("ZIPCODE");
    click(*m, "SelectFieldButton");
    grid->setCurrentCell(20, 1);  // Actual Date takes dates only
    chooseInMenu("BORN");
    click(*m, "SelectFieldButton");
    grid->setCurrentCell(1, 1);
    chooseInMenu("SURNAME");  // moves from Last Name to First Name ...
    click(*m, "SelectFieldButton");
    click(*m, "ClearCurrentButton");  // ... and leaves it
    // SURNAME left row 0 when it was chosen for row 1, and row 1 was then cleared, so it is chosen
    // again here. The checks show it then sits in row 0 only.
    grid->setCurrentCell(0, 1);
    chooseInMenu("SURNAME");
    click(*m, "SelectFieldButton");
    EXPECT_EQ(matchColumn(grid, 1)[0], "SURNAME");
    EXPECT_EQ(matchColumn(grid, 1)[1], "");
    EXPECT_EQ(matchColumn(grid, 1)[10], "ZIPCODE");
    EXPECT_EQ(matchColumn(grid, 1)[20], "BORN");
    // Its call, context 1022, is checked after the window closes. It is the only recorded call,
    // since the main window's Help is not clicked in this test.
    click(*m, "HelpButton");
    expectEveryControlDescribed(*m, Described::NamedWidgets);
    click(*m, "OkButton");
  });
  click(d, "MatchButton");
  ASSERT_TRUE(seen);
  EXPECT_EQ(help.calls, QStringList{"context 1022"});
  EXPECT_TRUE(enabled(d, "ImportButton"));

  ui.shown.clear();
  click(d, "ImportButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Import complete. Imported 2 records."});
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  // The source's own LNAME values, x and y, are not taken, because Clear All undid that pairing
  // and Last Name was paired with SURNAME instead.
  EXPECT_EQ(newValues("LNAME"), (QStringList{"Meier", "Côté"}));
  EXPECT_EQ(newValues("ZIP"), (QStringList{"8001", "H2X 1Y4"}));
  EXPECT_EQ(newValues("DATE"), (QStringList{"19700101", "19851224"}));
  // NOTE's "likes tea" does not arrive, since Clear All dropped the memo's pairing and it was
  // never made again.
  EXPECT_EQ(newMemos(), (QStringList{"", ""}));
  EXPECT_GT(engine.tagArea("LNAME"), 0);
}

// OK in the Match window keeps the pairs made by name, here LNAME to LNAME. The outer timer runs
// during the import, and reject() there stops it while the window stays open. The inner timer is
// expected to run during the rebuild, where reject() changes nothing and Cancel is hidden.
TEST_F(DbfImportDialogsTest, CancelStopsTheImportButNotTheRebuild) {
  QList<QStringList> records;
  for (int i = 0; i < 50; ++i) records << QStringList{QString("N%1").arg(i)};
  writeSource("many.dbf", {{"LNAME", 'C', 10}}, records);
  TDBFImport d(engine, ui, &help);
  show(d);
  ui.fileNames = {sourcePath("many.dbf")};
  click(d, "SelectButton");
  QTimer::singleShot(0, [] {
    auto* m = qobject_cast<TDBFMatch*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    click(*m, "OkButton");
  });
  click(d, "MatchButton");
  ASSERT_TRUE(enabled(d, "ImportButton"));
  bool gaugeShown = false, selectShown = true, rebuildSeen = false, cancelDuringRebuild = true;
  QTimer::singleShot(0, &d, [&] {
    EXPECT_TRUE(d.importing());
    gaugeShown = d.findChild<QWidget*>("Gauge")->isVisible();
    selectShown = d.findChild<QWidget*>("SelectButton")->isVisible();
    EXPECT_EQ(label(d, "StatusLabel"), "Importing records");
    d.reject();
    EXPECT_TRUE(d.isVisible());
    // Queued from inside the import; the test expects it to fire once the rebuild has begun, which
    // rebuildSeen checks.
    QTimer::singleShot(0, &d, [&] {
      rebuildSeen = d.rebuilding();
      cancelDuringRebuild = d.findChild<QWidget*>("CancelButton")->isVisible();
      EXPECT_EQ(label(d, "StatusLabel"), "Rebuilding Indexes ");
      d.reject();  // ignored
      EXPECT_TRUE(d.isVisible());
    });
  });
  click(d, "ImportButton");
  EXPECT_TRUE(gaugeShown);
  EXPECT_FALSE(selectShown);
  EXPECT_TRUE(rebuildSeen);
  EXPECT_FALSE(cancelDuringRebuild);
  // The count is 1: N0 was already written when the cancel came, and no record after it was
  // imported.
  EXPECT_EQ(ui.infoTexts(), QStringList{"Import cancelled after importing 1 records."});
  EXPECT_EQ(newValues("LNAME"), QStringList{"N0"});
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The NOTISDEL tag is there, so the rebuild went on to its end despite both cancels.
  EXPECT_GT(engine.tagArea("NOTISDEL"), 0);
}

// LNAME in the source is 60 wide, while the address file's LNAME takes 30, so the 45 Ws come in
// cut to 30 and count as one cut value. DATE is a character field here. 20010229 is no date, since
// 2001 is not a leap year, so it is counted. The empty value stays empty and is not counted.
TEST_F(DbfImportDialogsTest, TheClosingMessageCountsCutValuesAndDatesThatAreNone) {
  writeSource("wide.dbf", {{"LNAME", 'C', 60}, {"DATE", 'C', 10}},
              {{QString(45, 'W'), "20010229"}, {"Short", "20240131"}, {"Bo", ""}});
  TDBFImport d(engine, ui, &help);
  show(d);
  ui.fileNames = {sourcePath("wide.dbf")};
  click(d, "SelectButton");
  QTimer::singleShot(0, [] {
    auto* m = qobject_cast<TDBFMatch*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    click(*m, "OkButton");
  });
  click(d, "MatchButton");
  ASSERT_TRUE(enabled(d, "ImportButton"));
  click(d, "ImportButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Import complete. Imported 3 records.\n"
                                        "1 values were longer than their field and were cut.\n"
                                        "1 values were not valid dates and were left empty."});
  EXPECT_EQ(newValues("LNAME"), (QStringList{QString(30, 'W'), "Short", "Bo"}));
  EXPECT_EQ(newValues("DATE"), (QStringList{"", "20240131", ""}));
}

// The closing message stands over the window as the import left it: the
// rebuild is told of once it runs, after the message.
TEST_F(DbfImportDialogsTest, TheClosingMessageComesBeforeTheRebuildIsAnnounced) {
  writeSource("few.dbf", {{"LNAME", 'C', 10}}, {{"Ames"}, {"Bell"}});
  TDBFImport d(engine, ui, &help);
  show(d);
  ui.fileNames = {sourcePath("few.dbf")};
  click(d, "SelectButton");
  QTimer::singleShot(0, [] {
    auto* m = qobject_cast<TDBFMatch*>(QApplication::activeModalWidget());
    ASSERT_NE(m, nullptr);
    click(*m, "OkButton");
  });
  click(d, "MatchButton");
  // onInfo records the status label at the moment the closing message is shown. It must have been
  // called, and the label must not yet read "Rebuilding Indexes ". It is cleared after the click
  // so no later message calls it.
  QString statusUnderMessage = "(not shown)";
  ui.onInfo = [&](const QString&) { statusUnderMessage = label(d, "StatusLabel"); };
  click(d, "ImportButton");
  ui.onInfo = nullptr;
  EXPECT_EQ(ui.infoTexts(), QStringList{"Import complete. Imported 2 records."});
  EXPECT_NE(statusUnderMessage, "Rebuilding Indexes ");
  EXPECT_NE(statusUnderMessage, "(not shown)");
  EXPECT_EQ(newValues("LNAME"), (QStringList{"Ames", "Bell"}));
}

// Both versions' windows are checked in a loop, and Help gives context 1092 for each. Afterwards
// only the 2.x window imports.
TEST_F(DbfImportDialogsTest, OlderVersionWindowChecksTheVersionAndImports) {
  makeOlder1x("one.dbf", {{"Old", "One", "", "", "", ""}});
  makeOlder2x("two.dbf", {{"Kept", "F", "", "", ""}, {"Gone", "T", "", "", "memo"}});
  for (OlderVersion v : {OlderVersion::k1x, OlderVersion::k2x}) {
    TImportOlder d(v, engine, ui, &help);
    show(d);
    EXPECT_EQ(d.windowTitle(),
              v == OlderVersion::k1x ? "Import Quillpost 1.x DBF" : "Import Quillpost 2.x DBF");
    EXPECT_FALSE(enabled(d, "ImportButton"));
    expectEveryControlDescribed(d, Described::NamedWidgets);
    ui.shown.clear();
    const QString wrong = sourcePath(v == OlderVersion::k1x ? "two.dbf" : "one.dbf");
    // The two Select clicks take these names in order: first the address file, then the other
    // version's file. Both are refused.
    ui.fileNames = {cursor.path(), wrong};
    click(d, "SelectButton");
    click(d, "SelectButton");
    EXPECT_EQ(ui.infoTexts(),
              (QStringList{"Cannot import a file to itself",
                           wrong + (v == OlderVersion::k1x
                                        ? " does not appear to be a Quillpost 1.x DBF"
                                        : " does not appear to be a Quillpost 2.x DBF")}));
    EXPECT_EQ(label(d, "FileNameLabel"), "(none)");
    EXPECT_FALSE(enabled(d, "ImportButton"));
    click(d, "HelpButton");
  }
  EXPECT_EQ(help.calls, (QStringList{"context 1092", "context 1092"}));

  TImportOlder d(OlderVersion::k2x, engine, ui, &help);
  show(d);
  ui.fileNames = {sourcePath("two.dbf")};
  click(d, "SelectButton");
  EXPECT_TRUE(enabled(d, "ImportButton"));
  ui.shown.clear();
  click(d, "ImportButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Import complete. Imported 2 records."});
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(newValues("LNAME"), (QStringList{"Kept", "Gone"}));
  // The second values of the 2.x rows, F and T, come in as the deletion marks. Only Gone's last
  // value, "memo", comes in as a memo.
  EXPECT_EQ(newDeletionMarks(), (QList<bool>{false, true}));
  EXPECT_EQ(newMemos(), (QStringList{"", "memo"}));
}

}  // namespace
}  // namespace utilities
