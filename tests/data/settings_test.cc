// The settings file: INI rules, typed reads and writes, the tag identifier
// and the new-file widths; the file read once for any number of lookups and
// again only when it changed on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "data/clock.h"
#include "data/ini_file.h"
#include "data/new_file_widths.h"
#include "data/settings.h"
#include "data/tag_id.h"
#include "platform/scripted_ui.h"

namespace data {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath(QStringLiteral("QUILLP.ini")); }
  void put(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray bytes() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void TearDown() override { Clock::setNowForTests(QDateTime()); }

  QTemporaryDir dir_;
};

TEST_F(SettingsTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
  Settings s(path());
  EXPECT_EQ(s.readString("MRU", "Item1", "none"), "none");
  EXPECT_EQ(s.readInt("Label", "DefaultFontSize", 12), 12);
  EXPECT_TRUE(s.readBool("Misc", "GettingStarted", true));
  EXPECT_FALSE(QFile::exists(path()));
  ASSERT_TRUE(s.writeBool("Misc", "GettingStarted", true));
  EXPECT_EQ(bytes(), "[Misc]\nGettingStarted=1\n");
}

void setModified(const QString& file, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
}

struct stat statOf(const QString& file) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
  return st;
}

// Every window makes its own Settings and asks for its own values; the file
// is read from disk once for all of them.
TEST_F(SettingsTest, ManyLookupsReadTheFileOnce) {
  put("[Misc]\nGettingStarted=1\nGlobalTagId=ABC\n[Letter]\nDefaultFontSize=12\n");
  setModified(path(), 1000000000);
  const std::uint64_t before = IniFile::diskReads();
  for (int i = 0; i < 100; ++i) {
    Settings s(path());
    EXPECT_TRUE(s.readBool("Misc", "GettingStarted", false));
    EXPECT_EQ(s.readString("misc", "globaltagid"), "ABC");
    EXPECT_EQ(s.readInt("Letter", "DefaultFontSize", 0), 12);
    EXPECT_FALSE(s.hasKey("Letter", "DefaultFontName"));
    EXPECT_EQ(s.readSection("Misc").size(), 2);
    EXPECT_EQ(s.ini().sectionNames(), (QStringList{"Misc", "Letter"}));
  }
  EXPECT_EQ(IniFile::diskReads() - before, 1u);

  // The program's own writes leave nothing to read again, for this object
  // or any other.
  Settings writer(path());
  ASSERT_TRUE(writer.writeString("Misc", "GlobalTagId", "XYZ"));
  ASSERT_TRUE(writer.writeValues("Dialing", {{"Port", "2"}, {"Method", "1"}}));
  ASSERT_TRUE(writer.removeKey("Misc", "GettingStarted"));
  for (int i = 0; i < 10; ++i) {
    Settings s(path());
    EXPECT_EQ(s.readString("Misc", "GlobalTagId"), "XYZ");
    EXPECT_EQ(s.readInt("Dialing", "Port", 0), 2);
    EXPECT_FALSE(s.hasKey("Misc", "GettingStarted"));
  }
  EXPECT_EQ(IniFile::diskReads() - before, 1u);
  EXPECT_EQ(bytes(),
            "[Misc]\nGlobalTagId=XYZ\n[Letter]\nDefaultFontSize=12\n\n[Dialing]\nPort=2\n"
            "Method=1\n");
}

// A change made on disk by anyone else is seen at the next lookup, and read
// once.
TEST_F(SettingsTest, AChangeOnDiskIsSeen) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* now;  // GlobalTagId after the change
    bool justWritten = false;
  };
  const Case cases[] = {
      {"rewritten in place, longer",
       [this] {
         const time_t was = statOf(path()).st_mtim.tv_sec;
         put("[Misc]\nGlobalTagId=LONGER12\n");
         setModified(path(), was);
       },
       "LONGER12"},
      {"rewritten in place, same size, later time",
       [this] {
         const time_t was = statOf(path()).st_mtim.tv_sec;
         put("[Misc]\nGlobalTagId=CHANGED\n");
         setModified(path(), was + 5);
       },
       "CHANGED"},
      {"replaced by a file of the same size and time",
       [this] {
         const struct stat was = statOf(path());
         const QString other = dir_.filePath("other.ini");
         QFile f(other);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("[Misc]\nGlobalTagId=CHANGED\n");
         f.close();
         const timespec times[2] = {was.st_atim, was.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
         ASSERT_EQ(
             ::rename(QFile::encodeName(other).constData(), QFile::encodeName(path()).constData()),
             0);
       },
       "CHANGED"},
      {"removed", [this] { ASSERT_TRUE(QFile::remove(path())); }, "none"},
      // Written just now and read at once, then rewritten in place within
      // the same tick of the file times: size, time and inode all stay.
      {"rewritten in the tick it was read in",
       [this] {
         const struct stat was = statOf(path());
         put("[Misc]\nGlobalTagId=CHANGED\n");
         const timespec times[2] = {was.st_atim, was.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path()).constData(), times, 0), 0);
         ASSERT_EQ(statOf(path()).st_size, was.st_size);
         ASSERT_EQ(statOf(path()).st_ino, was.st_ino);
       },
       "CHANGED", /*justWritten=*/true},
  };
  time_t when = 1000000000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A time of its own for each case's file, so that the state the case
    // before left is no stand-in for it.
    when += 1000;
    put("[Misc]\nGlobalTagId=BEFORE0\n");
    if (!c.justWritten) setModified(path(), when);
    EXPECT_EQ(Settings(path()).readString("Misc", "GlobalTagId"), "BEFORE0");
    const std::uint64_t before = IniFile::diskReads();
    c.change();
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Settings(path()).readString("Misc", "GlobalTagId", "none"), c.now);
    // A file that changed a moment ago is read again until its time is past.
    if (!c.justWritten) EXPECT_EQ(IniFile::diskReads() - before, QFile::exists(path()) ? 1u : 0u);
  }
}

TEST_F(SettingsTest, NumbersLogicalsAndValuesThatAreNoNumber) {
  put("[S]\nA=abc\nB=0x1F\nC=0\nD=-3\nE= 42 \nF=12abc\nG=\nH=0X10\n");
  Settings s(path());
  EXPECT_EQ(s.readInt("S", "A", 7), 7);
  EXPECT_TRUE(s.readBool("S", "A", true));
  EXPECT_FALSE(s.readBool("S", "A", false));
  EXPECT_EQ(s.readInt("S", "B", 0), 31);
  EXPECT_FALSE(s.readBool("S", "C", true));
  EXPECT_TRUE(s.readBool("S", "D", false));
  EXPECT_EQ(s.readInt("S", "D", 0), -3);
  EXPECT_EQ(s.readInt("S", "E", 0), 42);
  EXPECT_EQ(s.readInt("S", "F", 5), 5);
  EXPECT_EQ(s.readInt("S", "G", 5), 5);
  EXPECT_EQ(s.readInt("S", "H", 0), 16);
}

TEST_F(SettingsTest, SectionsAndKeysMatchWithoutRegardToCase) {
  put("[misc]\ngettingstarted=1\n");
  Settings s(path());
  EXPECT_TRUE(s.readBool("MISC", "GettingStarted", false));
  ASSERT_TRUE(s.writeString("Misc", "GETTINGSTARTED", "0"));
  EXPECT_EQ(bytes(), "[misc]\ngettingstarted=0\n");
}

TEST_F(SettingsTest, AWriteKeepsEveryOtherLineByteForByte) {
  const QByteArray before =
      "; Quillpost settings\r\n"
      "[MRU]\r\n"
      "Item1=/home/a/DATA/ADD0001.DBF\r\n"
      "\r\n"
      "[Envelope Feed]\r\n"
      "Orientation = 1\r\n"
      "# a comment\r\n"
      "[Letter]\r\n"
      "DefaultFontName=Times New Roman, Bold\r\n"
      "no equals sign here\r\n"
      "Tail=x";
  put(before);
  Settings s(path());
  EXPECT_EQ(s.readInt("Envelope Feed", "Orientation", 0), 1);
  EXPECT_EQ(s.readString("Letter", "DefaultFontName"), "Times New Roman, Bold");

  ASSERT_TRUE(s.writeString("Envelope Feed", "Orientation", "2"));
  ASSERT_TRUE(s.writeString("MRU", "Item2", "/tmp/x,y.dbf"));
  ASSERT_TRUE(s.writeString("Letter", "Tail", "y"));
  ASSERT_TRUE(s.writeInt("Envelope Printer", "Bin", 3));
  EXPECT_EQ(bytes(),
            "; Quillpost settings\r\n"
            "[MRU]\r\n"
            "Item1=/home/a/DATA/ADD0001.DBF\r\n"
            "Item2=/tmp/x,y.dbf\r\n"
            "\r\n"
            "[Envelope Feed]\r\n"
            "Orientation = 2\r\n"
            "# a comment\r\n"
            "[Letter]\r\n"
            "DefaultFontName=Times New Roman, Bold\r\n"
            "no equals sign here\r\n"
            "Tail=y\r\n"
            "\r\n"
            "[Envelope Printer]\r\n"
            "Bin=3\r\n");
  EXPECT_EQ(s.readString("MRU", "Item2"), "/tmp/x,y.dbf");
  // Only the settings file is left in the folder: no temporary file.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"QUILLP.ini"});
}

TEST_F(SettingsTest, WritingTheSameValueLeavesTheFileAlone) {
  put("[A]\nk = v \n");
  Settings s(path());
  ASSERT_TRUE(s.writeString("A", "K", "v"));
  EXPECT_EQ(bytes(), "[A]\nk = v \n");
}

TEST_F(SettingsTest, Windows1252OnDiskAndRefusedCharacters) {
  Settings s(path());
  const QString text = QStringLiteral("M\u00fcller caf\u00e9 \u20ac");
  ASSERT_TRUE(s.writeString("Adding", "DefaultCountry", text));
  EXPECT_EQ(bytes(), "[Adding]\nDefaultCountry=M\xfcller caf\xe9 \x80\n");
  EXPECT_EQ(s.readString("Adding", "DefaultCountry"), text);

  EXPECT_FALSE(s.writeString("Adding", "DefaultCountry", QStringLiteral("\u2713 yes")));
  EXPECT_TRUE(s.lastError().contains("U+2713")) << s.lastError().toStdString();
  EXPECT_EQ(s.readString("Adding", "DefaultCountry"), text);
  EXPECT_FALSE(s.writeString("Adding", "DefaultCountry", "two\r\nlines"));
  EXPECT_FALSE(s.writeString("A]B", "Key", "v"));
  EXPECT_FALSE(s.writeString("A", "K=ey", "v"));
  EXPECT_EQ(bytes(), "[Adding]\nDefaultCountry=M\xfcller caf\xe9 \x80\n");
}

TEST_F(SettingsTest, RemovingKeysAndSections) {
  put("[A]\nx=1\ny=2\n[B]\nz=3\n");
  Settings s(path());
  ASSERT_TRUE(s.removeKey("a", "X"));
  ASSERT_TRUE(s.removeSection("b"));
  EXPECT_EQ(bytes(), "[A]\ny=2\n");
}

// A file an editor saved with a UTF-8 byte-order mark: the first section is
// read like any other, and a write keeps the mark and every other byte.
TEST_F(SettingsTest, ByteOrderMarkBeforeTheFirstSectionIsSkipped) {
  const QByteArray body = "[MRU]\r\nItem1=C:/DATA/ADD0001.DBF\r\n[Misc]\r\nGettingStarted=1\r\n";
  put("\xEF\xBB\xBF" + body);
  Settings s(path());
  EXPECT_EQ(s.readString("MRU", "Item1"), "C:/DATA/ADD0001.DBF");
  EXPECT_TRUE(s.ini().hasSection("MRU"));
  EXPECT_EQ(s.ini().sectionNames(), (QStringList{"MRU", "Misc"}));
  ASSERT_TRUE(s.writeString("MRU", "Item2", "B.DBF"));
  EXPECT_EQ(bytes(),
            "\xEF\xBB\xBF[MRU]\r\nItem1=C:/DATA/ADD0001.DBF\r\nItem2=B.DBF\r\n[Misc]\r\n"
            "GettingStarted=1\r\n");
  // Only at the very start is it a mark.
  put(QByteArray("\r\n\xEF\xBB\xBF[MRU]\r\nItem1=X\r\n"));
  EXPECT_EQ(s.readString("MRU", "Item1", "none"), "none");
}

TEST_F(SettingsTest, GlobalTagIdIsMadeOnceAndStored) {
  Clock::setNowForTests(QDateTime(QDate(1997, 3, 15), QTime(10, 20, 30)));
  Settings s(path());
  platform::ScriptedUi ui;
  EXPECT_EQ(RunTagId(ui).load(s), "257LQA6");
  EXPECT_EQ(s.readString("Misc", "GlobalTagId"), "257LQA6");
  Clock::setNowForTests(QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1)));
  EXPECT_EQ(RunTagId(ui).load(s), "257LQA6");
}

// The run's tag identifier survives a settings file that cannot be written:
// every read of the run gives the same one, a new one made by clearing the
// tags too, and the user is told once.
TEST_F(SettingsTest, TagIdOfTheRunHoldsWhenTheSettingsFileCannotBeWritten) {
  Clock::setNowForTests(QDateTime(QDate(1997, 3, 15), QTime(10, 20, 30)));
  platform::ScriptedUi ui;
  Settings unwritable(dir_.filePath("no such folder/QUILLP.ini"));
  RunTagId run(ui);
  EXPECT_EQ(run.load(unwritable), "257LQA6");
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts()[0].startsWith("Unable to write the settings file "))
      << ui.infoTexts()[0].toStdString();
  EXPECT_TRUE(ui.infoTexts()[0].endsWith(
      "\r\nRecords you tag stay tagged only until you close Quillpost."));

  // Later reads (the preferences read it again) keep it, a second later too.
  Clock::setNowForTests(QDateTime(QDate(1997, 3, 15), QTime(10, 20, 31)));
  EXPECT_EQ(run.load(unwritable), "257LQA6");
  run.save(unwritable, "257LQA9");
  EXPECT_EQ(run.load(unwritable), "257LQA9");
  EXPECT_EQ(run.id(), "257LQA9");
  EXPECT_EQ(ui.infoTexts().size(), 1);

  // A file that can be written keeps the identifier for the next run, and
  // nothing is said.
  platform::ScriptedUi quiet;
  Settings s(path());
  RunTagId first(quiet);
  EXPECT_EQ(first.load(s), "257LQA7");
  first.save(s, "257LQA8");
  RunTagId next(quiet);
  Clock::setNowForTests(QDateTime(QDate(2001, 1, 1), QTime(1, 1, 1)));
  EXPECT_EQ(next.load(s), "257LQA8");
  EXPECT_TRUE(quiet.shown.isEmpty());
}

TEST_F(SettingsTest, NewFileWidthsOutOfRangeBecomeDefaults) {
  put("[NewFileFieldLengths]\nFieldZIP=3\nFieldLNAME=20\nFieldCITY=abc\n");
  Settings s(path());
  NewFileWidths w = loadNewFileWidths(s);
  EXPECT_EQ(w.zip, 10);
  EXPECT_EQ(w.lname, 20);
  EXPECT_EQ(w.city, 30);
  EXPECT_EQ(w.width("street2"), 40);
  EXPECT_EQ(w.width("MIDDLE"), 0);

  put("[NewFileFieldLengths]\nFieldZIP=90\n");
  EXPECT_EQ(loadNewFileWidths(s).zip, 10);

  w.zip = 81;
  w.fname = 5;
  ASSERT_TRUE(saveNewFileWidths(s, w));
  const QList<Settings::KeyValue> saved = s.readSection("NewFileFieldLengths");
  ASSERT_EQ(saved.size(), 18);
  EXPECT_EQ(s.readInt("NewFileFieldLengths", "FieldZIP", 0), 10);
  EXPECT_EQ(s.readInt("NewFileFieldLengths", "FieldFNAME", 0), 5);
  EXPECT_EQ(s.readInt("NewFileFieldLengths", "FieldUSER2", 0), 40);
  EXPECT_EQ(newFileWidthDefaults(), NewFileWidths());
  EXPECT_EQ(NewFileWidths::fieldNames().size(), NewFileWidths::kCount);
  EXPECT_EQ(w.byFieldName().value("LNAME"), 20);
  EXPECT_EQ(w.byFieldName().size(), NewFileWidths::kCount);
}

}  // namespace
}  // namespace data
