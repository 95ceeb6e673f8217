// The new file dialogs: the name rule with its note, Page Down as Ok, the
// field width boxes and their revert, Defaults, and saving the widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/address_file.h"
#include "data/settings.h"
#include "mainwindow/field_lengths_dialog.h"
#include "mainwindow/new_database_dialog.h"
#include "platform/recording_help.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

class NewDatabaseTest : public ::testing::Test {
 protected:
  TestDir dir_;
  data::Settings settings_{QString::fromStdString(dir_.file("QUILLP.ini"))};
  platform::RecordingHelp help_;
};

// Types text into a box as the user does and leaves it for the next control.
void typeAndLeave(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, text);
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_FALSE(edit->hasFocus());
}

void showActive(QDialog& dialog) {
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

TEST_F(NewDatabaseTest, NameRuleAndPageDown) {
  TNewDataBaseName dialog(settings_, help_);
  dialog.setName("ADD0003");
  auto* name = dialog.findChild<QLineEdit*>("NameEdit");
  auto* ok = dialog.findChild<QPushButton*>("OkButton");
  auto* note = dialog.findChild<QLabel*>("NoteLabel");
  ASSERT_TRUE(name && ok && note);
  EXPECT_EQ(ok->text(), "Ok [PgDn]");
  EXPECT_EQ(note->text(),
            "Invalid name. Must start with A..Z, followed by A..Z,0..9 or \"_\" (underscore)");
  showActive(dialog);

  struct Case {
    const char* typed;
    bool accepted;
  };
  const Case cases[] = {
      {"1ADDR", false}, {"", false}, {"ADDR-1", false}, {"_list", true}, {"ADDR_1", true}};
  for (const Case& c : cases) {
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QTest::keyClicks(name, c.typed);
    EXPECT_EQ(ok->isEnabled(), c.accepted) << c.typed;
    EXPECT_EQ(note->isHidden(), c.accepted) << c.typed;
  }
  // The box holds eight characters at most.
  QTest::keyClicks(name, "XYZ");
  EXPECT_EQ(name->text(), "ADDR_1XY");
  name->setText("ADDR_1");

  name->setText("1ADDR");
  QTest::keyClick(name, Qt::Key_PageDown);
  EXPECT_TRUE(dialog.isVisible()) << "Page Down with a bad name";
  name->setText("ADDR_1");
  QTest::keyClick(name, Qt::Key_PageDown);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.name(), "ADDR_1");
}

// Opened on a good name, the window has no room for the note yet; a bad
// name typed then shows the note whole, every wrapped line of it.
TEST_F(NewDatabaseTest, TheNoteShowsWholeWhenItAppears) {
  TNewDataBaseName dialog(settings_, help_);
  dialog.setName("ADD0003");
  dialog.adjustSize();
  showActive(dialog);
  auto* name = dialog.findChild<QLineEdit*>("NameEdit");
  auto* note = dialog.findChild<QLabel*>("NoteLabel");
  name->selectAll();
  QTest::keyClicks(name, "9bad");
  QApplication::processEvents();
  ASSERT_TRUE(note->isVisible());
  EXPECT_GE(note->height(), note->heightForWidth(note->width()));
  EXPECT_LE(note->geometry().bottom(), dialog.height());
}

TEST_F(NewDatabaseTest, WidthBoxesRevertOutOfRangeAndTakeGoodOnes) {
  data::NewFileWidths start;
  start.zip = 12;
  TSpecifyFieldLengths dialog(start, help_);
  showActive(dialog);
  auto* zip = dialog.findChild<QLineEdit*>("ZipEdit");
  auto* fax = dialog.findChild<QLineEdit*>("FaxEdit");
  ASSERT_TRUE(zip && fax);
  EXPECT_EQ(zip->text(), "12");

  struct Case {
    const char* typed;
    const char* shownAfter;
  };
  const Case cases[] = {{"5", "12"}, {"81", "12"}, {"abc", "12"}, {"10", "10"}, {"80", "80"}};
  for (const Case& c : cases) {
    typeAndLeave(zip, c.typed);
    EXPECT_EQ(zip->text(), c.shownAfter) << c.typed;
  }
  // A bad width typed last is put back by Ok as well.
  fax->setText("9");
  dialog.findChild<QPushButton*>("OkButton")->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.widths().zip, 80);
  EXPECT_EQ(dialog.widths().fax, 40);
  EXPECT_EQ(dialog.widths().lname, 30);
}

TEST_F(NewDatabaseTest, DefaultsThenCancelKeepsTheDefaults) {
  data::NewFileWidths start;
  start.lname = 60;
  start.zip = 15;
  TSpecifyFieldLengths dialog(start, help_);
  showActive(dialog);
  auto* zip = dialog.findChild<QLineEdit*>("ZipEdit");
  dialog.findChild<QPushButton*>("DefaultsButton")->click();
  EXPECT_EQ(dialog.findChild<QLineEdit*>("LNameEdit")->text(), "30");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("FaxEdit")->text(), "30");
  EXPECT_EQ(zip->text(), "10");
  // A bad width now goes back to the default, not to the opening width.
  typeAndLeave(zip, "3");
  EXPECT_EQ(zip->text(), "10");
  typeAndLeave(zip, "25");
  dialog.findChild<QPushButton*>("CancelButton")->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.widths(), fieldLengthDefaults());
  EXPECT_EQ(dialog.widths().fax, 30);
}

TEST_F(NewDatabaseTest, FieldLengthsAreSavedOnlyWhenAskedAndUsedEitherWay) {
  for (bool saveForAll : {false, true}) {
    TNewDataBaseName dialog(settings_, help_);
    QTimer::singleShot(0, [saveForAll] {
      auto* lengths = qobject_cast<TSpecifyFieldLengths*>(QApplication::activeModalWidget());
      ASSERT_TRUE(lengths);
      lengths->findChild<QLineEdit*>("ZipEdit")->setText(saveForAll ? "70" : "60");
      lengths->findChild<QCheckBox*>("UseForAllCheck")->setChecked(saveForAll);
      lengths->findChild<QPushButton*>("OkButton")->click();
    });
    dialog.findChild<QPushButton*>("FieldLengthsButton")->click();
    EXPECT_EQ(dialog.widths().zip, saveForAll ? 70 : 60);
    EXPECT_EQ(settings_.hasKey("NewFileFieldLengths", "FieldZIP"), saveForAll);
  }
  EXPECT_EQ(settings_.readInt("NewFileFieldLengths", "FieldZIP", 0), 70);
  // The next dialog starts from the saved widths.
  TNewDataBaseName again(settings_, help_);
  EXPECT_EQ(again.widths().zip, 70);
}

}  // namespace
}  // namespace mainwindow
