// "Copy Records Out" driven as a user drives it: the kind and the name, Save
// As cancelled and refused, a table of the name in another letter case asked
// about, a target in use, a copy that closes the window, and Cancel during
// the copy answered No and Yes.
#include "utilities/copy_out_dialog.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/recording_help.h"
#include "utilities/case_fixture.h"
#include "utilities/folder_bytes.h"
#include "xbase/table.h"

namespace utilities {
namespace {

class CopyOutDialogTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    engine.setDeleted(true);
    ASSERT_TRUE(engine.query("!ISDEL"));
  }
  QString path(const char* name) { return QString::fromStdString(dir.file(name)); }
  QString folder() { return QString::fromStdString(dir.path()); }
  static QString name(QWidget& d) { return d.findChild<QLabel*>("FileNameLabel")->text(); }
  int lines(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("\r\n")) : -1;
  }
  platform::RecordingHelp help;
};

TEST_F(CopyOutDialogTest, OpensOnDbfAndAKindChangeForgetsTheName) {
  TCopyOut d(engine, folder(), ui, &help);
  show(d);
  EXPECT_EQ(d.windowTitle(), "Copy Records Out");
  EXPECT_TRUE(d.findChild<QRadioButton*>("DbfButton")->isChecked());
  EXPECT_EQ(d.findChild<QRadioButton*>("AsciiButton")->text(),
            "Copy to an &ASCII file (comma delimited)");
  EXPECT_TRUE(d.findChild<QPushButton*>("SaveAsButton")->isDefault());
  EXPECT_EQ(name(d), "(none)");
  click(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1047"});
  expectEveryControlDescribed(d, Described::NamedWidgets);

  // Refused: the name falls back to (none) and the window stays.
  ui.fileNames = {path("list.txt")};
  click(d, "SaveAsButton");
  EXPECT_EQ(ui.shown[0].kind, "save");
  EXPECT_EQ(ui.shown[0].text, folder() + "/*.DBF");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Must have a .DBF extension"});
  EXPECT_EQ(name(d), "(none)");
  EXPECT_TRUE(d.isVisible());
  d.findChild<QLabel*>("FileNameLabel")->setText("x");
  click(d, "AsciiButton");
  EXPECT_EQ(name(d), "(none)");
  ui.shown.clear();
  click(d, "SaveAsButton");  // cancelled
  EXPECT_EQ(ui.shown[0].text, folder() + "/*.TXT");
  EXPECT_EQ(name(d), "(none)");
  click(d, "CancelButton");
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_FALSE(QFile::exists(path("list.txt")));
}

TEST_F(CopyOutDialogTest, ATextCopyWritesALinePerRecordAndCloses) {
  TCopyOut d(engine, folder(), ui, &help);
  show(d);
  click(d, "AsciiButton");
  ui.fileNames = {path("three.txt")};
  bool progressShown = false, setupShown = true;
  QTimer::singleShot(0, &d, [&] {
    progressShown = d.findChild<QWidget*>("ProgressPanel")->isVisible();
    setupShown = d.findChild<QWidget*>("SetupPanel")->isVisible();
    EXPECT_EQ(d.findChild<QLabel*>("StatusLabel")->text(), "Copying to " + path("three.txt"));
  });
  click(d, "SaveAsButton");
  EXPECT_TRUE(progressShown);
  EXPECT_FALSE(setupShown);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(lines(path("three.txt")), 3);
}

TEST_F(CopyOutDialogTest, CancelDuringTheCopyAsksAndStopsOnYes) {
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("LNAME", QString("R%1").arg(i)));
    ASSERT_TRUE(cursor.post());
  }
  ASSERT_TRUE(engine.query("!ISDEL"));
  for (bool yes : {false, true}) {
    TCopyOut d(engine, folder(), ui, &help);
    show(d);
    const QString target = path(yes ? "stopped.dbf" : "whole.dbf");
    ui.fileNames = {target};
    ui.shown.clear();
    ui.answers = {yes};
    QTimer::singleShot(0, &d, [&] {
      EXPECT_TRUE(d.copying());
      d.reject();
      EXPECT_TRUE(d.isVisible());
    });
    click(d, "SaveAsButton");
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, "noyes");
    EXPECT_EQ(ui.shown[1].text, "Cancel copy?");
    EXPECT_EQ(ui.shown[1].caption, "Cancel");
    EXPECT_EQ(d.outcome().cancelled, yes);
    EXPECT_EQ(d.outcome().copied, yes ? 1 : 203);
    EXPECT_FALSE(d.isVisible());
  }
}

// Only a memo file or an index of the chosen name is there, spelt in other
// letters: Save As still asks before overwriting it, and No leaves the
// window open with every file as it was.
TEST_F(CopyOutDialogTest, AMemoOrIndexOfTheNameInOtherLettersIsAskedAbout) {
  const QString out = path("out2");
  QDir().mkpath(out);
  for (const char* existing : {"BACKUP.FPT", "Backup.cdx"}) {
    xbase::testing::writeFile((out + "/" + existing).toStdString(), "another table's");
    const auto before = folderBytes(out);
    TCopyOut d(engine, folder(), ui, &help);
    show(d);
    ui.shown.clear();
    ui.fileNames = {out + "/backup.dbf"};
    ui.answers = {false};
    click(d, "SaveAsButton");
    ASSERT_EQ(ui.shown.size(), 2) << existing;
    EXPECT_EQ(ui.shown[1].kind, "noyes");
    EXPECT_EQ(ui.shown[1].caption, "Warning!");
    EXPECT_EQ(ui.shown[1].text,
              out + "/" + existing + " already exists.\r\nDo you want to overwrite it?");
    EXPECT_EQ(name(d), "(none)");
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(folderBytes(out), before) << existing;
    click(d, "CancelButton");
    ASSERT_TRUE(QFile::remove(out + "/" + existing));
  }
}

// The chosen table is open in another program: Save As says the file is in
// use, asks nothing and writes nothing.
TEST_F(CopyOutDialogTest, ATargetInUseIsRefusedWithEveryFileAsItWas) {
  const QString out = path("out2");
  QDir().mkpath(out);
  ASSERT_TRUE(engine.copyStructure(out + "/BACKUP.DBF"));
  xbase::testing::writeFile((out + "/BACKUP.CDX").toStdString(), "its index");
  std::unique_ptr<xbase::Table> elsewhere;
  ASSERT_TRUE(xbase::Table::open((out + "/BACKUP.DBF").toStdString(), {}, &elsewhere));
  const auto before = folderBytes(out);
  TCopyOut d(engine, folder(), ui, &help);
  show(d);
  ui.shown.clear();
  ui.fileNames = {out + "/BACKUP.DBF"};
  ui.answers = {true};
  click(d, "SaveAsButton");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Cannot copy to " + out +
                                        "/BACKUP.DBF: file in use by another program or user"});
  ASSERT_EQ(ui.shown.size(), 2);  // the save dialog and the refusal
  EXPECT_EQ(name(d), "(none)");
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(folderBytes(out), before);
}

}  // namespace
}  // namespace utilities
