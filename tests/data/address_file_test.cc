// Address files: creation with the user's widths, the 26 tags as outsiders
// read them, opening, refusal of other tables, index validity.
#include "data/address_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <vector>

#include "data/address_fields.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"
#include "xbase/table.h"

namespace data {
namespace {

using xbase::testing::TestDir;

// Runs the xbase tool with the given arguments and returns its standard output as UTF-8; it waits
// up to 60 seconds and does not look at the exit status.
QString runTool(const QStringList& args) {
  QProcess p;
  p.start(QP_XBASE_TOOL, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test a fresh temporary folder and a cursor set up with a fixed tag id; engine and
// files are built from members declared above them, so this declaration order has to stay.
struct Fixture {
  TestDir dir;
  platform::ScriptedUi ui;
  // tagId is a member so that the pointer handed to configureAddressCursor stays valid for as long
  // as the fixture lives.
  QString tagId = "257LQA6";
  RecordCursor cursor;
  Apollo engine{&cursor};
  AddressFiles files{ui};

  Fixture() { configureAddressCursor(cursor, &tagId); }
  QString path(const QString& name) const {
    return QString::fromStdString(dir.file(name.toStdString()));
  }
};

TEST(AddressFile, CreatedFileHasTheSchemaWidthsAndTagsOutsidersSee) {
  Fixture f;
  const QString file = f.path("ADD0001.DBF");
  // Only the named fields get custom widths and every other field keeps its default, as the
  // expected list below is built; the cursor is closed again afterwards.
  ASSERT_TRUE(f.files.createAddressFile(file, f.cursor, f.engine, {{"LNAME", 20}, {"ZIP", 12}}));
  EXPECT_FALSE(f.cursor.isOpen());
  EXPECT_TRUE(f.ui.shown.isEmpty());

  const QString info = runTool({"info", file});
  // Fields in file order with their widths.
  QStringList expectedFields;
  for (const StoredField& s : addressStoredFields()) {
    int width = s.defaultWidth;
    if (QString(s.name) == "LNAME") width = 20;
    if (QString(s.name) == "ZIP") width = 12;
    // Each expected line is two spaces, the name padded on the right to 10 columns, the type, and
    // the width right-aligned in 3 columns, so a width of 20 shows as " 20".
    expectedFields << QString("  %1 %2 %3").arg(s.name, -10).arg(s.type).arg(width, 3);
  }
  EXPECT_TRUE(info.contains(expectedFields.join('\n'))) << info.toStdString();
  // The 26 tags, in creation order, with their exact expressions.
  qsizetype at = 0;
  int n = 0;
  for (const TagDef& t : addressTags()) {
    QString line = QString("  %1 %2\n    key: %3\n").arg(++n).arg(t.name, t.expression);
    qsizetype found = info.indexOf(line, at);
    ASSERT_GE(found, 0) << line.toStdString() << info.toStdString();
    at = found;
  }
  // The tool's check report starts with the tag count, which is 26 for an address file.
  EXPECT_TRUE(runTool({"check", file}).startsWith("ok: 26 tags"));

  // Perl XBase reads the file: every field with its width.
  QProcess perl;
  // Perl's XBase module reads the file as an outside program would; the one-liner prints
  // name:length pairs joined by commas.
  perl.start("perl", {"-MXBase", "-e",
                      "my $t = XBase->new(shift) or die XBase->errstr; "
                      "my @n = $t->field_names; my @l = $t->field_lengths; "
                      "print join(',', map { qq($n[$_]:$l[$_]) } 0..$#n), qq(\\n);",
                      file});
  perl.waitForFinished(30000);
  QString perlFields = QString::fromUtf8(perl.readAllStandardOutput()).trimmed();
  // The start, a middle run and the end cover both custom widths and the fields next to them.
  EXPECT_TRUE(perlFields.startsWith("LNAME:20,FNAME:30,MIDDLE:1,")) << perlFields.toStdString();
  EXPECT_TRUE(perlFields.contains("ZIP:12,COUNTRY:30,DATE:15,")) << perlFields.toStdString();
  EXPECT_TRUE(perlFields.endsWith("ISDEL:1,TAG:8,MEMO:10")) << perlFields.toStdString();

  // Perl XBase's index reader sees the same tags with the same keys (it lists
  // them in the directory's name order).
  QProcess walk;
  // cdx_walk.pl prints one tab-separated line per tag, with the tag name in column 0 and the key
  // expression in column 3.
  walk.start("perl", {QP_SOURCE_DIR "/tests/tools/cdx_walk.pl", f.path("ADD0001.CDX")});
  walk.waitForFinished(30000);
  QStringList perlTags;
  for (const QString& line :
       QString::fromUtf8(walk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
    QStringList cols = line.split('\t');
    perlTags << cols.value(0) + " " + cols.value(3);
  }
  QStringList ourTags;
  for (const TagDef& t : addressTags()) ourTags << QString(t.name) + " " + t.expression;
  // Both lists are sorted because the walker gives tags in name order, not in creation order.
  perlTags.sort();
  ourTags.sort();
  EXPECT_EQ(perlTags.join('|').toStdString(), ourTags.join('|').toStdString());

  bool indexValid = false;
  ASSERT_TRUE(f.files.openQpwFile(file, f.cursor, f.engine, &indexValid));
  EXPECT_TRUE(indexValid);
  EXPECT_EQ(f.cursor.field("LNAME")->width, 20);
  EXPECT_EQ(f.cursor.field("ZIP")->width, 12);
}

// Fields shown at their width in the grid follow the width of the file that
// is open; fields with a grid width of their own keep it.
TEST(AddressFile, GridWidthsOfFieldsShownAtTheirWidthFollowTheFile) {
  Fixture f;
  const QString wide = f.path("WIDE.DBF");
  const QString plain = f.path("PLAIN.DBF");
  ASSERT_TRUE(f.files.createAddressFile(wide, f.cursor, f.engine,
                                        {{"EMAIL", 70}, {"FAX", 25}, {"LNAME", 50}}));
  ASSERT_TRUE(f.files.createAddressFile(plain, f.cursor, f.engine, {}));
  struct Case {
    QString file;
    int email, fax, street, lname;
  } cases[] = {{wide, 70, 25, 40, 20}, {plain, 40, 40, 40, 20}, {wide, 70, 25, 40, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    ASSERT_TRUE(f.files.openTableFile(c.file, f.cursor));
    EXPECT_EQ(f.cursor.field("EMAIL")->displayWidth, c.email);
    EXPECT_EQ(f.cursor.field("FAX")->displayWidth, c.fax);
    EXPECT_EQ(f.cursor.field("STREET")->displayWidth, c.street);
    EXPECT_EQ(f.cursor.field("LNAME")->displayWidth, c.lname);
    // Closing between cases makes each open start from a closed cursor.
    f.cursor.close();
  }
}

TEST(AddressFile, CreationFailuresSayWhy) {
  Fixture f;
  // A path inside a missing folder gives "Create failed"; clear() empties the recorded messages
  // before the next case.
  EXPECT_FALSE(f.files.createAddressFile(f.path("no/such/folder/A.DBF"), f.cursor, f.engine, {}));
  EXPECT_EQ(f.ui.infoTexts(), QStringList{"Create failed"});
  f.ui.clear();
  // A width the engine refuses: the file is not made and nothing stays open.
  EXPECT_FALSE(f.files.createAddressFile(f.path("B.DBF"), f.cursor, f.engine, {{"LNAME", 300}}));
  // A width the engine refuses gives a message other than the one for a missing folder.
  EXPECT_EQ(f.ui.infoTexts(), QStringList{"File creation failed"});
  EXPECT_FALSE(f.cursor.isOpen());
}

TEST(AddressFile, OpenRefusesMissingFilesAndOtherTables) {
  Fixture f;
  const QString missing = f.path("NONE.DBF");
  // A null indexValid pointer is accepted.
  EXPECT_FALSE(f.files.openQpwFile(missing, f.cursor, f.engine, nullptr));
  EXPECT_EQ(f.ui.infoTexts(), QStringList{"File " + missing + " not found"});

  // Every stored field but TAG.
  f.ui.clear();
  // Builds a table with every address field except TAG, at default widths, so it differs from an
  // address file by that one field.
  xbase::FieldList fields;
  for (const StoredField& s : addressStoredFields()) {
    if (QString(s.name) == "TAG") continue;
    xbase::FieldDef d;
    d.name = s.name;
    d.type = xbase::FieldType(s.type);
    d.length = uint16_t(s.defaultWidth);
    fields.push_back(d);
  }
  const QString other = f.path("NOTAG.DBF");
  ASSERT_TRUE(xbase::Table::create(other.toStdString(), fields));
  EXPECT_FALSE(f.files.openQpwFile(other, f.cursor, f.engine, nullptr));
  // The message separates its lines with "\r\n" and lists two possible causes.
  EXPECT_EQ(f.ui.infoTexts(),
            QStringList{"Unable to open " + other +
                        "\r\n\r\n * May not be a Quillpost file.\r\n * May be in use by another "
                        "program or user"});
  EXPECT_FALSE(f.cursor.isOpen());
}

TEST(AddressFile, FileInUseElsewhereIsRefused) {
  Fixture f;
  const QString file = f.path("ADD0001.DBF");
  ASSERT_TRUE(f.files.createAddressFile(file, f.cursor, f.engine, {}));
  RecordCursor holder;
  // holder keeps the file open in a second cursor while openQpwFile tries it, and the attempt is
  // refused with an "Unable to open" message.
  ASSERT_TRUE(holder.openPath(file));
  EXPECT_FALSE(f.files.openQpwFile(file, f.cursor, f.engine, nullptr));
  ASSERT_EQ(f.ui.infoTexts().size(), 1);
  EXPECT_TRUE(f.ui.infoTexts()[0].startsWith("Unable to open "));
}

TEST(AddressFile, MissingOrUntrustedIndexIsInvalidUntilRebuilt) {
  Fixture f;
  const QString file = f.path("ADD0001.DBF");
  ASSERT_TRUE(f.files.createAddressFile(file, f.cursor, f.engine, {}));
  // Without its CDX the table still opens, but the index is reported invalid.
  ASSERT_TRUE(QFile::remove(f.path("ADD0001.CDX")));

  // indexValid starts out true, so the check below shows that openQpwFile writes false into it.
  bool indexValid = true;
  ASSERT_TRUE(f.files.openQpwFile(file, f.cursor, f.engine, &indexValid));
  EXPECT_FALSE(indexValid);

  // Every tag but the last one checked (TAG).
  for (const TagDef& t : addressTags()) {
    if (QString(t.name) != "TAG") ASSERT_GT(f.engine.indexTag({}, t.name, t.expression), 0);
  }
  // With only TAG missing, checkValidIndex already rejects the index.
  EXPECT_FALSE(checkValidIndex(f.engine));
  // The tags are built in one pass; the gauge hook hears of them one tag
  // after another, 0 to 100 each, as the rebuild's gauge counts them.
  std::vector<int> reports;
  // The hook records each progress value it hears.
  f.engine.setGaugeHook([&](int p) {
    reports.push_back(p);
    return true;
  });
  ASSERT_TRUE(f.files.buildAddressTags(f.cursor, f.engine));
  f.engine.setGaugeHook(nullptr);
  EXPECT_TRUE(checkValidIndex(f.engine));
  // runs counts each start or drop in progress, one per tag, and increase adds up the rises inside
  // each run; with 26 tags, each going from 0 to 100, runs is 26 and increase is 2600.
  int runs = 0, increase = 0;
  for (size_t i = 0; i < reports.size(); ++i) {
    if (i == 0 || reports[i] < reports[i - 1]) {
      ++runs;
    } else {
      increase += reports[i] - reports[i - 1];
    }
    // The last value of each run, whether before a drop or at the very end, has to be 100.
    if (i + 1 == reports.size() || reports[i + 1] < reports[i]) EXPECT_EQ(reports[i], 100);
  }
  EXPECT_EQ(runs, int(addressTags().size()));
  EXPECT_EQ(increase, 100 * int(addressTags().size()));
  f.cursor.close();

  // Left as a crash leaves it: the change marker beside the table.
  QFile marker(file + ".dirty");
  ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
  marker.close();
  ASSERT_TRUE(f.files.openQpwFile(file, f.cursor, f.engine, &indexValid));
  EXPECT_FALSE(indexValid);
}

TEST(AddressFile, NewFileNames) {
  TestDir dir;
  QString folder = QString::fromStdString(dir.path());
  EXPECT_EQ(proposeNewFileName(folder), "ADD0001");
  for (const char* name : {"ADD0001.DBF", "add0002.dbf", "ADD0004.DBF"}) {
    QFile file(folder + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // The lowest unused number is proposed, filling the gap at 3 rather than going past 4, and
  // existing names are matched regardless of case, so add0002.dbf counts.
  EXPECT_EQ(proposeNewFileName(folder), "ADD0003");

  struct Case {
    const char* name;
    bool valid;
  } cases[] = {{"ADD0001", true}, {"_x", true},       {"a1_b2c3d", true},   {"", false},
               {"1abc", false},   {"abc.def", false}, {"abcdefghi", false}, {"../x", false},
               {"a b", false},    {"é", false}};
  // Per these cases a valid name starts with a letter or underscore, continues with letters,
  // digits or underscores, and has at most 8 characters; empty names, a leading digit, dots,
  // slashes, blanks and non-ASCII letters are refused.
  for (const Case& c : cases)
    EXPECT_EQ(validNewFileName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

}  // namespace
}  // namespace data
