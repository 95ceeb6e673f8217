// "Check State and Zip  Codes" driven as a user drives it: the set-up, a
// check with Cancel answered No and Yes, repairing a listed record, tagging
// one and all, editing the states and provinces table, a missing table,
// Help, and the temporary index gone when the window closes.
#include "utilities/state_zip_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "data/record_tags.h"
#include "platform/recording_help.h"
#include "recordviews/record_table_model.h"
#include "recordviews/tag_all_records.h"
#include "support/double_click.h"
#include "utilities/records_fixture.h"

namespace utilities {
namespace {

using testsupport::doubleClick;

// After the fixture's four come Young (a good IL record), Adams (lower-case "il"), Moss (DC 20150,
// which lies between DC's runs), Baker (DC 20500, inside a run) and Gone (deleted). A check
// against the shipped table therefore lists Adams and Moss.
class StateZipDialogTest : public RecordsFileTest {
 protected:
  void SetUp() override {
    RecordsFileTest::SetUp();
    makeRecords("SZ.DBF", {{"Young", "al", "IL", "60601"},
                           {"Adams", "bo", "il", "60601"},
                           {"Moss", "cy", "DC", "20150"},
                           {"Baker", "di", "DC", "20500"},
                           {"Gone", "ed", "XX", "1", "", true}});
    // Each test builds its SystemTables from this sysdata path, which holds the shipped CSZ rows.
    sysdata = makeShippedCsz();
  }
  // Finds the column whose field name matches and collects the text of every row; if the view has
  // no RecordTableModel, the list is empty.
  QStringList gridColumn(TStateZipCheck& d, const char* grid, const QString& field) {
    auto* view = d.findChild<QTableView*>(grid);
    auto* model = qobject_cast<recordviews::RecordTableModel*>(view->model());
    QStringList out;
    if (!model) return out;
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c)
      if (model->fieldAt(c)->name == field) column = c;
    for (int r = 0; r < model->rowCount(); ++r) out << model->text(r, column);
    return out;
  }
  int columnOf(TStateZipCheck& d, const QString& field) {
    for (int c = 0; c < d.resultModel()->columnCount(); ++c)
      if (d.resultModel()->fieldAt(c)->name == field) return c;
    return -1;
  }
  // The row is scrolled into view first so that visualRect gives a point inside the viewport;
  // clicking the centre of that cell selects the row as a user would.
  void chooseRow(TStateZipCheck& d, const char* grid, int row) {
    auto* view = d.findChild<QTableView*>(grid);
    view->scrollTo(view->model()->index(row, 0));
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // Clearing the edit before typing makes the new text replace the old instead of adding to it.
  void type(TStateZipCheck& d, const char* edit, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(edit);
    ASSERT_NE(e, nullptr) << edit;
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  // A widget that is missing counts as not visible, so checks on absent names read false instead
  // of dereferencing null.
  bool visible(TStateZipCheck& d, const char* name) {
    QWidget* w = d.findChild<QWidget*>(name);
    return w && w->isVisible();
  }

  QString sysdata;
  platform::RecordingHelp help;
};

TEST_F(StateZipDialogTest, OpensOnItsSetUpAndHelpOpensItsPage) {
  data::SystemTables tables(sysdata, ui);
  TStateZipCheck d(engine, tables, tagId, ui, &help);
  show(d);
  EXPECT_EQ(d.windowTitle(), "Check State and Zip  Codes");
  EXPECT_EQ(d.findChild<QLabel*>("SetupTitle")->text(),
            "Check For State/Province  & Zipcode/Postal Code Anomolies");
  EXPECT_FALSE(d.findChild<QCheckBox*>("IncludeBlanks")->isChecked());
  EXPECT_TRUE(visible(d, "SetupPanel"));
  EXPECT_FALSE(visible(d, "ResultPanel"));
  EXPECT_FALSE(visible(d, "CancelButton"));
  EXPECT_TRUE(visible(d, "ReturnButton"));
  click(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1174"});
  expectEveryControlDescribed(d, Described::NamedWidgets);
  click(d, "ReturnButton");
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(StateZipDialogTest, ACheckListsTheQuestionableRecordsByNameAndCloseRemovesItsIndex) {
  data::SystemTables tables(sysdata, ui);
  // The check's temporary index is expected in the test directory under this name.
  const QString index = QString::fromStdString(dir.file("_chksz.idx"));
  {
    TStateZipCheck d(engine, tables, tagId, ui, &help);
    show(d);
    click(d, "CheckitButton");
    EXPECT_FALSE(d.outcome().cancelled);
    // Two records are found, Adams and Moss; Gone is skipped because it is deleted.
    EXPECT_EQ(d.outcome().found, 2);
    EXPECT_TRUE(visible(d, "ResultPanel"));
    EXPECT_FALSE(visible(d, "SetupPanel"));
    EXPECT_FALSE(visible(d, "Gauge1"));
    EXPECT_FALSE(visible(d, "CancelButton"));
    EXPECT_TRUE(visible(d, "ReturnButton"));
    EXPECT_TRUE(visible(d, "HelpButton"));
    EXPECT_EQ(gridColumn(d, "ChkStateZip", "LNAME"), (QStringList{"Adams", "Moss"}));
    // Every row found shows at once, and room for several more.
    auto* grid = d.findChild<QTableView*>("ChkStateZip");
    EXPECT_GE(grid->viewport()->height(), 6 * grid->verticalHeader()->defaultSectionSize());
    // The edit panel shows the first listed record, Adams, with its state exactly as stored, in
    // lower case.
    EXPECT_EQ(d.findChild<QLineEdit*>("EditSTATE")->text(), "il");
    EXPECT_TRUE(QFile::exists(index));
    click(d, "ReturnButton");
    EXPECT_FALSE(d.isVisible());
    // Return removes the index while the dialog object still exists, before its scope ends.
    EXPECT_FALSE(QFile::exists(index));
  }
  // Once the dialog is gone the engine has no index order, and its view counts 4 records: the five
  // rows less the deleted one.
  EXPECT_EQ(engine.indexOrd(), 0);
  EXPECT_EQ(engine.queryRecCount(), 4u);
}

TEST_F(StateZipDialogTest, CancelAnsweredNoGoesOnAndYesKeepsWhatWasFound) {
  QList<AddressRow> rows;
  // Forty unknown-state rows, each listed, give the check enough records for Cancel to arrive
  // while it is running.
  for (int i = 0; i < 40; ++i)
    rows << AddressRow(QString("Bad%1").arg(i, 2, 10, QChar('0')), "a", "XX", "1");
  for (bool stop : {false, true}) {
    makeRecords(stop ? "STOP.DBF" : "GOON.DBF", rows);
    ui.clear();
    data::SystemTables tables(sysdata, ui);
    TStateZipCheck d(engine, tables, tagId, ui, &help);
    show(d);
    // The single answer is for "Cancel operation?". No lets the check go on to all 40 records; Yes
    // stops it after the first find.
    ui.answers = {stop};
    bool seen = false;
    // The zero-delay timer fires inside the event processing of the check started by the next
    // click, so the lambda sees the running layout and presses Cancel from there.
    QTimer::singleShot(0, &d, [&] {
      seen = d.running() && visible(d, "Gauge1") && visible(d, "CancelButton") &&
             !visible(d, "ReturnButton") && !visible(d, "HelpButton");
      click(d, "CancelButton");
    });
    click(d, "CheckitButton");
    EXPECT_TRUE(seen);
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].text, "Cancel operation?");
    EXPECT_EQ(d.outcome().cancelled, stop);
    EXPECT_EQ(d.outcome().found, stop ? 1 : 40);
    EXPECT_EQ(d.resultModel()->rowCount(), stop ? 1 : 40);
    // Whichever answer is given, the dialog stays open on its results.
    EXPECT_TRUE(d.isVisible());
  }
}

TEST_F(StateZipDialogTest, AListedRecordIsRepairedOrLeftAsItWas) {
  data::SystemTables tables(sysdata, ui);
  TStateZipCheck d(engine, tables, tagId, ui, &help);
  show(d);
  click(d, "CheckitButton");
  // The list is in name order, Adams then Moss, so row 1 is Moss.
  chooseRow(d, "ChkStateZip", 1);  // Moss, DC 20150
  EXPECT_EQ(d.findChild<QLineEdit*>("EditZIP")->text(), "20150");
  // The record's fields are read-only and Save is disabled until Edit is clicked.
  EXPECT_FALSE(d.findChild<QLineEdit*>("EditZIP")->isEnabled());
  EXPECT_FALSE(d.findChild<QPushButton*>("SaveQButton")->isEnabled());
  click(d, "EditQButton");
  type(d, "EditZIP", "99999");
  // Cancel puts back the stored value in place of the typed 99999.
  click(d, "CancelQButton");
  EXPECT_EQ(d.findChild<QLineEdit*>("EditZIP")->text(), "20150");
  click(d, "EditQButton");
  type(d, "EditZIP", "20050");
  click(d, "SaveQButton");
  EXPECT_TRUE(ui.shown.isEmpty());
  // Only Moss's ZIP has changed. The last value is Gone's, because values() includes deleted
  // records.
  EXPECT_EQ(values("ZIP"), (QStringList{"60601", "60601", "20050", "20500", "1"}));
  // The record stays listed until the next check.
  EXPECT_EQ(gridColumn(d, "ChkStateZip", "ZIP"), (QStringList{"60601", "20050"}));
}

TEST_F(StateZipDialogTest, TagTogglesOneAndTagAllTagsExactlyTheListed) {
  data::SystemTables tables(sysdata, ui);
  TStateZipCheck d(engine, tables, tagId, ui, &help);
  show(d);
  click(d, "CheckitButton");
  // Row 0 is Adams, the second new record, so its tag appears as the second value.
  chooseRow(d, "ChkStateZip", 0);
  click(d, "TagButton");
  EXPECT_EQ(values("TAG"), (QStringList{"", tagId, "", "", ""}));
  // A double-click on the Tagged column untags it again; elsewhere nothing.
  auto* view = d.findChild<QTableView*>("ChkStateZip");
  // LNAME is double-clicked first, then Tagged. Only the second double-click changes the tag,
  // which leaves every tag blank again.
  for (const QString& field : {QString("LNAME"), QString("Tagged")}) {
    const QRect cell = view->visualRect(d.resultModel()->index(0, columnOf(d, field)));
    doubleClick(view->viewport(), cell.center());
  }
  EXPECT_EQ(values("TAG"), (QStringList{"", "", "", "", ""}));

  // Answering No to TAG ALL leaves every tag unchanged.
  ui.answers = {false};
  click(d, "TagAllbutton");
  EXPECT_EQ(ui.shown.last().text, "Tag all records with questionable state or zipcodes?");
  EXPECT_EQ(ui.shown.last().caption, "TAG ALL");
  EXPECT_EQ(values("TAG"), (QStringList{"", "", "", "", ""}));
  ui.answers = {true};
  // Every 5 ms the timer looks for the tagging window and accepts it once done() is true, so that
  // the click on Tag All can return.
  QTimer close;
  QObject::connect(&close, &QTimer::timeout, [&] {
    auto* tagging = d.findChild<recordviews::TTagAllRecords*>();
    if (tagging && tagging->done()) tagging->accept();
  });
  close.start(5);
  click(d, "TagAllbutton");
  // Exactly the two listed records are tagged: Adams and Moss, the second and third records.
  EXPECT_EQ(values("TAG"), (QStringList{"", tagId, tagId, "", ""}));
}

TEST_F(StateZipDialogTest, TheStatesAndProvincesTableIsEditedInItsOwnPanel) {
  data::SystemTables tables(sysdata, ui);
  TStateZipCheck d(engine, tables, tagId, ui, &help);
  show(d);
  click(d, "EditStateProvButton");
  EXPECT_TRUE(visible(d, "StatePanel"));
  EXPECT_FALSE(visible(d, "SetupPanel"));
  EXPECT_EQ(d.findChild<QPushButton*>("EditStateProvButton")->text(), "Stop Editing");
  EXPECT_EQ(d.stateModel()->headerData(0, Qt::Horizontal).toString(), "State or Province");
  EXPECT_EQ(d.stateModel()->headerData(3, Qt::Horizontal).toString(), "Ending Zip/Post");
  // The grid holds the nine rows written by makeShippedCsz.
  EXPECT_EQ(d.stateModel()->rowCount(), 9);
  auto* stateGrid = d.findChild<QTableView*>("StateGrid");
  EXPECT_GE(stateGrid->viewport()->height(), 6 * stateGrid->verticalHeader()->defaultSectionSize());

  // A new run of DC codes, so that 20150 is no longer questionable.
  click(d, "AddSZButton");
  type(d, "SZEditNAME", "District of Columbia");
  type(d, "SZEditSTATE", "DC");
  type(d, "SZEditLOW_ZIP", "20100");
  type(d, "SZEditHIGH_ZIP", "20199");
  click(d, "SaveSZButton");
  // Saving the new DC run adds a tenth row.
  EXPECT_EQ(d.stateModel()->rowCount(), 10);
  // A change undone, and a row deleted after asking.
  chooseRow(d, "StateGrid", 0);
  type(d, "SZEditNAME", "Nowhere");
  click(d, "CancelSZButton");
  EXPECT_EQ(d.findChild<QLineEdit*>("SZEditNAME")->text(), "District of Columbia");
  const QString deleted = d.findChild<QLineEdit*>("SZEditNAME")->text();
  // The first answer, No, is for this delete, so the row count stays at 10. The second answer,
  // Yes, is for the Illinois delete below.
  ui.answers = {false, true};
  click(d, "DeleteSZButton");
  EXPECT_EQ(d.stateModel()->rowCount(), 10);
  chooseRow(d, "StateGrid", 4);  // Illinois, after the four DC rows
  EXPECT_EQ(d.findChild<QLineEdit*>("SZEditSTATE")->text(), "IL");
  click(d, "DeleteSZButton");
  EXPECT_EQ(ui.shown.last().text, "Delete record?");
  // Removing Illinois brings the count back to nine.
  EXPECT_EQ(d.stateModel()->rowCount(), 9);

  // A second click on the same button leaves the editor and restores the setup panel and the
  // button's caption.
  click(d, "EditStateProvButton");
  EXPECT_FALSE(visible(d, "StatePanel"));
  EXPECT_TRUE(visible(d, "SetupPanel"));
  EXPECT_EQ(d.findChild<QPushButton*>("EditStateProvButton")->text(), "Edit State/Province File");
  click(d, "CheckitButton");
  // Without Illinois both IL records are listed; Moss's ZIP is now in a DC run.
  EXPECT_EQ(gridColumn(d, "ChkStateZip", "LNAME"), (QStringList{"Adams", "Young"}));
  // During the result stage the panel takes the result's place.
  click(d, "EditStateProvButton");
  // Toggling the editor hides the result panel, and toggling it again brings the results back.
  EXPECT_FALSE(visible(d, "ResultPanel"));
  click(d, "EditStateProvButton");
  EXPECT_TRUE(visible(d, "ResultPanel"));
}

TEST_F(StateZipDialogTest, WithoutTheTableTheCheckEndsAndEditingIsRefused) {
  // The directory given here has no CSZ.DBF in it.
  data::SystemTables tables(QString::fromStdString(dir.file("none")) + "/", ui);
  TStateZipCheck d(engine, tables, tagId, ui, &help);
  show(d);
  click(d, "CheckitButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to Open or Create CSZ.DBF"});
  EXPECT_TRUE(visible(d, "SetupPanel"));
  EXPECT_FALSE(visible(d, "ResultPanel"));
  EXPECT_TRUE(visible(d, "ReturnButton"));
  // The failed check leaves no index file behind.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("_chksz.idx"))));
  ui.clear();
  click(d, "EditStateProvButton");
  // Opening the editor shows the check's message again, then the editor's own message.
  EXPECT_EQ(ui.infoTexts(),
            (QStringList{"Unable to Open or Create CSZ.DBF", "Unable to open CSZ.DBF"}));
  EXPECT_FALSE(visible(d, "StatePanel"));
  EXPECT_TRUE(visible(d, "SetupPanel"));
}

}  // namespace
}  // namespace utilities
