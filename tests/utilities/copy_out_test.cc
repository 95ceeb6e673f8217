// Copying records out without windows: the refusals before anything is
// written, the text file's lines and quoting, the DBF copy with its memos,
// overwriting (a table of the name in any letter case), a target in use,
// and a stop half way.
#include "utilities/copy_out.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "utilities/case_fixture.h"
#include "utilities/folder_bytes.h"
#include "xbase/table.h"

namespace utilities {
namespace {

class CopyOutTest : public CaseFileTest {
 protected:
  void SetUp() override {
    CaseFileTest::SetUp();
    engine.setDeleted(true);
    ASSERT_TRUE(engine.query("!ISDEL"));
  }
  QString path(const char* name) { return QString::fromStdString(dir.file(name)); }
  QByteArray bytes(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // n more records named R1.. with a memo each; the view is the live ones.
  void addRecords(int n) {
    for (int i = 1; i <= n; ++i) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", QString("R%1").arg(i)));
      ASSERT_TRUE(cursor.setMemo("MEMO", QString("memo %1").arg(i)));
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.query("!ISDEL"));
  }
  // A copied table's field values in record order.
  QStringList copied(const QString& p, const char* field, bool memo = false) {
    std::unique_ptr<xbase::Table> t;
    EXPECT_TRUE(xbase::Table::open(p.toStdString(), {}, &t));
    QStringList out;
    if (!t) return out;
    const int f = t->fieldIndex(field);
    for (t->goTop(); !t->eof(); t->skip(1)) {
      std::string v;
      EXPECT_TRUE(memo ? t->getMemo(f, &v) : t->getText(f, &v, true));
      out << QString::fromStdString(v);
    }
    return out;
  }
  // A copy of the address file at p, its records with memos, as an earlier
  // export left it.
  void writeOldCopy(const QString& p) {
    QDir().mkpath(QFileInfo(p).path());
    for (uint32_t r : {1u, 2u, 4u}) {
      cursor.goTo(r);
      ASSERT_TRUE(cursor.edit());
      ASSERT_TRUE(cursor.setMemo("MEMO", QString("old memo %1").arg(r)));
      ASSERT_TRUE(cursor.post());
    }
    ASSERT_TRUE(engine.query("!ISDEL"));
    ASSERT_FALSE(copyOut.copy(CopyKind::kDbf, p).failed);
  }
  QStringList shownLines() const {
    QStringList shown;
    for (const auto& m : ui.shown)
      shown << (m.kind == "info" ? "info: " + m.text : m.kind + " " + m.caption + ": " + m.text);
    return shown;
  }
  CopyOut copyOut{engine, ui};
};

TEST_F(CopyOutTest, RefusesBadTargetsBeforeWritingAnything) {
  const QString existing = path("old.txt");
  xbase::testing::writeFile(existing.toStdString(), "keep");
  // The address file under another name: a link to it, and its memo file.
  ASSERT_TRUE(QFile::link(cursor.path(), path("alias.dbf")));
  const QString memo = QString::fromStdString(cursor.table()->memoPath());
  struct Case {
    CopyKind kind;
    QString chosen;
    QList<bool> answers;
    QString result;
    QStringList shown;  // kind: text
  };
  const QString question = existing + " already exists.\r\nDo you want to overwrite it?";
  const Case cases[] = {
      {CopyKind::kDbf, "", {}, "(none)", {}},
      {CopyKind::kDbf, path("list.txt"), {}, "(none)", {"info: Must have a .DBF extension"}},
      {CopyKind::kDbf,
       path("ALIAS.DBF").replace("ALIAS.DBF", "alias.dbf"),
       {},
       "(none)",
       {"info: Cannot copy a file to itself!"}},
      {CopyKind::kText, cursor.path(), {}, "(none)", {"info: Cannot copy a file to itself!"}},
      // The address file's name in small letters is the address file.
      {CopyKind::kDbf,
       path("add0001.dbf"),
       {true},
       "(none)",
       {"info: Cannot copy a file to itself!"}},
      {CopyKind::kText, memo, {}, "(none)", {"info: Cannot copy a file to itself!"}},
      {CopyKind::kText, existing, {false}, "(none)", {"noyes Warning!: " + question}},
      {CopyKind::kText, existing, {true}, existing, {"noyes Warning!: " + question}},
      {CopyKind::kDbf, path("copy"), {}, path("copy.DBF"), {}},
      {CopyKind::kText, path("list"), {}, path("list.TXT"), {}},
      {CopyKind::kDbf, path("fine.dbf"), {}, path("fine.dbf"), {}},
  };
  for (const Case& c : cases) {
    ui.shown.clear();
    ui.answers = c.answers;
    EXPECT_EQ(copyOut.checkTarget(c.kind, c.chosen), c.result) << c.chosen.toStdString();
    QStringList shown;
    for (const auto& m : ui.shown)
      shown << (m.kind == "info" ? "info: " + m.text : m.kind + " " + m.caption + ": " + m.text);
    EXPECT_EQ(shown, c.shown) << c.chosen.toStdString();
  }
  EXPECT_EQ(bytes(existing), "keep");
  EXPECT_EQ(cursor.recordCount(), 4u);
}

TEST_F(CopyOutTest, TheTextFileHasOneQuotedLinePerRecordReadableBackExactly) {
  ASSERT_TRUE(cursor.append());
  ASSERT_TRUE(cursor.setText("LNAME", "O\"Brien, \"Jr\""));
  ASSERT_TRUE(cursor.setText("PREFIX", "Dr."));
  ASSERT_TRUE(cursor.setText("CITY", "Zürich"));
  ASSERT_TRUE(cursor.setText("DATE", "20240131"));
  ASSERT_TRUE(cursor.setText("CODES", "A,B"));
  ASSERT_TRUE(cursor.setMemo("MEMO", "not written"));
  ASSERT_TRUE(cursor.post());
  ASSERT_TRUE(engine.query("!ISDEL"));
  const QString target = path("out.txt");
  const CopyOut::Outcome out = copyOut.copy(CopyKind::kText, target);
  EXPECT_EQ(out.copied, 4);
  EXPECT_FALSE(out.failed || out.cancelled);
  const QByteArray text = bytes(target);
  const QList<QByteArray> lines = text.split('\n');
  // Three live records of the fixture and the new one: four lines, each
  // ended by CR LF.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[4].isEmpty());
  EXPECT_EQ(lines[0],
            "\"\",\"ann\",\"\",\"jones\",\"\",\"\",\"\",\"\",\"new york\",\"\",\"\",\"\",\"\","
            "\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r");
  // Quotes doubled, the accent in the file's code page, the stored date.
  EXPECT_EQ(lines[3],
            "\"Dr.\",\"\",\"\",\"O\"\"Brien, \"\"Jr\"\"\",\"\",\"\",\"\",\"\",\"Z\xFC"
            "rich\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"20240131\",\"\",\"\",\"A,B\"\r");
}

TEST_F(CopyOutTest, TheDbfCopyHasTheRecordsTheirMemosAndNoTagOrDeletedFlag) {
  cursor.goTo(1);
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setText("TAG", "TAG1"));
  ASSERT_TRUE(cursor.setMemo("MEMO", "first\r\nmemo"));
  ASSERT_TRUE(cursor.setText("STREET2", "Floor 2"));
  ASSERT_TRUE(cursor.post());
  ASSERT_TRUE(engine.query("!ISDEL"));
  // An old copy of the same name with its index: both are replaced.
  const QString target = path("copy.dbf");
  ASSERT_TRUE(engine.copyStructure(target));
  xbase::testing::writeFile(dir.file("copy.cdx"), "stale index");
  const CopyOut::Outcome out = copyOut.copy(CopyKind::kDbf, target);
  EXPECT_EQ(out.copied, 3);
  EXPECT_FALSE(out.failed);
  EXPECT_FALSE(QFile::exists(path("copy.cdx")));
  EXPECT_EQ(copied(target, "LNAME"), (QStringList{"jones", "smith", "brown"}));
  EXPECT_EQ(copied(target, "STREET2"), (QStringList{"Floor 2", "", ""}));
  EXPECT_EQ(copied(target, "CITY"), (QStringList{"new york", "new york", "new york"}));
  EXPECT_EQ(copied(target, "TAG"), (QStringList{"", "", ""}));
  EXPECT_EQ(copied(target, "ISDEL"), (QStringList{"", "", ""}));
  EXPECT_EQ(copied(target, "MEMO", true), (QStringList{"first\r\nmemo", "", ""}));
}

TEST_F(CopyOutTest, AStopAfterTenOfAHundredLeavesTenRecords) {
  ASSERT_TRUE(engine.query(""));
  ASSERT_TRUE(engine.zap());
  addRecords(100);
  for (CopyKind kind : {CopyKind::kDbf, CopyKind::kText}) {
    const QString target = path(kind == CopyKind::kDbf ? "ten.dbf" : "ten.txt");
    std::vector<int> percents;
    const CopyOut::Outcome out = copyOut.copy(kind, target, [&](int copied, int percent) {
      percents.push_back(percent);
      return copied < 10;
    });
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.copied, 10);
    EXPECT_EQ(percents.back(), 10);
    if (kind == CopyKind::kDbf) {
      EXPECT_EQ(copied(target, "LNAME").size(), 10);
      EXPECT_EQ(copied(target, "MEMO", true).back(), "memo 10");
    } else {
      EXPECT_EQ(bytes(target).count("\r\n"), 10);
    }
  }
}

TEST_F(CopyOutTest, AFailedWriteSaysSo) {
  // A folder in the way of the text file, a target the engine cannot make.
  QDir().mkpath(path("taken.txt"));
  for (CopyKind kind : {CopyKind::kText, CopyKind::kDbf}) {
    ui.shown.clear();
    const QString target = kind == CopyKind::kText ? path("taken.txt") : path("nofolder/x.dbf");
    const CopyOut::Outcome out = copyOut.copy(kind, target);
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(ui.infoTexts(), QStringList{"There was an error copying"});
  }
}

// "backup.dbf" is "BACKUP.DBF": names are looked up without regard to
// case, so a table of the name, its memo file or its index in any letter
// case is overwritten only when the user agrees, and No keeps every byte.
TEST_F(CopyOutTest, ATableOfTheNameInAnyCaseIsAskedAboutAndNoKeepsEveryByte) {
  struct Case {
    const char* folder;
    QStringList removed;  // of the old copy's BACKUP.DBF and BACKUP.FPT
    const char* index;    // an index file left there, or null
    const char* named;    // the file the question names
  };
  const Case cases[] = {
      {"both", {}, nullptr, "BACKUP.DBF"},
      {"memo", {"BACKUP.DBF"}, nullptr, "BACKUP.FPT"},
      {"index", {"BACKUP.DBF", "BACKUP.FPT"}, "Backup.cdx", "Backup.cdx"},
  };
  for (const Case& c : cases) {
    const QString out = path(c.folder);
    writeOldCopy(out + "/BACKUP.DBF");
    for (const QString& name : c.removed) ASSERT_TRUE(QFile::remove(out + "/" + name));
    if (c.index) xbase::testing::writeFile((out + "/" + c.index).toStdString(), "index");
    const auto before = folderBytes(out);
    ui.shown.clear();
    ui.answers = {false};
    EXPECT_EQ(copyOut.checkTarget(CopyKind::kDbf, out + "/backup.dbf"), "(none)") << c.folder;
    EXPECT_EQ(shownLines(), QStringList{"noyes Warning!: " + out + "/" + c.named +
                                        " already exists.\r\nDo you want to overwrite it?"})
        << c.folder;
    EXPECT_EQ(folderBytes(out), before) << c.folder;
  }

  // Yes: the old table of the name makes way, and the copy's memos are its own.
  const QString target = path("both/backup.dbf");
  ui.answers = {true};
  ASSERT_EQ(copyOut.checkTarget(CopyKind::kDbf, target), target);
  const CopyOut::Outcome done = copyOut.copy(CopyKind::kDbf, target);
  EXPECT_FALSE(done.failed);
  EXPECT_EQ(done.copied, 3);
  EXPECT_EQ(QDir(path("both")).entryList(QDir::Files), (QStringList{"backup.dbf", "backup.fpt"}));
  EXPECT_EQ(copied(target, "MEMO", true), (QStringList{"old memo 1", "old memo 2", "old memo 4"}));
}

// A table of the target's name that another cursor has open (here or in
// another program) is refused as in use before anything is asked, removed
// or written: its index too stays.
TEST_F(CopyOutTest, ATargetOpenElsewhereIsRefusedBeforeAnythingIsTouched) {
  const QString out = path("out2");
  writeOldCopy(out + "/BACKUP.DBF");
  xbase::testing::writeFile((out + "/BACKUP.CDX").toStdString(), "index");
  std::unique_ptr<xbase::Table> elsewhere;
  ASSERT_TRUE(xbase::Table::open((out + "/BACKUP.DBF").toStdString(), {}, &elsewhere));
  const auto before = folderBytes(out);
  for (const QString& target : {out + "/backup.dbf", out + "/BACKUP.DBF"}) {
    const QString inUse = "Cannot copy to " + target + ": file in use by another program or user";
    ui.shown.clear();
    ui.answers = {true};
    EXPECT_EQ(copyOut.checkTarget(CopyKind::kDbf, target), "(none)");
    EXPECT_EQ(shownLines(), QStringList{"info: " + inUse});
    ui.shown.clear();
    const CopyOut::Outcome o = copyOut.copy(CopyKind::kDbf, target);
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.copied, 0);
    EXPECT_EQ(ui.infoTexts(), QStringList{inUse});
    EXPECT_EQ(folderBytes(out), before);
  }
}

}  // namespace
}  // namespace utilities
