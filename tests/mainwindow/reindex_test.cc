// Index rebuilds: the gauge's arithmetic, the address file rebuild driven
// through its window, and the system tables' rebuild.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "data/address_fields.h"
#include "data/address_file.h"
#include "data/system_tables.h"
#include "mainwindow/rebuild_gauge.h"
#include "mainwindow/rebuild_indexes_dialog.h"
#include "mainwindow/system_reindex_dialog.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::TestDir;

TEST(RebuildGauge, ReportSequences) {
  struct Case {
    const char* name;
    bool building;
    std::vector<int> reports;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"packing shows each percent", false, {0, 40, 100}, {0, 40, 100}},
      {"packing keeps a report out of range within the bar", false, {-5, 130}, {0, 100}},
      // 0..100 on one tag is 100 of 2100: 4.76% rounds to 5.
      {"one tag", true, {0, 50, 100}, {0, 2, 5}},
      // A lower report starts the next tag and adds nothing.
      {"second tag starts lower", true, {0, 100, 0, 100}, {0, 5, 5, 10}},
      {"second tag starts part way", true, {0, 100, 30, 100}, {0, 5, 5, 8}},
      {"a repeated report adds nothing", true, {60, 60, 60}, {3, 3, 3}},
  };
  for (const Case& c : cases) {
    RebuildGauge gauge;
    if (c.building)
      gauge.startBuilding();
    else
      gauge.startPacking();
    std::vector<int> shown;
    for (int r : c.reports) shown.push_back(gauge.report(r));
    EXPECT_EQ(shown, c.shown) << c.name;
  }

  // The 26 address tags report 2600 in all; the bar stops at its end.
  RebuildGauge gauge;
  gauge.startBuilding();
  std::vector<int> atTagEnd;
  for (int tag = 0; tag < 26; ++tag) {
    for (int p : {0, 45, 90, 100}) gauge.report(p);
    atTagEnd.push_back(gauge.position());
  }
  EXPECT_EQ(atTagEnd[0], 5);
  EXPECT_EQ(atTagEnd[20], 100);
  EXPECT_EQ(atTagEnd[25], 100);

  // A new phase starts from nothing.
  gauge.startPacking();
  EXPECT_EQ(gauge.report(10), 10);
  gauge.startBuilding();
  EXPECT_EQ(gauge.report(100), 5);
}

class ReindexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = QString::fromStdString(dir_.path()) + "/";
    data::configureAddressCursor(cursor_, &tagId_);
  }

  // An address file of ten people, three of them deleted as the record view
  // deletes: ISDEL and the deletion mark.
  void makeAddressFile() {
    path_ = home_ + "ADDR.DBF";
    data::AddressFiles files(ui_);
    ASSERT_TRUE(files.createAddressFile(path_, cursor_, engine_, {}));
    bool valid = false;
    ASSERT_TRUE(files.openQpwFile(path_, cursor_, engine_, &valid));
    ASSERT_TRUE(valid);
    for (int i = 0; i < 10; ++i) {
      ASSERT_TRUE(cursor_.append());
      ASSERT_TRUE(cursor_.setText("LNAME", QString("Person%1").arg(i)));
      ASSERT_TRUE(cursor_.setText("ZIP", QString("6060%1").arg(i)));
      ASSERT_TRUE(cursor_.setLogical("ISDEL", false));
      ASSERT_TRUE(cursor_.post());
    }
    for (uint32_t recno : {2u, 5u, 9u}) {
      cursor_.goTo(recno);
      ASSERT_TRUE(cursor_.edit());
      ASSERT_TRUE(cursor_.setLogical("ISDEL", true));
      ASSERT_TRUE(cursor_.post());
      ASSERT_TRUE(cursor_.deleteRecord());
    }
    ASSERT_EQ(cursor_.recordCount(), 10u);
  }

  TestDir dir_;
  QString home_;
  QString path_;
  QString tagId_ = "QP000001";
  platform::ScriptedUi ui_;
  platform::RecordingHelp help_;
  data::RecordCursor cursor_;
  data::Apollo engine_{&cursor_};
};

TEST_F(ReindexTest, RebuildDropsDeletedRecordsAndBuildsEveryTag) {
  makeAddressFile();
  // A stale tag that is no address tag must not survive the rebuild.
  ASSERT_NE(engine_.indexTag(QString(), "STRAY", "UPPER(CITY)"), 0);

  TQPReindex dialog(cursor_, engine_, ui_, help_);
  EXPECT_EQ(dialog.windowTitle(), "Rebuild indexes for ADDR.DBF");
  auto* gauge = dialog.findChild<QProgressBar*>("Gauge");
  auto* activity = dialog.findChild<QLabel*>("ActivityLabel");
  ASSERT_TRUE(gauge && activity);
  EXPECT_TRUE(gauge->isHidden());

  QStringList activities;
  int highest = -1;
  bool cancelHidden = true;
  QObject::connect(gauge, &QProgressBar::valueChanged, [&](int v) {
    highest = std::max(highest, v);
    if (activities.isEmpty() || activities.last() != activity->text())
      activities.append(activity->text());
    cancelHidden = cancelHidden && dialog.findChild<QPushButton*>("CancelButton")->isHidden();
  });
  QTest::mouseClick(dialog.findChild<QPushButton*>("ReindexButton"), Qt::LeftButton);

  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(activities.join('|').toStdString(),
            "Cleaning out old deleted records|Rebuilding indexes");
  EXPECT_TRUE(cancelHidden);
  EXPECT_EQ(highest, 100);
  EXPECT_TRUE(gauge->isHidden());
  EXPECT_EQ(ui_.busyDepth, 0);
  EXPECT_TRUE(ui_.shown.isEmpty());

  EXPECT_EQ(cursor_.recordCount(), 7u);
  EXPECT_TRUE(data::checkValidIndex(engine_));
  for (const QString& tag : data::addressTagCheckOrder())
    EXPECT_NE(engine_.tagArea(tag), 0) << tag.toStdString();
  EXPECT_EQ(engine_.tagArea("STRAY"), 0);
  ASSERT_TRUE(engine_.setOrder("LNAME"));
  cursor_.first();
  QStringList names;
  for (; !cursor_.eof(); cursor_.next()) names.append(cursor_.text("LNAME"));
  EXPECT_EQ(names.join(',').toStdString(),
            "Person0,Person2,Person3,Person5,Person6,Person7,Person9");
}

// A pack that fails is reported once the window is done, the deleted
// records stay, the tags are built all the same, and the window does not end
// as a success.
TEST_F(ReindexTest, FailedPackIsReportedAndTheTagsAreBuiltAllTheSame) {
  makeAddressFile();
  // The pack writes the new table beside the old one; a folder of that name
  // stands in its way.
  const QString blocker = path_ + ".new";
  ASSERT_TRUE(QDir().mkpath(blocker));

  TQPReindex dialog(cursor_, engine_, ui_, help_);
  QTest::mouseClick(dialog.findChild<QPushButton*>("ReindexButton"), Qt::LeftButton);
  ASSERT_TRUE(QDir().rmdir(blocker));

  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(ui_.infoTexts().size(), 1);
  EXPECT_TRUE(
      ui_.infoTexts()[0].startsWith("Unable to clean out old deleted records from ADDR.DBF\r\n"))
      << ui_.infoTexts()[0].toStdString();
  EXPECT_TRUE(ui_.infoTexts()[0].contains("ADDR.DBF.new")) << ui_.infoTexts()[0].toStdString();
  EXPECT_EQ(ui_.busyDepth, 0);
  EXPECT_EQ(cursor_.recordCount(), 10u);
  EXPECT_TRUE(data::checkValidIndex(engine_));
  for (const QString& tag : data::addressTagCheckOrder())
    EXPECT_NE(engine_.tagArea(tag), 0) << tag.toStdString();
}

TEST_F(ReindexTest, SystemRebuildRecreatesLostIndexesAndSkipsMissingTables) {
  const QString sysdata = home_ + "sysdata/";
  ASSERT_TRUE(QDir().mkpath(sysdata));
  data::SystemTables tables(sysdata, ui_);
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  // Letters, reports, envelopes and labels are made on first open; the
  // shipped label stock and state tables are missing here.
  for (auto t : {data::SystemTable::kLetter, data::SystemTable::kReport,
                 data::SystemTable::kEnvelope, data::SystemTable::kLabel}) {
    ASSERT_TRUE(tables.open(t, cursor, engine));
    cursor.close();
  }
  ASSERT_TRUE(cursor.openPath(sysdata + "REPORT.DBF"));
  for (const char* d : {"beta", "alpha", "gone"}) {
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("DESCRIPT", d));
    ASSERT_TRUE(cursor.post());
  }
  cursor.goTo(3);
  ASSERT_TRUE(cursor.deleteRecord());
  cursor.close();
  ASSERT_TRUE(QFile::remove(sysdata + "REPORT.CDX"));
  ASSERT_TRUE(QFile::remove(sysdata + "LETTER.CDX"));

  // Labels are in use elsewhere: passed over like the missing tables.
  data::RecordCursor holder;
  ASSERT_TRUE(holder.openPath(sysdata + "LABEL.DBF", true));

  TSystemReindex dialog(sysdata, ui_, help_);
  QTest::mouseClick(dialog.findChild<QPushButton*>("ReindexButton"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.rebuilt().join(',').toStdString(), "LETTER,ENVELOPE,REPORT");
  holder.close();
  EXPECT_TRUE(ui_.shown.isEmpty());
  EXPECT_TRUE(QFile::exists(sysdata + "LETTER.CDX"));

  ASSERT_TRUE(cursor.openPath(sysdata + "REPORT.DBF", true, "DESCRIPT"));
  EXPECT_EQ(cursor.recordCount(), 2u);
  cursor.first();
  EXPECT_EQ(cursor.text("DESCRIPT").toStdString(), "alpha");
  cursor.close();
  EXPECT_FALSE(QFile::exists(sysdata + "CSZ.DBF"));
}

}  // namespace
}  // namespace mainwindow
