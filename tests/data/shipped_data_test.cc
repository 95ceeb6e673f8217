/*
 * Checks the system tables shipped in the QP_SHIPPED_SYSDATA folder and how they are built and
 * installed. Each table must have its expected field layout, record count and single tag, and the
 * xbase tool must dump it byte for byte as its source CSV. The QP_MKTABLES tool is run on crafted
 * label CSVs and must reject any value the table would store differently from how it was written,
 * leaving no DBF or CDX behind. installShippedTables is checked for copying each shipped file into
 * a new folder, leaving the user's files untouched and never leaving a table copied without its
 * index.
 */
#include "data/shipped_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

#include "support/test_dir.h"
#include "xbase/table.h"

namespace data {
namespace {

using xbase::testing::readFile;
using xbase::testing::TestDir;
using xbase::testing::writeFile;

const std::string kShipped = QP_SHIPPED_SYSDATA;

// Builds entries like "LBLHEIGHT N 6.3" (numeric, 6 wide, 3 decimals) or "DESCRIPT C 60", joined
// by ", ". No separator goes before the first entry because s is still empty then.
std::string fieldList(const xbase::Table& t) {
  std::string s;
  for (const xbase::FieldDef& f : t.fields()) {
    // The type is printed as a single character, so the enum's value must be the type letter
    // itself.
    s += (s.empty() ? "" : ", ") + f.name + " " + static_cast<char>(f.type) + " " +
         std::to_string(f.length);
    // Zero decimals print nothing, so character fields stay as, say, "C 60".
    if (f.decimals) s += "." + std::to_string(f.decimals);
  }
  return s;
}

TEST(ShippedTables, HoldTheirCsvRowsWithTheirFieldsAndTag) {
  // Each case names a file in the shipped folder, its source CSV under data/, the exact field
  // list, the name of its only tag and its row count.
  struct Case {
    const char* dbf;
    const char* csv;
    std::string fields;
    const char* tag;
    const char* key;
    uint32_t rows;
  } cases[] = {
      {"LBLTPL.DBF", "lbltpl.csv",
       "DESCRIPT C 60, LBLHEIGHT N 6.3, LBLWIDTH N 6.3, NBRACROSS N 2, NBRDOWN N 2, "
       "TOPMARG N 6.3, LEFTMARG N 6.3, HORIZPITCH N 6.3, VERTPITCH N 6.3, SHEETWIDTH N 6.3, "
       "SHEETDEPTH N 6.3, PRINTER C 2, PAPERSIZE C 5, LBLSHAPE C 2, MANUFAC C 10, "
       "PRODTYPE C 25, MIDEXTRAX N 6.3, MIDEXTRAY N 6.3, ART C 12",
       "DESCRIPT", "UPPER(descript)", 378},
      {"CSZ.DBF", "csz.csv", "NAME C 20, STATE C 4, LOW_ZIP C 10, HIGH_ZIP C 10", "STATE",
       "UPPER(state)", 92},
  };
  for (const Case& c : cases) {
    // Failures then name the table they came from.
    SCOPED_TRACE(c.dbf);
    std::string path = kShipped + "/" + c.dbf;
    std::unique_ptr<xbase::Table> t;
    // Read-only and not exclusive, so opening the shipped files does not change them.
    xbase::OpenOptions options;
    options.readOnly = true;
    options.exclusive = false;
    ASSERT_TRUE(xbase::Table::open(path, options, &t));
    EXPECT_EQ(fieldList(*t), c.fields);
    EXPECT_EQ(t->codePage().id(), 1252);
    EXPECT_EQ(t->recordCount(), c.rows);
    // ASSERT rather than EXPECT, because the lines below address order 1 directly.
    ASSERT_EQ(t->orderCount(), 1);
    EXPECT_EQ(t->tagName(1), c.tag);
    EXPECT_EQ(t->tagArea(c.tag), 1);
    ASSERT_NE(t->orderInfo(1), nullptr);
    std::vector<std::string> problems;
    // Only the first problem is printed, and only after checking that the list is not empty.
    EXPECT_TRUE(t->checkIndexes(&problems)) << (problems.empty() ? "" : problems[0]);
    EXPECT_TRUE(t->indexTrusted());
    // Closed before the external tool opens the same file.
    t->close();

    // Every value as the CSV has it, read back through the engine.
    std::string csv = readFile(std::string(QP_SOURCE_DIR) + "/data/" + c.csv);
    // Fails here instead of comparing the dump against nothing.
    ASSERT_FALSE(csv.empty());
    QProcess dump;
    dump.start(QP_XBASE_TOOL, {"dump", QString::fromStdString(path), "--format", "csv"});
    // Waits at most 30 seconds; false means the tool did not finish.
    ASSERT_TRUE(dump.waitForFinished(30000));
    EXPECT_EQ(dump.exitCode(), 0);
    // Compared whole, so the header, quoting, number text such as "1.000" and row order must all
    // match the CSV.
    EXPECT_EQ(dump.readAllStandardOutput().toStdString(), csv);
  }
}

TEST(ShippedTables, LabelTemplatesWalkInDescriptionOrder) {
  std::unique_ptr<xbase::Table> t;
  xbase::OpenOptions options;
  options.readOnly = true;
  options.exclusive = false;
  ASSERT_TRUE(xbase::Table::open(kShipped + "/LBLTPL.DBF", options, &t));
  // setOrder takes the order number that tagArea looks up from the tag name.
  ASSERT_TRUE(t->setOrder(t->tagArea("DESCRIPT")));
  // The key is UPPER(descript), so the upper-case search finds the mixed-case "Avery 5160
  // Address".
  ASSERT_TRUE(t->seek("AVERY 5160 "));
  ASSERT_TRUE(t->found());
  std::string descript, across;
  ASSERT_TRUE(t->getText(0, &descript, true));
  ASSERT_TRUE(t->getText(t->fieldIndex("NBRACROSS"), &across, true));
  EXPECT_EQ(descript, "Avery 5160  Address");
  EXPECT_EQ(across, "3");
}

// The build refuses data that the table would store otherwise than written.
TEST(ShippedTables, BuildRefusesDataTheTableCannotHoldAsWritten) {
  const std::string header =
      "DESCRIPT,LBLHEIGHT,LBLWIDTH,NBRACROSS,NBRDOWN,TOPMARG,LEFTMARG,HORIZPITCH,VERTPITCH,"
      "SHEETWIDTH,SHEETDEPTH,PRINTER,PAPERSIZE,LBLSHAPE,MANUFAC,PRODTYPE,MIDEXTRAX,MIDEXTRAY,ART\n";
  // The tail supplies the last eight values, PRINTER through ART with ART empty. Combined with the
  // 11 values before it, each row has the 19 fields the header names.
  const std::string tail = ",LJ,LTR,RR,AVERY,MISCELLANEOUS,0.000,0.000,\n";
  // Cases in order: a quoted comma stays inside one value; a header that lists only two fields;
  // 5+8=13 values instead of 19; 61 characters for DESCRIPT C 60; 1.0004 where N 6.3 keeps three
  // decimals; 300 in NBRACROSS N 2; non-numeric "one"; an unclosed quote.
  struct Case {
    std::string csv;
    const char* why;  // in the message; empty for data that builds
  } cases[] = {
      {header + "\"A, B\",1.000,2.625,3,10,0.500,0.156,2.781,1.000,8.500,11.000" + tail, ""},
      {"DESCRIPT,LBLWIDTH\n", "header"},
      {header + "A,1.000,2.625,3,10" + tail, "values, expected 19"},
      {header + std::string(61, 'x') + ",1.000,2.625,3,10,0.500,0.156,2.781,1.000,8.500,11.000" +
           tail,
       "longer than 60"},
      {header + "A,1.0004,2.625,3,10,0.500,0.156,2.781,1.000,8.500,11.000" + tail,
       "would be stored as"},
      {header + "A,1.000,2.625,300,10,0.500,0.156,2.781,1.000,8.500,11.000" + tail, "does not fit"},
      {header + "A,one,2.625,3,10,0.500,0.156,2.781,1.000,8.500,11.000" + tail, "not a number"},
      {header + "\"A,1.000", "quote"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    TestDir dir;
    writeFile(dir.file("lbltpl.csv"), c.csv);
    // A valid csz.csv is placed beside it, so only the label data decides the outcome. The same
    // folder is passed as both arguments.
    writeFile(dir.file("csz.csv"), readFile(std::string(QP_SOURCE_DIR) + "/data/csz.csv"));
    QProcess run;
    run.start(QP_MKTABLES,
              {QString::fromStdString(dir.path()), QString::fromStdString(dir.path())});
    ASSERT_TRUE(run.waitForFinished(30000));
    std::string message = run.readAllStandardError().toStdString();
    bool built = QFile::exists(QString::fromStdString(dir.file("LBLTPL.DBF")));
    // An empty reason marks a case that must build.
    if (*c.why == 0) {
      EXPECT_EQ(run.exitCode(), 0) << message;
      EXPECT_TRUE(built);
      continue;
    }
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
    EXPECT_FALSE(built);
    // A failed build leaves neither the table nor its index.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.file("LBLTPL.CDX"))));
  }
}

// target() is a subfolder of a fresh TestDir that the fixture does not create, so
// installShippedTables must make it.
class InstallShipped : public ::testing::Test {
 protected:
  QString share() const { return QString::fromStdString(kShipped); }
  QString target() const { return QString::fromStdString(dir_.file("sysdata")); }
  std::string targetFile(const std::string& name) const { return dir_.file("sysdata/" + name); }
  TestDir dir_;
};

TEST_F(InstallShipped, CopiesEveryFileIntoANewFolder) {
  QString error;
  ASSERT_TRUE(installShippedTables(share(), target(), &error)) << error.toStdString();
  for (const QString& name : shippedTableFiles()) {
    std::string file = name.toStdString();
    // Every listed file must arrive byte for byte.
    EXPECT_EQ(readFile(targetFile(file)), readFile(kShipped + "/" + file)) << file;
  }
  // Again: everything is there, nothing changes.
  EXPECT_TRUE(installShippedTables(share(), target(), &error));
}

TEST_F(InstallShipped, NeverOverwritesOrPairsWithAForeignIndex) {
  QDir().mkpath(target());
  // The user's own edited CSZ (named in lower case) and a lone label index.
  writeFile(targetFile("csz.dbf"), "mine");
  // The user's CSZ table has a lower-case name but must still be recognised, and a lone label
  // index must keep LBLTPL.DBF from being copied next to it.
  writeFile(targetFile("LBLTPL.CDX"), "old index");
  QString error;
  ASSERT_TRUE(installShippedTables(share(), target(), &error)) << error.toStdString();
  EXPECT_EQ(readFile(targetFile("csz.dbf")), "mine");
  EXPECT_EQ(readFile(targetFile("LBLTPL.CDX")), "old index");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(targetFile("CSZ.CDX"))));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(targetFile("LBLTPL.DBF"))));
  // Only the two files written above remain: nothing was added.
  EXPECT_EQ(QDir(target()).entryList(QDir::Files).size(), 2);
}

TEST_F(InstallShipped, MissingSourceIsReportedAndLeavesNoHalfTable) {
  QString source = QString::fromStdString(dir_.file("share"));
  QDir().mkpath(source);
  // The source lacks CSZ.CDX, so CSZ.DBF must not be copied without its index.
  for (const char* name : {"LBLTPL.DBF", "LBLTPL.CDX", "CSZ.DBF"})
    QFile::copy(share() + "/" + name, source + "/" + name);
  QString error;
  EXPECT_FALSE(installShippedTables(source, target(), &error));
  // The error names the missing file and both folders, in native separators.
  EXPECT_EQ(error, "Unable to copy CSZ.CDX into " + QDir::toNativeSeparators(target()) +
                       ": it is missing from " + QDir::toNativeSeparators(source));
  // The complete LBLTPL pair, copied earlier, stays. entryList sorts names, so CDX comes before
  // DBF.
  EXPECT_EQ(QDir(target()).entryList(QDir::Files), QStringList({"LBLTPL.CDX", "LBLTPL.DBF"}));
}

}  // namespace
}  // namespace data
