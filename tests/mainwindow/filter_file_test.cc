// Saved filter files: the 18 lines in their order and code page, short and
// odd files, and the Save Filter and Restore Filter dialogs' name rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "mainwindow/filter_file.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

using xbase::testing::readFile;
using xbase::testing::TestDir;
using xbase::testing::writeFile;

// Every criterion holding its own name, so that a line tells where it came from.
data::FilterValues namedValues() {
  // Eighteen names, one for each criterion index in index order. The loop below reads
  // kFilterCriterionCount of them.
  static const char* names[] = {"Last", "First",  "Title",  "Org",     "Street", "Address 2",
                                "Zip",  "City",   "State",  "Country", "Phone",  "Phone 2",
                                "Fax",  "E-mail", "User 1", "User 2",  "Date",   "Codes"};
  data::FilterValues v;
  for (int i = 0; i < data::kFilterCriterionCount; ++i) v.texts[i] = names[i];
  return v;
}

TEST(FilterFile, LinesInFileOrderInWindows1252) {
  data::FilterValues v = namedValues();
  v.texts[data::kFilterLast] = QString::fromUtf8("Müller");
  // The file order differs from the index order: Date and Codes come before User 1 and User 2.
  // Every line, the last included, ends in CRLF, and ü is written as the single byte 0xFC.
  v.texts[data::kFilterCodes] = " $C ";  // blanks are part of a criterion
  v.taggedOnly = true;
  QByteArray bytes;
  QString error;
  ASSERT_TRUE(encodeFilterFile(v, &bytes, &error)) << error.toStdString();
  EXPECT_EQ(bytes.toStdString(),
            "M\xFCller\r\nFirst\r\nTitle\r\nOrg\r\nStreet\r\nAddress 2\r\nZip\r\nCity\r\n"
            "State\r\nCountry\r\nPhone\r\nPhone 2\r\nFax\r\nE-mail\r\nDate\r\n $C \r\n"
            "User 1\r\nUser 2\r\n");

  data::FilterValues back;
  // back starts with the flag set, so the equality with v holds only if decoding leaves taggedOnly
  // untouched.
  back.taggedOnly = true;  // not in the file: left as it was
  decodeFilterFile(bytes, &back);
  EXPECT_EQ(back, v);
}

TEST(FilterFile, TextsTheFileCannotHoldAreRefused) {
  // The first text has letters outside Windows-1252. The second would split into an extra line and
  // shift every later criterion.
  for (const QString& text : {QString::fromUtf8("Łódź"), QString("two\nlines")}) {
    data::FilterValues v;
    v.texts[data::kFilterCity] = text;
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(encodeFilterFile(v, &bytes, &error)) << text.toStdString();
    EXPECT_TRUE(error.startsWith("The filter cannot be saved: ")) << error.toStdString();
  }
}

TEST(FilterFile, ShortAndLongFiles) {
  struct Case {
    const char* bytes;
    QString last, first, title, user2;
  };
  // In the last case the 18th line lands in User 2, following the file order, and the extra 19th
  // line is ignored.
  const Case cases[] = {
      {"", "", "", "", ""},
      {"jones", "jones", "", "", ""},                      // no line break at all
      {"jones\nmary\n", "jones", "mary", "", ""},          // LF only
      {"jones\r\n\r\nboss\r\n", "jones", "", "boss", ""},  // an empty line stays a criterion
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n"
       "17\r\n18\r\nextra\r\n",
       "1", "2", "3", "18"},
  };
  for (const Case& c : cases) {
    // Starting from the named values shows that decoding replaces every criterion, emptying those
    // the file has no line for.
    data::FilterValues v = namedValues();  // whatever was there before goes
    v.taggedOnly = true;
    decodeFilterFile(QByteArray(c.bytes), &v);
    EXPECT_EQ(v.texts[data::kFilterLast], c.last) << c.bytes;
    EXPECT_EQ(v.texts[data::kFilterFirst], c.first) << c.bytes;
    EXPECT_EQ(v.texts[data::kFilterTitle], c.title) << c.bytes;
    EXPECT_EQ(v.texts[data::kFilterUser2], c.user2) << c.bytes;
    // Codes is the 16th line, so files with fewer than three line breaks must leave it empty
    // rather than keep "Codes".
    if (QByteArray(c.bytes).count('\n') < 3) {
      EXPECT_EQ(v.texts[data::kFilterCodes], "");
    }
    EXPECT_TRUE(v.taggedOnly);
  }
}

class FilterFileDialogsTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so dir exists before home is built from it, and
  // ui before dialogs takes it.
  FilterFileDialogsTest() : home(QString::fromStdString(dir.path()) + "/"), dialogs(ui, home) {}

  TestDir dir;
  QString home;
  platform::ScriptedUi ui;
  FilterFileDialogs dialogs;
};

TEST_F(FilterFileDialogsTest, SaveNameRules) {
  data::FilterValues v;
  v.texts[data::kFilterLast] = "jones";
  const std::string jonesLine = "jones\r\n";
  struct Case {
    QString chosen;
    bool saved;
    QString file;  // the file written, relative to home
    QString message;
  };
  const Case cases[] = {
      {"jones", true, "jones.FLT", ""},
      {"smith.flt", true, "smith.flt", ""},
      {"jones.txt", false, "jones.txt", "Must have a .FLT extension"},
      {"a.b", false, "a.b", "Must have a .FLT extension"},
      {"", false, "", ""},  // cancelled
  };
  for (const Case& c : cases) {
    ui.clear();
    // An empty case maps to a null QString, which the scripted chooser hands back as a cancelled
    // dialog.
    ui.fileNames = {c.chosen.isEmpty() ? QString() : home + c.chosen};
    EXPECT_EQ(dialogs.save(v), c.saved) << c.chosen.toStdString();
    if (!c.file.isEmpty()) {
      EXPECT_EQ(QFile::exists(home + c.file), c.saved) << c.file.toStdString();
    }
    if (c.saved) {
      // Only the first line is compared. The remaining 17 lines hold the empty criteria.
      EXPECT_EQ(readFile((home + c.file).toStdString()).substr(0, jonesLine.size()), jonesLine);
    }
    EXPECT_EQ(ui.infoTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
  EXPECT_EQ(ui.shown.first().kind, "save");
}

TEST_F(FilterFileDialogsTest, OverwriteIsAskedAndNoKeepsTheOldFile) {
  const std::string old = (home + "jones.FLT").toStdString();
  writeFile(old, "old\r\n");
  data::FilterValues v;
  v.texts[data::kFilterLast] = "new";

  // A bare name gets ".FLT" appended, so the question names jones.FLT. Answering No returns false
  // and leaves the old bytes in place.
  ui.fileNames = {home + "jones"};
  ui.answers = {false};
  EXPECT_FALSE(dialogs.save(v));
  ASSERT_EQ(ui.shown.size(), 2);
  EXPECT_EQ(ui.shown[1].kind, "noyes");
  EXPECT_EQ(ui.shown[1].text, home + "jones.FLT already exists.\r\nDo you want to overwrite it?");
  EXPECT_EQ(ui.shown[1].caption, "Warning!");
  EXPECT_EQ(readFile(old), "old\r\n");

  ui.fileNames = {home + "jones.FLT"};
  ui.answers = {true};
  EXPECT_TRUE(dialogs.save(v));
  EXPECT_EQ(readFile(old).substr(0, 5), "new\r\n");
}

TEST_F(FilterFileDialogsTest, SaveStartsInTheProgramFolderThenWhereTheLastWent) {
  ASSERT_TRUE(QDir().mkpath(home + "lists"));
  data::FilterValues v;
  ui.fileNames = {home + "lists/a"};
  ASSERT_TRUE(dialogs.save(v));
  // The second save is cancelled. Only the folder its chooser opened in matters: the folder of the
  // previous save, with a trailing slash.
  ui.fileNames = {QString()};
  dialogs.save(v);
  ASSERT_EQ(ui.shown.size(), 2);
  EXPECT_EQ(ui.shown[0].text, home);
  EXPECT_EQ(ui.shown[1].text, home + "lists/");
}

TEST_F(FilterFileDialogsTest, RestoreRefusesOtherFilesAndKeepsTheTaggedFlag) {
  writeFile((home + "list.txt").toStdString(), "jones\r\n");
  writeFile((home + "list.FLT").toStdString(), "jones\r\n");
  data::FilterValues v = namedValues();
  v.taggedOnly = true;

  // A wrong extension and a missing file are both refused with one message each and leave v as it
  // was. A good file replaces every criterion but keeps taggedOnly.
  ui.fileNames = {home + "list.txt"};
  EXPECT_FALSE(dialogs.restore(&v));
  EXPECT_EQ(ui.infoTexts(), QStringList{"Must be a Filter (.FLT) file"});
  EXPECT_EQ(v.texts[data::kFilterLast], "Last");

  ui.clear();
  ui.fileNames = {home + "missing.FLT"};
  EXPECT_FALSE(dialogs.restore(&v));
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts()[0].startsWith("The filter file ")) << ui.infoTexts()[0].toStdString();
  EXPECT_EQ(v.texts[data::kFilterLast], "Last");

  ui.clear();
  ui.fileNames = {home + "list.FLT"};
  EXPECT_TRUE(dialogs.restore(&v));
  EXPECT_TRUE(ui.infoTexts().isEmpty());
  EXPECT_EQ(ui.shown[0].kind, "open");
  EXPECT_EQ(ui.shown[0].text, home);
  EXPECT_EQ(v.texts[data::kFilterLast], "jones");
  EXPECT_EQ(v.texts[data::kFilterFirst], "");
  EXPECT_TRUE(v.taggedOnly);
}

}  // namespace
}  // namespace mainwindow
