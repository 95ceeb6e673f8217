// quillpost-batch export as a script runs it, aimed at the files of other
// tables: a table, memo file or index of the target's name in any letter
// case is asked about (No without --yes, and every byte kept), and one that
// another program holds open is refused as in use and left alone.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "support/batch_run.h"
#include "support/test_dir.h"
#include "utilities/folder_bytes.h"
#include "xbase/table.h"

namespace utilities {
namespace {

using testsupport::BatchRun;

class ExportBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QDir(home.path()).mkpath("out2"));
  }
  BatchRun exportRun(const QStringList& args) {
    return testsupport::runBatch(home.path(), QStringList{"export"} + args);
  }
  QString file(const QString& name) const { return home.filePath(name); }
  // A table with a memo in every record, as an earlier export of the sample
  // left it under the name given.
  void writeOldExport(const QString& name) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file(name)).path()));
    const BatchRun run = exportRun({"--file", "SAMPLE.DBF", "--dbf", name});
    ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
    std::unique_ptr<xbase::Table> t;
    ASSERT_TRUE(xbase::Table::open(file(name).toStdString(), {}, &t));
    const int memo = t->fieldIndex("MEMO");
    for (t->goTop(); !t->eof(); t->skip(1)) {
      ASSERT_TRUE(t->edit());
      ASSERT_TRUE(t->setMemo(memo, "kept memo " + std::to_string(t->recno())));
      ASSERT_TRUE(t->post());
    }
    ASSERT_TRUE(t->close());
  }
  QStringList memos(const QString& name) {
    std::unique_ptr<xbase::Table> t;
    EXPECT_TRUE(xbase::Table::open(file(name).toStdString(), {}, &t));
    QStringList out;
    if (!t) return out;
    for (t->goTop(); !t->eof(); t->skip(1)) {
      std::string v;
      const xbase::Status s = t->getMemo(t->fieldIndex("MEMO"), &v);
      if (!s) {
        ADD_FAILURE() << "record " << t->recno() << ": " << s.toString();
        break;
      }
      out << QString::fromStdString(v);
    }
    return out;
  }

  QTemporaryDir home;
};

TEST_F(ExportBatchTest, ATableOfTheNameInOtherLettersIsOverwrittenOnlyWithYes) {
  writeOldExport("out2/BACKUP.DBF");
  const QStringList kept = memos("out2/BACKUP.DBF");
  ASSERT_FALSE(kept.isEmpty());
  const auto before = folderBytes(file("out2"));
  const QStringList args = {"--file", "SAMPLE.DBF", "--dbf", "out2/backup.dbf"};

  const BatchRun refused = exportRun(args);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.messages.contains("Warning!: " + file("out2/BACKUP.DBF") +
                                        " already exists.\nDo you want to overwrite it? No"))
      << refused.messages.toStdString();
  EXPECT_FALSE(refused.messages.contains("Copied"));
  EXPECT_EQ(folderBytes(file("out2")), before);
  EXPECT_EQ(memos("out2/BACKUP.DBF"), kept);

  const BatchRun done = exportRun(args + QStringList{"--yes"});
  ASSERT_EQ(done.exitCode, 0) << done.messages.toStdString();
  EXPECT_TRUE(done.messages.contains(
      QString("Copied %1 records to %2").arg(kept.size()).arg(file("out2/backup.dbf"))))
      << done.messages.toStdString();
  // One table of the name, with memo files of its own: the sample's.
  EXPECT_EQ(QDir(file("out2")).entryList(QDir::Files), (QStringList{"backup.dbf", "backup.fpt"}));
  EXPECT_EQ(memos("out2/backup.dbf").size(), kept.size());
  EXPECT_NE(memos("out2/backup.dbf"), kept);
}

// Another program holds the target open: nothing is asked, written or
// removed, not even the index, whatever --yes says.
TEST_F(ExportBatchTest, ATargetOpenInAnotherProgramIsRefusedAsInUse) {
  writeOldExport("out2/BACKUP.DBF");
  xbase::testing::writeFile(file("out2/BACKUP.CDX").toStdString(), "its index");
  // An address file of its own folder, exported while the sample is held.
  writeOldExport("round/ROUND.DBF");
  struct Case {
    QStringList args;
    QString held;    // the table the other program has open
    QString folder;  // where nothing may change
    QString target;  // as named in the refusal
  };
  const Case cases[] = {
      {{"--file", "SAMPLE.DBF", "--dbf", "out2/backup.dbf"},
       "out2/BACKUP.DBF",
       "out2",
       "out2/backup.dbf"},
      {{"--file", "SAMPLE.DBF", "--dbf", "out2/BACKUP.DBF"},
       "out2/BACKUP.DBF",
       "out2",
       "out2/BACKUP.DBF"},
      {{"--file", file("round/ROUND.DBF"), "--rebuild-index", "--dbf", "DATA/sample.dbf"},
       "DATA/SAMPLE.DBF",
       "DATA",
       "DATA/sample.dbf"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<xbase::Table> elsewhere;
    ASSERT_TRUE(xbase::Table::open(file(c.held).toStdString(), {}, &elsewhere));
    const auto before = folderBytes(file(c.folder));
    const BatchRun run = exportRun(c.args + QStringList{"--yes"});
    EXPECT_EQ(run.exitCode, 1) << c.target.toStdString();
    EXPECT_TRUE(run.messages.contains("Cannot copy to " + file(c.target) +
                                      ": file in use by another program or user"))
        << run.messages.toStdString();
    EXPECT_FALSE(run.messages.contains("already exists")) << c.target.toStdString();
    EXPECT_EQ(folderBytes(file(c.folder)), before) << c.target.toStdString();
  }
}

}  // namespace
}  // namespace utilities
