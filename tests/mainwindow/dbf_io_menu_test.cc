// File, Import from DBF File, the older versions' imports and Export from the
// main window: what each hands its window and what the main window shows
// afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "xbase/table.h"

namespace mainwindow {
namespace {

// Fixture helpers. press clicks a named button inside a modal dialog, writeSource builds a DBF
// file to import, and lastNames reads LNAME back through the window's own cursor.
class DbfIoMenuTest : public WindowTest {
 protected:
  // The click lands six pixels in from the left edge at half height, which hits a radio button's
  // indicator as well as a push button. A name that is not found fails the assertion and returns
  // from press without clicking.
  static void press(QWidget* d, const char* name) {
    auto* b = d->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }
  // A table of last names, optionally with the 2.x address file's fields.
  QString writeSource(const char* name, const QStringList& lastNames, bool version2 = false) {
    // The default source has LNAME alone. version2 lays out the 23 fields of the 2.x address file,
    // with LNAME first in both layouts.
    xbase::FieldList fields;
    const QStringList names =
        version2 ? QStringList{"LNAME",   "FNAME", "MIDDLE", "TITLE", "ORG",     "STREET",
                               "STREET2", "CITY",  "STATE",  "ZIP",   "COUNTRY", "PHONE",
                               "PHONE2",  "EMAIL", "FAX",    "CODES", "PREFIX",  "DATE",
                               "USER1",   "USER2", "ISDEL",  "MEMO",  "TAG"}
                 : QStringList{"LNAME"};
    for (const QString& n : names) {
      xbase::FieldDef f;
      f.name = n.toStdString();
      // ISDEL becomes a logical field of length 1 and MEMO a memo field of length 10. Every other
      // name becomes a character field of length 20.
      f.type = n == "ISDEL"  ? xbase::FieldType::kLogical
               : n == "MEMO" ? xbase::FieldType::kMemo
                             : xbase::FieldType::kCharacter;
      f.length = f.type == xbase::FieldType::kCharacter ? 20
                 : f.type == xbase::FieldType::kMemo    ? 10
                                                        : 1;
      fields.push_back(f);
    }
    const QString path = home + name;
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros only compile in functions
    // returning void, and this one returns the path.
    EXPECT_TRUE(xbase::Table::create(path.toStdString(), fields));
    std::unique_ptr<xbase::Table> t;
    EXPECT_TRUE(xbase::Table::open(path.toStdString(), {}, &t));
    // Each last name is written to field 0, which is LNAME in both layouts.
    for (const QString& last : lastNames) {
      EXPECT_TRUE(t->append());
      EXPECT_TRUE(t->setText(0, last.toStdString()));
      EXPECT_TRUE(t->post());
    }
    return path;
  }
  // The cursor walks from first to eof, so the list follows the window's current order and filter
  // rather than record numbers.
  QStringList lastNames() {
    QStringList out;
    data::RecordCursor& c = window->tableQPW();
    for (c.first(); !c.eof(); c.next()) out << c.text("LNAME");
    return out;
  }
};

TEST_F(DbfIoMenuTest, ExportCopiesTheViewAndComesBackToTheRecord) {
  startWindow(wireDialogs);
  addRecords({"adams", "baker", "clark"});
  window->recordNextClick();
  const uint32_t shown = window->tableQPW().recNo();
  const QString folder = QDir::currentPath();
  EXPECT_TRUE(window->action("CopyRecordsOutMnu")->isEnabled());
  bool ran = false, tracking = true;
  // trigger blocks in the dialog's modal loop, so this zero-delay timer only fires once the dialog
  // is up, and it drives the dialog from inside.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TCopyOut");
    tracking = window->trackTableEvents();
    press(d, "AsciiButton");
    // The scripted file chooser's answer is queued before Save As asks for it.
    ui.fileNames = {home + "out.txt"};
    // ran is set before the last click, so a failed assertion above leaves it false.
    ran = true;
    press(d, "SaveAsButton");
  });
  window->trigger("CopyRecordsOutMnu");
  ASSERT_TRUE(ran);
  EXPECT_FALSE(tracking);
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(window->tableQPW().recNo(), shown);
  // The export's file chooser must leave the process's current directory where it was.
  EXPECT_EQ(QDir::currentPath(), folder);
  QFile out(home + "out.txt");
  ASSERT_TRUE(out.open(QIODevice::ReadOnly));
  // Three CRLF line ends, one for each of the three records added.
  EXPECT_EQ(out.readAll().count("\r\n"), 3);
}

TEST_F(DbfIoMenuTest, ExportOfAnEmptyViewIsRefused) {
  startWindow(wireDialogs);
  // Only messages shown by this trigger are counted.
  ui.shown.clear();
  window->trigger("CopyRecordsOutMnu");
  EXPECT_EQ(ui.infoTexts(), QStringList{"No active records for current filter. Nothing to copy"});
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DbfIoMenuTest, DbfImportTakesTheFileAloneAndShowsItAgainAfterwards) {
  startWindow(wireDialogs);
  addRecords({"adams"});
  const QString source = writeSource("more.dbf", {"zeta", "beta"});
  const QString path = window->tableQPW().path();
  EXPECT_TRUE(window->action("mnuImportDBF")->isEnabled());
  bool mainClosed = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TDBFImport");
    mainClosed = !window->tableQPW().isOpen();
    ui.fileNames = {source};
    press(d, "SelectButton");
    // This timer is queued before Match is pressed, so it fires inside the TDBFMatch dialog's own
    // modal loop and closes it with OK. Import is then pressed back on TDBFImport.
    QTimer::singleShot(0, [] {
      QWidget* m = QApplication::activeModalWidget();
      ASSERT_NE(m, nullptr);
      ASSERT_EQ(m->objectName(), "TDBFMatch");
      press(m, "OkButton");
    });
    press(d, "MatchButton");
    press(d, "ImportButton");
  });
  window->trigger("mnuImportDBF");
  EXPECT_TRUE(mainClosed);
  EXPECT_EQ(ui.infoTexts().last(), "Import complete. Imported 2 records.");
  ASSERT_TRUE(window->tableQPW().isOpen());
  EXPECT_EQ(window->tableQPW().path(), path);
  EXPECT_TRUE(window->trackTableEvents());
  // The source holds zeta before beta, yet beta is expected first. The check therefore depends on
  // the cursor's order, not on append order.
  EXPECT_EQ(lastNames(), (QStringList{"adams", "beta", "zeta"}));
}

TEST_F(DbfIoMenuTest, OlderImportsNeedAnOpenFileAndAppendThroughTheWindowsCursor) {
  startWindow(wireDialogs);
  addRecords({"adams"});
  const QString source = writeSource("old2.dbf", {"older"}, true);
  EXPECT_TRUE(window->action("mnuImportFromQuillpost2xFile")->isEnabled());
  EXPECT_TRUE(window->action("Importfrom")->isEnabled());
  bool ran = false;
  QString viewDuring = "unset";
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    // This dialog is identified by its window title, not by its object name.
    ASSERT_EQ(d->windowTitle(), "Import Quillpost 2.x DBF");
    viewDuring = window->apollo1().dbFilter();
    ui.fileNames = {source};
    press(d, "SelectButton");
    ran = true;
    press(d, "ImportButton");
  });
  window->trigger("mnuImportFromQuillpost2xFile");
  ASSERT_TRUE(ran);
  EXPECT_EQ(viewDuring, "");
  EXPECT_EQ(ui.infoTexts().last(), "Import complete. Imported 1 records.");
  EXPECT_EQ(lastNames(), (QStringList{"adams", "older"}));

  // With the table closed, the second older import must refuse with a message instead of opening
  // its dialog.
  window->tableQPW().close();
  ui.shown.clear();
  window->trigger("Importfrom");
  EXPECT_EQ(ui.infoTexts(), QStringList{"You need to have a database file open first"});
}

}  // namespace
}  // namespace mainwindow
