// The bulk-mail presort: which ZIP keys count, how the keys fall into
// packages and ADC sections, the ADC table itself, the run over an address
// file's view writing PRESORT.PSL, and the "Bulk Mail Presorting" window with
// its Cancel.
#include "labels/presort.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>

#include "address_gen.h"
#include "data/address_file.h"
#include "data/apollo.h"
#include "labels/bulk_mail_dialog.h"
#include "labels/presort_adc_table.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"
#include "support/whats_this.h"

namespace labels {
namespace {

using xbase::testing::TestDir;

// --- Keys and sections, without a file

TEST(PresortKeys, OnlyKeysStartingWithADigitWithinTheRangeCount) {
  // A key counts when it starts with a digit and sorts between "00000" and "99999-999". "-" sorts
  // before "9" and ":" after it, so "9999-" counts and "9:" does not. "0" and "0000" sort before
  // "00000", so they do not count either.
  struct Case {
    const char* key;
    bool counts;
  } cases[] = {
      {"12345", true},  {"00000", true},  {"99999", true},
      {"1", true},      {"12", true},  // short keys count
      {"9999-", true},                 // "-" sorts before "9"
      {"12 45", true},  {"", false},      {"A1234", false},
      {" 1234", false}, {"-1234", false}, {"0", false},  // sorts before "00000"
      {"0000", false},  {"9999A", false},                // after "99999-999"
      {"9:", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zipKeyCounts(c.key), c.counts) << '"' << c.key << '"';
}

// The ADC table has 96 rows, and their prefix texts hold 930 three-character prefixes with none
// repeated.
TEST(PresortKeys, AdcTableHas96RowsAndNoPrefixTwice) {
  const auto& rows = adcTable();
  ASSERT_EQ(rows.size(), 96u);
  std::set<std::string> seen;
  for (const AdcRow& row : rows) {
    // Each row keeps its prefixes as one Latin-1 text separated by single blanks.
    const QStringList prefixes = QString::fromLatin1(row.prefixes).split(' ');
    for (const QString& p : prefixes) {
      EXPECT_EQ(p.size(), 3) << row.name;
      EXPECT_TRUE(seen.insert(p.toStdString()).second) << p.toStdString() << " twice";
    }
  }
  EXPECT_EQ(seen.size(), 930u);
  // The names are printed as they stand, doubled blanks too.
  EXPECT_EQ(rows[0].name, "ALBANY NY 120");
  EXPECT_EQ(rows[25].name, "FARGO ND  580");
  EXPECT_EQ(rows[36].name, "LAS VEGAS  NV 890");
  EXPECT_EQ(rows[73].name, "SAN JUAN PR  006");
  EXPECT_EQ(rows[95].name, "WILMINGTON DE 197");
}

// adcRowOf searches each row's prefix text for the key's leading characters and returns the first
// row that holds them. "12" and "20" both fall in row 0 because its "120" contains them. No row
// holds "002", so it gets -1.
TEST(PresortKeys, AdcRowIsTheFirstRowHoldingThePrefix) {
  struct Case {
    const char* key;
    int row;  // 0-based, -1 none
  } cases[] = {
      {"12345", 0},  {"00599", 40}, {"34012", 46}, {"00212", -1}, {"12", 0},  // "12" is in "120"
      {"20", 0},                                                              // and so is "20"
      {"58012", 25}, {"19701", 95}, {"999", 74},
  };
  for (const Case& c : cases) EXPECT_EQ(adcRowOf(c.key), c.row) << c.key;
}

// A key with ten or more pieces gets its own 5-digit package. Keys under ten are pooled by their
// 3-digit prefix, and a pool of ten or more makes a 3-digit package; otherwise the keys go to
// their ADC row, or to Unknown. In the last case 12345 has 10 pieces, so 12346's 123 pool holds
// only 9 and goes to Albany, while 60601 and 60602 make 4 + 6 = 10. Sections come in the order
// 5-digit, 3-digit, ADC by table row, Unknown, and keys ascend within each.
TEST(PresortLines, PackagesSectionsAndTheirHeaders) {
  struct Case {
    const char* what;
    std::vector<ZipTally> tally;
    QStringList lines;
  } cases[] = {
      {"ten pieces: a 5-digit package", {{"12345", 10}}, {"** 5-digit 12345", "12345"}},
      {"nine and one: a 3-digit package",
       {{"12399", 1}, {"12345", 9}},
       {"** 3-digit 123", "12345", "12399"}},
      {"nine alone: its ADC", {{"12345", 9}}, {"** ADC ALBANY NY 120", "12345"}},
      {"prefix 005", {{"00599", 1}}, {"** ADC LONG ISLAND NY 117", "00599"}},
      {"prefix 340", {{"34012", 1}}, {"** ADC MIAMI FL 331", "34012"}},
      {"prefix 002 in no row", {{"00212", 1}}, {"** Unknown", "00212"}},
      {"a short key", {{"12", 1}}, {"** ADC ALBANY NY 120", "12"}},
      {"doubled blanks kept", {{"58012", 2}}, {"** ADC FARGO ND  580", "58012"}},
      {"nothing counted: not even a header", {}, {}},
      {"every section in its place",
       {{"00212", 1},
        {"34012", 3},
        {"00599", 2},
        {"60601", 4},
        {"60602", 6},
        {"99999", 12},
        {"12345", 10},
        {"12346", 9},
        {"34099", 2},
        {"00213", 1}},
       {"** 5-digit 12345", "12345", "** 5-digit 99999", "99999",  // ascending keys
        "** 3-digit 606", "60601", "60602",                        // 4 + 6 pieces
        "** ADC ALBANY NY 120", "12346",                           // row 1 (its 123 has 9)
        "** ADC LONG ISLAND NY 117", "00599",                      // row 41 before row 47
        "** ADC MIAMI FL 331", "34012", "34099",                   // ascending within
        "** Unknown", "00212", "00213"}},
  };
  for (const Case& c : cases) EXPECT_EQ(presortLines(c.tally), c.lines) << c.what;
}

// --- The run over an address file

QString folderOf(const TestDir& dir) {
  return QString::fromStdString(dir.path()) + "/";
}

QStringList fileLines(const QString& path) {
  QFile f(path);
  // Markers stand in for the lines when the file is missing or lacks a final CR LF, so a
  // comparison fails and shows why.
  if (!f.open(QIODevice::ReadOnly)) return {"<missing>"};
  QString text = QString::fromLatin1(f.readAll());
  if (!text.endsWith("\r\n")) return {"<no CR LF at the end>"};
  text.chop(2);
  return text.split("\r\n");
}

// An address file holding one record per ZIP value; deleted records are
// marked as the program marks them.
struct AddressFile {
  platform::ScriptedUi ui;
  QString tagId = "T";
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};

  AddressFile(const TestDir& dir, const QStringList& zips, const QSet<int>& deleted = {}) {
    data::AddressFiles files{ui};
    data::configureAddressCursor(cursor, &tagId);
    const QString file = QString::fromStdString(dir.file("ADD0001.DBF"));
    EXPECT_TRUE(files.createAddressFile(file, cursor, engine, {}));
    EXPECT_TRUE(files.openTableFile(file, cursor));
    for (int i = 0; i < zips.size(); ++i) {
      EXPECT_TRUE(cursor.append());
      EXPECT_TRUE(cursor.setText("LNAME", QString("Name%1").arg(i)));
      EXPECT_TRUE(cursor.setText("ZIP", zips[i]));
      EXPECT_TRUE(cursor.post());
      // The record is deleted after its post, so it keeps its ZIP but falls outside the NOT ISDEL
      // view.
      if (deleted.contains(i)) {
        EXPECT_TRUE(cursor.deleteRecord());
      }
    }
    // The label run's view of all records.
    EXPECT_TRUE(engine.query("NOT ISDEL"));
  }
};

// Ten records, five of them "12345-6789", give key 12345 ten pieces and a 5-digit package. "12"
// and "123" share Albany. 17 records are read, the 18 minus the deleted one. 13 are counted: the
// ten, 00599, 12 and 123. The blank, letter, leading-blank and "0000" keys are not counted.
TEST(PresortRun, WritesTheFileFromTheViewsKeys) {
  TestDir dir;
  QStringList zips;
  for (int i = 0; i < 10; ++i) zips << (i % 2 ? "12345-6789" : "12345");
  zips << "00599"
       << "12"
       << "123  "        // trailing blanks are not part of the key
       << ""             // no key
       << "K1A 0B1"      // starts with a letter
       << " 34012"       // starts with a blank
       << "0000"         // before "00000"
       << "34012-1111";  // deleted below: outside the view
  AddressFile f(dir, zips, {int(zips.size()) - 1});
  // The order and the record are changed before the run, so the checks at the end show that it
  // restores both.
  f.engine.setOrder("LNAME");
  f.cursor.goTo(3);

  PresortRun run(f.cursor, folderOf(dir), f.ui);
  QStringList shown;
  PresortRun::Hooks hooks;
  hooks.status = [&](const QString& text) { shown << text; };
  EXPECT_EQ(run.doTheSort(hooks), PresortRun::Outcome::kCompleted);
  EXPECT_EQ(fileLines(folderOf(dir) + "PRESORT.PSL"),
            QStringList({"** 5-digit 12345", "12345", "** ADC ALBANY NY 120", "12", "123",
                         "** ADC LONG ISLAND NY 117", "00599"}));
  EXPECT_EQ(run.recordsRead(), 17);
  EXPECT_EQ(run.recordsCounted(), 13);
  EXPECT_EQ(shown, QStringList({"Reading database records...", "Sorting Zip Codes..."}));
  EXPECT_TRUE(f.ui.shown.isEmpty());
  // The cursor is back where it was, in the order it had.
  EXPECT_EQ(f.cursor.recNo(), 3u);
  EXPECT_EQ(f.engine.indexOrd(), f.engine.tagArea("LNAME"));
}

TEST(PresortRun, KeysAreUpperCasedAsTheZipOrderHoldsThem) {
  TestDir dir;
  // "292l5" and "292L5-1234" both give the key 292L5, so three records are counted. K1a is not,
  // because it starts with a letter. Boise comes before Columbia because ADC sections follow table
  // row order.
  AddressFile f(dir, {"292l5", "834l9", "292L5-1234", "K1a 0b1"});
  PresortRun run(f.cursor, folderOf(dir), f.ui);
  EXPECT_EQ(run.doTheSort({}), PresortRun::Outcome::kCompleted);
  // One key for both spellings of 292L5, so its records print once.
  EXPECT_EQ(fileLines(folderOf(dir) + "PRESORT.PSL"),
            QStringList({"** ADC BOISE ID 836", "834L9", "** ADC COLUMBIA SC 290", "292L5"}));
  EXPECT_EQ(run.recordsCounted(), 3);
  EXPECT_TRUE(presortHasKeys(folderOf(dir) + "PRESORT.PSL"));
}

// 250 records give progress at records 100 and 200. letEventsRun answers whether to stop, and here
// it stops once stopAfter texts have been shown. Each case first writes a stale PRESORT.PSL. A
// cancelled run must leave none, and a completed one exactly one PRESORT entry, hidden files
// included.
TEST(PresortRun, ShowsEveryHundredthRecordAndStopsWhenAsked) {
  TestDir dir;
  QStringList zips;
  for (int i = 0; i < 250; ++i) zips << QString("%1").arg(10000 + i * 7, 5, 10, QChar('0'));
  AddressFile f(dir, zips);
  const QString presort = folderOf(dir) + "PRESORT.PSL";

  struct Case {
    int stopAfter;  // progress texts shown before the stop is asked; 0: never
    PresortRun::Outcome outcome;
    QStringList shown;
  } cases[] = {
      {0,
       PresortRun::Outcome::kCompleted,
       {"Reading database records...", "Reading record 100", "Reading record 200",
        "Sorting Zip Codes..."}},
      {2, PresortRun::Outcome::kCancelled, {"Reading database records...", "Reading record 100"}},
      {1, PresortRun::Outcome::kCancelled, {"Reading database records..."}},
  };
  for (const Case& c : cases) {
    // A presort left from an earlier choice of records must not outlive a
    // presort that did not complete.
    QFile old(presort);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("** Unknown\r\n99999\r\n");
    old.close();
    PresortRun run(f.cursor, folderOf(dir), f.ui);
    QStringList shown;
    PresortRun::Hooks hooks;
    hooks.status = [&](const QString& text) { shown << text; };
    hooks.letEventsRun = [&] { return c.stopAfter > 0 && shown.size() >= c.stopAfter; };
    EXPECT_EQ(run.doTheSort(hooks), c.outcome) << c.stopAfter;
    EXPECT_EQ(shown, c.shown) << c.stopAfter;
    EXPECT_EQ(QFile::exists(presort), c.outcome == PresortRun::Outcome::kCompleted);
    EXPECT_EQ(QDir(folderOf(dir)).entryList({"*PRESORT*"}, QDir::Files | QDir::Hidden).size(),
              c.outcome == PresortRun::Outcome::kCompleted ? 1 : 0);
  }
  EXPECT_TRUE(f.ui.shown.isEmpty());
}

// The folder does not exist, so writing fails. One message names the full path, the run reports
// kFailed, and no file is made.
TEST(PresortRun, AFileThatCannotBeWrittenIsReportedAndNotCompleted) {
  TestDir dir;
  AddressFile f(dir, {"12345"});
  const QString folder = folderOf(dir) + "missing/";
  PresortRun run(f.cursor, folder, f.ui);
  EXPECT_EQ(run.doTheSort({}), PresortRun::Outcome::kFailed);
  ASSERT_EQ(f.ui.shown.size(), 1);
  EXPECT_TRUE(f.ui.shown[0].text.startsWith("Unable to write the presort file \"" + folder +
                                            "PRESORT.PSL\":\r\n"))
      << f.ui.shown[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(folder + "PRESORT.PSL"));
}

// Generated addresses: every counted key of the view exactly once, in
// sections 5-digit, 3-digit, ADC in table order, then Unknown, each key in
// the section its counts call for.
TEST(PresortRun, GeneratedAddressesGiveEveryCountedKeyOnceInSectionOrder) {
  // 6000 records from the generator seeded with 7 give a file large enough that every section kind
  // appears, as the final loop checks.
  TestDir dir;
  const uint64_t n = 6000;
  addrgen::Generator gen(7);
  ASSERT_TRUE(addrgen::writeDbf(dir.file("GEN.DBF"), gen, n));
  std::map<QString, qint64> expected;
  for (uint64_t i = 0; i < n; ++i) {
    const addrgen::Record r = gen.generate(i);
    if (r.deleted()) continue;
    std::string zip = r[addrgen::kZip];
    while (!zip.empty() && zip.back() == ' ') zip.pop_back();
    const std::string key = zip.substr(0, 5);
    if (zipKeyCounts(key)) ++expected[QString::fromStdString(key)];
  }

  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  ASSERT_TRUE(cursor.open(QString::fromStdString(dir.path()), "GEN.DBF"));
  ASSERT_TRUE(engine.query("NOT ISDEL"));
  PresortRun run(cursor, folderOf(dir), ui);
  ASSERT_EQ(run.doTheSort({}), PresortRun::Outcome::kCompleted);
  const QStringList lines = fileLines(folderOf(dir) + "PRESORT.PSL");

  // Pieces of the keys under ten per 3-digit prefix: what a 3-digit package
  // and an ADC section choose between.
  std::map<QString, qint64> smallByPrefix;
  for (const auto& [key, count] : expected)
    if (count < 10) smallByPrefix[key.left(3)] += count;

  // The kinds are numbered in section order, so the section order is checked by k never falling
  // below kind.
  enum Kind { kFive, kThree, kAdc, kUnknown };
  int kind = kFive;
  QString header, lastHeaderLabel, lastKey;
  int lastRow = -1;
  std::map<QString, int> seen;
  int packages[4] = {0, 0, 0, 0};
  for (const QString& line : lines) {
    if (line.startsWith("**")) {
      int k;
      QString label;
      if (line.startsWith("** 5-digit ")) {
        k = kFive, label = line.mid(11);
      } else if (line.startsWith("** 3-digit ")) {
        k = kThree, label = line.mid(11);
      } else if (line.startsWith("** ADC ")) {
        k = kAdc, label = line.mid(7);
      } else {
        ASSERT_EQ(line, "** Unknown");
        k = kUnknown;
      }
      ASSERT_GE(k, kind) << "section out of order: " << line.toStdString();
      // Within 5-digit and 3-digit, header labels ascend. ADC sections are checked by table row
      // instead.
      if (k == kind && k != kAdc) {
        EXPECT_LT(lastHeaderLabel, label) << line.toStdString();
      }
      if (k == kAdc) {
        int row = -1;
        // The row is found by its printed name, which is compared exactly, doubled blanks
        // included.
        for (int i = 0; i < kAdcRowCount; ++i)
          if (QString::fromLatin1(adcTable()[size_t(i)].name) == label) row = i;
        ASSERT_GT(row, lastRow) << line.toStdString();
        lastRow = row;
      }
      kind = k;
      header = line;
      lastHeaderLabel = label;
      lastKey.clear();
      ++packages[k];
      continue;
    }
    ASSERT_FALSE(header.isEmpty()) << "a key before any header";
    ASSERT_TRUE(expected.count(line)) << "not a counted key: " << line.toStdString();
    ++seen[line];
    EXPECT_LT(lastKey, line) << "keys ascend within " << header.toStdString();
    lastKey = line;
    const qint64 count = expected[line];
    switch (kind) {
      case kFive:
        EXPECT_EQ(line, lastHeaderLabel);
        EXPECT_GE(count, 10);
        break;
      case kThree:
        EXPECT_EQ(line.left(3), lastHeaderLabel);
        EXPECT_LT(count, 10);
        EXPECT_GE(smallByPrefix[line.left(3)], 10);
        break;
      case kAdc:
        EXPECT_LT(count, 10);
        EXPECT_LT(smallByPrefix[line.left(3)], 10);
        // The ADC row's prefix text must hold the key's prefix, and adcRowOf must pick this row,
        // so no earlier row takes the key.
        EXPECT_NE(
            std::string(adcTable()[size_t(lastRow)].prefixes).find(line.left(3).toStdString()),
            std::string::npos)
            << line.toStdString();
        EXPECT_EQ(adcRowOf(line), lastRow) << "an earlier row takes " << line.toStdString();
        break;
      case kUnknown:
        EXPECT_EQ(adcRowOf(line), -1) << line.toStdString();
        break;
    }
  }
  // Together with the per-key check below, every counted key of the view appears exactly once.
  EXPECT_EQ(seen.size(), expected.size());
  for (const auto& [key, times] : seen) EXPECT_EQ(times, 1) << key.toStdString();
  // The data reach every kind of section.
  for (int k = kFive; k <= kUnknown; ++k) EXPECT_GT(packages[k], 0) << "no section of kind " << k;
}

// --- The window

// Clicks the window's Cancel once the presort is reading.
void cancelWhileReading(TSortBulkMail* window) {
  // The timer belongs to the window, so it goes with it. It fires on each pass of the event loop
  // until the run is reading, then clicks Cancel once.
  auto* timer = new QTimer(window);
  QObject::connect(timer, &QTimer::timeout, window, [window, timer] {
    if (!window->run().reading()) return;
    timer->stop();
    QTest::mouseClick(window->findChild<QPushButton*>("CancelButton"), Qt::LeftButton);
  });
  timer->start(0);
}

// exec() runs the presort when the window shows and closes it at the end. Cancel asks "Cancel
// PRESORT?": Yes stops the run, leaves no file and rejects the window, while No lets it read on
// and complete. DoneCheck stays hidden until the run and is ticked only on completion.
TEST(SortBulkMailWindow, RunsOnShowAndAsksBeforeCancelling) {
  TestDir dir;
  QStringList zips;
  for (int i = 0; i < 30; ++i) zips << "60601";
  AddressFile f(dir, zips);
  const QString presort = folderOf(dir) + "PRESORT.PSL";
  struct Case {
    bool cancel, answer, completed;
  } cases[] = {
      {false, false, true},
      {true, true, false},  // Yes: stops, no presort
      {true, false, true},  // No: reads on
  };
  for (const Case& c : cases) {
    // f.ui is shared by the cases, so its messages are cleared and this case's yes/no answer is
    // queued before each window.
    f.ui.shown.clear();
    f.ui.answers = {c.answer};
    TSortBulkMail window(f.cursor, folderOf(dir), f.ui, nullptr);
    EXPECT_EQ(window.windowTitle(), "Bulk Mail Presorting");
    EXPECT_FALSE(window.findChild<QCheckBox*>("DoneCheck")->isVisibleTo(&window));
    if (c.cancel) cancelWhileReading(&window);
    const int result = window.exec();  // closes itself
    EXPECT_EQ(result, c.completed ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(window.completed(), c.completed);
    EXPECT_EQ(window.findChild<QCheckBox*>("DoneCheck")->isChecked(), c.completed);
    EXPECT_EQ(QFile::exists(presort), c.completed);
    if (c.cancel) {
      ASSERT_EQ(f.ui.shown.size(), 1);
      EXPECT_EQ(f.ui.shown[0].kind, "yesno");
      EXPECT_EQ(f.ui.shown[0].text, "Cancel PRESORT?");
      EXPECT_EQ(f.ui.shown[0].caption, "CANCEL");
    } else {
      EXPECT_TRUE(f.ui.shown.isEmpty());
    }
    if (c.completed) {
      EXPECT_EQ(window.findChild<QLabel*>("Label1")->text(), "Sorting Zip Codes...");
      EXPECT_EQ(fileLines(presort), QStringList({"** 5-digit 60601", "60601"}));
    }
  }
}

// Esc while reading asks the same question as Cancel and, answered Yes, rejects the window with no
// file written.
TEST(SortBulkMailWindow, EscWhileReadingIsCancelAndEveryControlIsDescribed) {
  TestDir dir;
  AddressFile f(dir, {"12345", "34012"});
  f.ui.answers = {true};
  TSortBulkMail window(f.cursor, folderOf(dir), f.ui, nullptr);
  auto* timer = new QTimer(&window);
  QObject::connect(timer, &QTimer::timeout, &window, [&window, timer] {
    if (!window.run().reading()) return;
    timer->stop();
    QTest::keyClick(&window, Qt::Key_Escape);
  });
  timer->start(0);
  EXPECT_EQ(window.exec(), QDialog::Rejected);
  EXPECT_EQ(f.ui.shown.size(), 1);
  EXPECT_FALSE(window.completed());
  EXPECT_FALSE(QFile::exists(folderOf(dir) + "PRESORT.PSL"));
  EXPECT_FALSE(window.whatsThis().isEmpty());
  testsupport::expectEveryControlDescribed(window, testsupport::Described::EveryWidget);
}

TEST(SortBulkMailWindow, DoPresortTellsWhetherThePresortCompleted) {
  TestDir dir;
  AddressFile f(dir, {"00212", "00599"});
  EXPECT_TRUE(doPresort(f.cursor, folderOf(dir), f.ui, nullptr, nullptr));
  EXPECT_EQ(fileLines(folderOf(dir) + "PRESORT.PSL"),
            QStringList({"** ADC LONG ISLAND NY 117", "00599", "** Unknown", "00212"}));
  // A missing folder makes doPresort return false after showing one message.
  EXPECT_FALSE(doPresort(f.cursor, folderOf(dir) + "missing/", f.ui, nullptr, nullptr));
  EXPECT_EQ(f.ui.shown.size(), 1);
}

TEST(SortBulkMailWindow, F1OpensThePresortPage) {
  TestDir dir;
  AddressFile f(dir, {"12345"});
  platform::RecordingHelp help;
  // asking records which window was asked for help, and help records the context it opened:
  // kBulkMailHelpContext.
  testsupport::HelpAskedOnShow asking;
  EXPECT_TRUE(doPresort(f.cursor, folderOf(dir), f.ui, &help, nullptr));
  EXPECT_EQ(asking.asked, QStringList{"labels::TSortBulkMail"});
  EXPECT_EQ(help.calls, QStringList{QString("context %1").arg(kBulkMailHelpContext)});
}

}  // namespace
}  // namespace labels
