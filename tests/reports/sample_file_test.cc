// The sample address file the build writes: it opens as an address file with
// a trusted index and holds the variety it is there to show.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/record_cursor.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace {

TEST(SampleFile, OpensWithItsIndexAndShowsWhatItShould) {
  // Opened from a copy: opening takes a lock and may touch the header.
  xbase::testing::TestDir dir;
  const QDir sample(QP_SAMPLE_DIR);
  for (const char* ext : {"DBF", "CDX", "FPT"}) {
    const QString name = QString("SAMPLE.") + ext;
    ASSERT_TRUE(
        QFile::copy(sample.filePath(name), QString::fromStdString(dir.file(name.toStdString()))))
        << name.toStdString();
  }
  platform::ScriptedUi ui;
  const QString tagId = "257LQA6";
  data::RecordCursor cursor;
  data::configureAddressCursor(cursor, &tagId);
  data::Apollo engine(&cursor);
  data::AddressFiles files(ui);
  bool indexValid = false;
  ASSERT_TRUE(files.openQpwFile(QString::fromStdString(dir.file("SAMPLE.DBF")), cursor, engine,
                                &indexValid));
  EXPECT_TRUE(indexValid);
  EXPECT_TRUE(ui.shown.isEmpty());
  EXPECT_GE(cursor.recordCount(), 190u);
  EXPECT_LE(cursor.recordCount(), 210u);

  int memos = 0, canadian = 0, zipPlus4 = 0, orgsAlone = 0;
  QSet<QString> states;
  QSet<QChar> accents;
  const QRegularExpression postal("^[A-Z]\\d[A-Z] \\d[A-Z]\\d$");
  const QRegularExpression plus4("^\\d{5}-\\d{4}$");
  for (cursor.first(); !cursor.eof(); cursor.next()) {
    if (!cursor.memo("MEMO").isEmpty()) ++memos;
    const QString name = cursor.text("FNAME") + cursor.text("LNAME");
    for (QChar c : {QChar(0xE9), QChar(0xFC), QChar(0xF1), QChar(0xF8)}) {
      if (name.contains(c)) accents.insert(c);
    }
    if (postal.match(cursor.text("ZIP")).hasMatch()) ++canadian;
    if (plus4.match(cursor.text("ZIP")).hasMatch()) ++zipPlus4;
    if (name.isEmpty() && !cursor.text("ORG").isEmpty()) ++orgsAlone;
    states.insert(cursor.text("STATE"));
    EXPECT_FALSE(cursor.logical("ISDEL"));
  }
  EXPECT_GE(memos, 5);
  EXPECT_EQ(accents.size(), 4);  // é, ü, ñ and ø, read back from Windows-1252
  EXPECT_GE(canadian, 5);
  EXPECT_GE(zipPlus4, 5);
  EXPECT_GE(orgsAlone, 3);
  EXPECT_GE(states.size(), 30);

  // The index finds what the records hold.
  ASSERT_TRUE(engine.setOrder("LNAME"));
  cursor.first();
  const QString firstLast = cursor.text("LNAME");
  EXPECT_TRUE(engine.seek(firstLast.toUpper()));
}

}  // namespace
