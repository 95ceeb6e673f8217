// "Delete Records" driven as a user drives it: the choices it opens with,
// Help, Cancel, the question answered No, and a run with its panel, the
// refused Esc and the closing messages.
#include "utilities/delete_records_dialog.h"

#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "platform/recording_help.h"
#include "utilities/case_fixture.h"

namespace utilities {
namespace {

class DeleteRecordsDialogTest : public CaseFileTest {
 protected:
  platform::RecordingHelp help;
  // The filter that keeps the smith record.
  const QString smith = "LNAME = \"s\"";
};

TEST_F(DeleteRecordsDialogTest, OpensOnTheFilterWhenOneIsSetAndOnAllRecordsOtherwise) {
  // Runs once without a filter and once with one.
  for (const QString& filter : {QString(), smith}) {
    TDeleteRecords d(engine, filter, ui, &help);
    show(d);
    EXPECT_EQ(d.windowTitle(), "Delete Records");
    EXPECT_EQ(d.findChild<QRadioButton*>("DeleteAll")->isChecked(), filter.isEmpty());
    EXPECT_EQ(d.findChild<QRadioButton*>("DeleteFilter")->isChecked(), !filter.isEmpty());
    EXPECT_EQ(d.findChild<QRadioButton*>("DeleteAll")->text(), "Delete &All Records");
    // Without a filter both filter ranges are disabled, so only all records can be chosen.
    EXPECT_EQ(d.findChild<QRadioButton*>("DeleteFilter")->isEnabled(), !filter.isEmpty());
    EXPECT_EQ(d.findChild<QRadioButton*>("DeleteNotFilter")->isEnabled(), !filter.isEmpty());
    EXPECT_TRUE(d.findChild<QPushButton*>("Doit")->isDefault());
    EXPECT_EQ(d.findChild<QPushButton*>("Doit")->text(), "Delete Now");
  }
}

TEST_F(DeleteRecordsDialogTest, HelpOpensItsPageAndCancelOrNoDeletesNothing) {
  TDeleteRecords d(engine, QString(), ui, &help);
  show(d);
  click(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1171"});
  expectEveryControlDescribed(d, Described::NamedWidgets);
  // The confirmation question is answered No, so nothing runs and the dialog stays open.
  ui.answers = {false};
  click(d, "Doit");
  ASSERT_EQ(ui.shown.size(), 1);
  EXPECT_EQ(ui.shown[0].kind, "noyes");
  EXPECT_EQ(ui.shown[0].text, "Are you sure?");
  EXPECT_EQ(ui.shown[0].caption, "DELETE");
  EXPECT_TRUE(d.isVisible());
  click(d, "Cancelbutton");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(cursor.recordCount(), 4u);
  // The four records are as they started, with only record 3 already deleted.
  EXPECT_EQ(column("ISDEL"), (QStringList{"F", "F", "T", "F"}));
}

TEST_F(DeleteRecordsDialogTest, DeletesTheRecordsOutsideTheFilterAndSaysHowMany) {
  ASSERT_TRUE(engine.query(smith));
  TDeleteRecords d(engine, smith, ui, &help);
  show(d);
  click(d, "DeleteNotFilter");
  ui.answers = {true};
  bool panelShown = false, cancelShown = true, helpShown = true;
  // The zero timer fires from the event loop while the run started by Doit is in progress, the
  // only moment the panel and the hidden buttons can be checked.
  QTimer::singleShot(0, &d, [&] {
    EXPECT_TRUE(d.running());
    panelShown = d.findChild<QWidget*>("ProgressPanel")->isVisible();
    cancelShown = d.findChild<QWidget*>("Cancelbutton")->isVisible();
    helpShown = d.findChild<QWidget*>("HelpButton")->isVisible();
    d.reject();  // Esc: the run cannot stop
    EXPECT_TRUE(d.isVisible());
  });
  click(d, "Doit");
  EXPECT_TRUE(panelShown);
  EXPECT_FALSE(cancelShown);
  EXPECT_FALSE(helpShown);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  // Of the three records outside the filter, jones and brown are deleted; gone already was, so the
  // count is 2.
  EXPECT_EQ(d.outcome().deleted, 2);
  EXPECT_EQ(ui.infoTexts(),
            (QStringList{"Deleted 2 records",
                         "For optimum space usage, please select\r\n[Rebuild Indexes] from the "
                         "File menu"}));
  // The run leaves the main window's filter as it was.
  EXPECT_EQ(engine.dbFilter(), smith);
  ASSERT_TRUE(engine.query(""));
  EXPECT_EQ(column("LNAME"), (QStringList{"jones", "smith", "gone", "brown"}));
  EXPECT_EQ(column("ISDEL"), (QStringList{"T", "F", "T", "T"}));
}

}  // namespace
}  // namespace utilities
