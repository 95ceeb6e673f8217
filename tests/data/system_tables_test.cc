// System tables: created when missing, their tag rebuilt when the index is
// gone, damaged files kept aside, files in use never moved.
#include "data/system_tables.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace data {
namespace {

using xbase::testing::TestDir;

struct Fixture {
  TestDir dir;
  QString sysdata = QString::fromStdString(dir.path()) + "/sysdata/";
  platform::ScriptedUi ui;
  RecordCursor cursor;
  Apollo engine{&cursor};
  SystemTables tables{sysdata, ui};
  Fixture() { QDir().mkpath(sysdata); }

  // Opens (or first makes) REPORT.DBF, adds a report and closes it again.
  void addReport(const QString& description) {
    ASSERT_TRUE(tables.openReportTable(cursor, engine));
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("DESCRIPT", description));
    ASSERT_TRUE(cursor.post());
    cursor.close();
  }

  // Opens LETTER.DBF and expects the file there kept aside as kept, with
  // its bytes, and a new empty table in its place.
  void expectLetterKeptAside(const QString& kept, const QByteArray& bytes) {
    ASSERT_TRUE(tables.openLetterTable(cursor, engine));
    EXPECT_EQ(ui.infoTexts(), QStringList{"The file LETTER.DBF could not be read. It was kept as " +
                                          kept + " and a new empty one was created."});
    QFile file(sysdata + kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(cursor.recordCount(), 0u);
  }
};

TEST(SystemTables, FirstRunCreatesEachUserTableEmptyWithItsTag) {
  struct Case {
    SystemTable table;
    const char* file;
    int fields;
    const char* firstFields;
  } cases[] = {
      {SystemTable::kLetter, "LETTER.DBF", 2, "DESCRIPT,RTF"},
      {SystemTable::kReport, "REPORT.DBF", 3, "DESCRIPT,LAYOUT,BINARY"},
      {SystemTable::kEnvelope, "ENVELOPE.DBF", 3, "DESCRIPT,NUMBER,BINARY"},
      {SystemTable::kLabel, "LABEL.DBF", 22, "DESCRIPT,PRINTER,LBLHEIGHT"},
  };
  Fixture f;
  for (const Case& c : cases) {
    ASSERT_TRUE(f.tables.open(c.table, f.cursor, f.engine)) << c.file;
    EXPECT_TRUE(QFile::exists(f.sysdata + c.file));
    EXPECT_EQ(f.cursor.recordCount(), 0u);
    EXPECT_TRUE(f.cursor.isEmpty());
    ASSERT_EQ(int(f.cursor.fileFields().size()), c.fields) << c.file;
    QStringList names;
    for (const PersistentField& p : f.cursor.fields()) names << p.name;
    EXPECT_TRUE(names.join(',').startsWith(c.firstFields)) << names.join(',').toStdString();
    int order = f.engine.tagArea(systemTableTag(c.table));
    ASSERT_GT(order, 0) << c.file;
    EXPECT_EQ(f.cursor.table()->orderInfo(order)->rebuildDef().keyExpr, "UPPER(descript)");
  }
  // Label stock numbers keep their decimals.
  ASSERT_TRUE(f.tables.openLabelTable(f.cursor, f.engine));
  const xbase::FieldDef& height = f.cursor.fileFields()[2];
  EXPECT_EQ(height.length, 6);
  EXPECT_EQ(height.decimals, 3);
  EXPECT_TRUE(f.ui.shown.isEmpty());
}

TEST(SystemTables, MissingIndexIsRecreatedAndRowsKept) {
  Fixture f;
  f.addReport("Phone list");
  ASSERT_TRUE(QFile::remove(f.sysdata + "REPORT.CDX"));

  ASSERT_TRUE(f.tables.openReportTable(f.cursor, f.engine));
  EXPECT_TRUE(QFile::exists(f.sysdata + "REPORT.CDX"));
  EXPECT_GT(f.engine.tagArea("DESCRIPT"), 0);
  EXPECT_EQ(f.cursor.recordCount(), 1u);
  EXPECT_TRUE(f.engine.setOrder("DESCRIPT"));
  EXPECT_TRUE(f.engine.seek("PHONE"));
}

TEST(SystemTables, DamagedTableIsKeptAsideAndReplaced) {
  Fixture f;
  QFile bad(f.sysdata + "letter.dbf");  // any case of the name is found
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("this is not a table at all");
  bad.close();

  f.expectLetterKeptAside("letter.dbf.bad", "this is not a table at all");
  f.cursor.close();

  // A second damaged copy never overwrites the first one kept.
  for (const char* name : {"LETTER.DBF", "LETTER.FPT", "LETTER.CDX"})
    ASSERT_TRUE(QFile::remove(f.sysdata + name)) << name;
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("damaged again");
  bad.close();
  f.ui.clear();
  ASSERT_TRUE(f.tables.openLetterTable(f.cursor, f.engine));
  EXPECT_TRUE(f.ui.infoTexts().value(0).contains("kept as letter.dbf.bad2"));
  EXPECT_TRUE(QFile::exists(f.sysdata + "letter.dbf.bad"));
}

// A table that is there but does not open holds the user's definitions: it
// is kept aside, never written over, whatever keeps it from opening.
TEST(SystemTables, TableWhoseMemoFileIsGoneIsKeptAsideNotOverwritten) {
  Fixture f;
  ASSERT_TRUE(f.tables.openLetterTable(f.cursor, f.engine));
  ASSERT_TRUE(f.cursor.append());
  ASSERT_TRUE(f.cursor.setText("DESCRIPT", "Thank you note"));
  ASSERT_TRUE(f.cursor.setMemo("RTF", "{\\rtf1 Dear friend}"));
  ASSERT_TRUE(f.cursor.post());
  f.cursor.close();
  QFile dbf(f.sysdata + "LETTER.DBF");
  ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
  const QByteArray before = dbf.readAll();
  dbf.close();
  ASSERT_TRUE(QFile::remove(f.sysdata + "LETTER.FPT"));

  f.expectLetterKeptAside("LETTER.DBF.bad", before);
  EXPECT_TRUE(QFile::exists(f.sysdata + "LETTER.CDX.bad"));
  EXPECT_GT(f.engine.tagArea("DESCRIPT"), 0);
}

// A table made anew always gets its own index with its tag, whatever file
// of the index's name was left in the folder.
TEST(SystemTables, NewTableNextToALeftoverIndexGetsItsTag) {
  for (bool garbage : {false, true}) {
    SCOPED_TRACE(garbage ? "leftover of other bytes" : "leftover of the earlier table");
    Fixture f;
    f.addReport("Old report");
    ASSERT_TRUE(QFile::remove(f.sysdata + "REPORT.DBF"));
    if (garbage) {
      QFile cdx(f.sysdata + "report.cdx");
      ASSERT_TRUE(QFile::remove(f.sysdata + "REPORT.CDX"));
      ASSERT_TRUE(cdx.open(QIODevice::WriteOnly));
      cdx.write(QByteArray(1024, 'x'));
    }

    ASSERT_TRUE(f.tables.openReportTable(f.cursor, f.engine));
    EXPECT_TRUE(f.ui.shown.isEmpty());
    EXPECT_EQ(f.cursor.recordCount(), 0u);
    ASSERT_GT(f.engine.tagArea("DESCRIPT"), 0);
    f.cursor.close();
    f.addReport("New report");

    // The tag is the table's own: it is there on the next open and it works.
    ASSERT_TRUE(f.tables.openReportTable(f.cursor, f.engine));
    ASSERT_TRUE(f.engine.setOrder("DESCRIPT"));
    EXPECT_TRUE(f.engine.seek("NEW"));
    EXPECT_FALSE(f.engine.seek("OLD"));
    EXPECT_TRUE(f.ui.shown.isEmpty());
  }
}

TEST(SystemTables, TableInUseIsNeverMoved) {
  Fixture f;
  ASSERT_TRUE(f.tables.openLabelTable(f.cursor, f.engine));
  RecordCursor other;
  Apollo otherEngine(&other);
  EXPECT_FALSE(f.tables.openLabelTable(other, otherEngine));
  EXPECT_EQ(f.ui.infoTexts(), QStringList{"Unable to Open or Create LABEL.DBF"});
  EXPECT_FALSE(QFile::exists(f.sysdata + "LABEL.DBF.bad"));
  EXPECT_TRUE(f.cursor.isOpen());
}

TEST(SystemTables, ShippedTablesAreOpenedOnly) {
  Fixture f;
  EXPECT_FALSE(f.tables.openTemplateTable(f.cursor, f.engine));
  EXPECT_FALSE(f.tables.openCszTable(f.cursor, f.engine));
  EXPECT_EQ(f.ui.infoTexts(),
            (QStringList{"Unable to Open LBLTPL.DBF", "Unable to Open or Create CSZ.DBF"}));
  EXPECT_FALSE(QFile::exists(f.sysdata + "CSZ.DBF"));

  // One without its index gets its tag on open.
  xbase::FieldList fields(4);
  const char* names[] = {"NAME", "STATE", "LOW_ZIP", "HIGH_ZIP"};
  const int widths[] = {20, 4, 10, 10};
  for (int i = 0; i < 4; ++i) {
    fields[size_t(i)].name = names[i];
    fields[size_t(i)].length = uint16_t(widths[i]);
  }
  ASSERT_TRUE(xbase::Table::create((f.sysdata + "csz.dbf").toStdString(), fields));
  ASSERT_TRUE(f.tables.openCszTable(f.cursor, f.engine));
  int order = f.engine.tagArea("STATE");
  ASSERT_GT(order, 0);
  EXPECT_EQ(f.cursor.table()->orderInfo(order)->rebuildDef().keyExpr, "UPPER(state)");
}

}  // namespace
}  // namespace data

namespace data {
namespace {

// A session that ended without closing LABEL.DBF (killed, crashed) leaves
// the record it added, the count in the header behind and a marker that the
// index may have missed changes. The next open lists the design all the
// same: the tag is rebuilt rather than trusted.
TEST(SystemTables, ADesignAddedBeforeACrashIsListedAfterIt) {
  Fixture f;
  ASSERT_TRUE(f.tables.openLabelTable(f.cursor, f.engine));
  ASSERT_TRUE(f.cursor.append());
  ASSERT_TRUE(f.cursor.setText("DESCRIPT", "Club mailing"));
  ASSERT_TRUE(f.cursor.post());
  // The files as a killed process leaves them.
  const QString crashed = QString::fromStdString(f.dir.path()) + "/crashed/";
  QDir().mkpath(crashed);
  for (const QString& name : QDir(f.sysdata).entryList(QDir::Files)) {
    ASSERT_TRUE(QFile::copy(f.sysdata + name, crashed + name)) << name.toStdString();
  }
  f.cursor.close();

  platform::ScriptedUi ui;
  RecordCursor cursor;
  Apollo engine{&cursor};
  ASSERT_TRUE(SystemTables(crashed, ui).openLabelTable(cursor, engine));
  ASSERT_TRUE(engine.setOrder(1));
  cursor.first();
  ASSERT_FALSE(cursor.eof());
  EXPECT_EQ(cursor.text("DESCRIPT"), "Club mailing");
}

}  // namespace
}  // namespace data
