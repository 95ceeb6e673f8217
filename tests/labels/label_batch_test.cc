// quillpost-batch labels as a script runs it: the real program in a new
// program folder (set up with the shipped templates and the sample file),
// its exit code, its messages and the PDF it writes (with the Intelligent
// Mail barcodes --imb adds, read back from the page rendered at 600 dpi).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/program_folder.h"
#include "data/record_cursor.h"
#include "data/settings.h"
#include "data/system_tables.h"
#include "labels/label_definition.h"
#include "labels/label_template_lookup.h"
#include "labels/pdf_words.h"
#include "layout/barcode_reference.h"
#include "layout/imb_barcode.h"
#include "layout/mailer_serials.h"
#include "platform/scripted_ui.h"

namespace labels {
namespace {

// Result of one run: exitCode is the tool's exit code, or -1 when it did not start or did not end
// normally; messages holds only what it wrote to standard error.
struct BatchRun {
  int exitCode;
  QString messages;
};

class LabelBatchTest : public ::testing::Test {
 protected:
  // Runs the real batch tool with QUILLPOST_HOME set to this test's temporary home, so each test
  // starts from a program folder of its own, and waits up to two minutes while pumping the event
  // loop.
  BatchRun batch(QStringList args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLPOST_HOME", home.path());
    env.insert("QUILLPOST_SHARE", QP_SHARE_DIR);
    // These go in after the defaults, so a test's entry for a name already in the environment
    // replaces the inherited one.
    for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
      env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    // Relative paths on the command line, such as "x.pdf", resolve inside home, which is where
    // RefusesWhatItCannotPrintWithAMessage looks for them.
    p.setWorkingDirectory(home.path());
    p.start(QP_BATCH_TOOL, args);
    if (!p.waitForStarted(60000)) {
      ADD_FAILURE() << "quillpost-batch did not start";
      return {-1, QString()};
    }
    // Events keep coming while it runs (a test may watch folders).
    QDeadlineTimer deadline(120000);
    // Short waits alternate with processEvents, so signals such as the folder watcher's arrive
    // while the tool runs and not only after it.
    while (p.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      p.waitForFinished(10);
      QCoreApplication::processEvents();
    }
    // Fails the test when the two-minute deadline ran out before the tool finished.
    EXPECT_EQ(p.state(), QProcess::NotRunning);
    // A crash becomes -1, which no expected exit code (0, 1 or 2) can match.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
  }
  BatchRun labels(const QStringList& extra) {
    // The description has two spaces, exactly as the catalogue's DESCRIPT holds it; extra comes
    // last, so a test adds options such as --all or --start-cell.
    return batch(QStringList{"labels", "--file", "SAMPLE.DBF", "--template", "Avery 5160  Address",
                             "--pdf", pdf} +
                 extra);
  }

  // The last names of the sample's live records in record order.
  QStringList liveLastNames() {
    // Reads DATA/SAMPLE.DBF from the home folder, so a batch run must already have set that folder
    // up; both callers run labels first.
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    platform::ScriptedUi ui;
    EXPECT_TRUE(data::AddressFiles(ui).openTableFile(
        data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF"), cursor, false));
    QStringList names;
    // Walks every record from the first, in file order, leaving out those with ISDEL set.
    for (cursor.first(); !cursor.eof(); cursor.next()) {
      if (!cursor.logical("ISDEL")) names << cursor.text("LNAME");
    }
    return names;
  }

  // The cell of a sheet of Avery 5160 a word's top-left corner lies in.
  static int cellOf(const PdfWord& w) {
    // The default definition is 3 across and 10 down, so cells run 0 to 29, and a word outside
    // every cell gives -1. Example: with the first cell's origin at (0.188, 0.5) and a width of
    // 2.625, a word starting at (0.3, 0.6) inches falls in cell 0.
    const LabelDefinition def = newLabelDefinition();
    for (int i = 0; i < cellCount(def); ++i) {
      if (cellRect(def, i).contains(w.box.topLeft())) return i;
    }
    return -1;
  }

  // The program folder as a first run sets it up, with an address file
  // ZIPS.DBF in its DATA folder: one record per row, named by its last
  // name, with its ZIP, ISDEL set for the names in deleted.
  void makeAddressFile(const QList<QPair<QString, QString>>& rows,
                       const QStringList& deleted = {}) {
    // NOSUCH.DBF is missing, hence exit code 1, but the run still creates the program folder that
    // the steps below write into.
    ASSERT_EQ(batch({"labels", "--file", "NOSUCH.DBF"}).exitCode, 1);  // sets the folder up
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    data::AddressFiles files(ui);
    // The DATA folder is found without regard to case, whatever case the tool gave it.
    const QString path = data::findFileNoCase(home.path(), "DATA") + "/ZIPS.DBF";
    bool valid = false;
    ASSERT_TRUE(files.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(files.openQpwFile(path, cursor, engine, &valid));
    // Rows are appended in the given order, so the first row is record 1;
    // NoCommandChoosesADeletedRecord relies on this for RECNO() and --current.
    for (const auto& [last, zip] : rows) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", last));
      ASSERT_TRUE(cursor.setText("ZIP", zip));
      ASSERT_TRUE(cursor.setLogical("ISDEL", deleted.contains(last)));
      ASSERT_TRUE(cursor.post());
    }
  }
  // The same run as labels, but on an address file the test names.
  BatchRun labelsOf(const QString& file, const QStringList& extra) {
    return batch(
        QStringList{"labels", "--file", file, "--template", "Avery 5160  Address", "--pdf", pdf} +
        extra);
  }
  // How often each word of the PDF that is one of names was printed.
  QMap<QString, int> printedNames(const QStringList& names) {
    // Counts exact word matches only, and a name never printed gets no entry, so comparing with a
    // map of the expected names also shows that no other listed name appeared.
    QMap<QString, int> out;
    for (const PdfWord& w : pdfWords(pdf))
      if (names.contains(w.text)) ++out[w.text];
    return out;
  }

  // A fresh temporary folder for each test, removed when the fixture ends.
  QTemporaryDir home;
  // Declared after home, so home already exists when this member is initialised from it.
  QString pdf = home.filePath("out.pdf");
  // Extra variables for later batch runs; a test sets them before calling batch.
  QMap<QString, QString> extraEnvironment;
};

TEST_F(LabelBatchTest, PresortPrintsEveryRecordWhateverTheCaseOfItsZip) {
  // The ZIPs mix a lowercase l, an uppercase L, a plain ZIP and a ZIP+4, and all of them are
  // expected to print.
  makeAddressFile({{"Ames", "292l5"},
                   {"Byrd", "834l9"},
                   {"Cole", "87l74"},
                   {"Dunn", "970l5"},
                   {"Eads", "29215"},
                   {"Ford", "292L5-0001"},
                   {"Gray", ""}});  // no ZIP: no presort place
  // --presort is added to --all; Gray, without a ZIP, is expected to get no label.
  const BatchRun run = labelsOf("ZIPS.DBF", {"--all", "--presort"});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(run.messages.contains("Label Print Completed!"));
  const QStringList names = {"Ames", "Byrd", "Cole", "Dunn", "Eads", "Ford", "Gray"};
  QMap<QString, int> once;
  // The first six names, each printed exactly once; Gray, the seventh, must not appear.
  for (const QString& n : names.mid(0, 6)) once[n] = 1;
  EXPECT_EQ(printedNames(names), once);
}

TEST_F(LabelBatchTest, NoCommandChoosesADeletedRecord) {
  // Byrd and Dunn, records 2 and 4, are marked deleted.
  makeAddressFile({{"Ames", "10001"}, {"Byrd", "10002"}, {"Cole", "10003"}, {"Dunn", "10004"}},
                  {"Byrd", "Dunn"});
  const QStringList names = {"Ames", "Byrd", "Cole", "Dunn"};
  // Each way of choosing records skips deleted ones: --all prints records 1 and 3; RECNO() < 3
  // matches records 1 and 2, of which 2 is deleted; --current 3 is Cole.
  const struct {
    QStringList args;
    QMap<QString, int> printed;
  } cases[] = {
      {{"--all"}, {{"Ames", 1}, {"Cole", 1}}},
      {{"--filter", "RECNO() < 3"}, {{"Ames", 1}}},
      {{"--current", "3"}, {{"Cole", 1}}},
  };
  for (const auto& c : cases) {
    // Each case starts without a PDF, so a file left by the case before cannot pass for this one.
    QFile::remove(pdf);
    const BatchRun run = labelsOf("ZIPS.DBF", c.args);
    ASSERT_EQ(run.exitCode, 0) << c.args.join(' ').toStdString() << run.messages.toStdString();
    EXPECT_EQ(printedNames(names), c.printed) << c.args.join(' ').toStdString();
  }
}

TEST_F(LabelBatchTest, NothingToPrintSaysSoAndWritesNoFile) {
  makeAddressFile({{"Ames", "10001"}, {"Byrd", "10002"}, {"Cole", "K1A 0B1"}}, {"Byrd"});
  // Byrd is deleted and Cole's postal code is not a ZIP, so each filter or record below leaves
  // nothing printable.
  const QStringList cases[] = {
      {"--filter", "LNAME = \"Z\""},                  // matches nothing
      {"--filter", "LNAME = \"Byrd\""},               // matches a deleted record only
      {"--current", "2"},                             // a deleted record
      {"--presort", "--filter", "LNAME = \"Cole\""},  // no ZIP that counts
  };
  // The PDF is never removed here: no case may create it, and nothing earlier in this test writes
  // one.
  for (const QStringList& args : cases) {
    const BatchRun run = labelsOf("ZIPS.DBF", args);
    EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
    EXPECT_TRUE(run.messages.contains("No records to print"))
        << args.join(' ').toStdString() << ": " << run.messages.toStdString();
    EXPECT_FALSE(run.messages.contains("Completed")) << args.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << args.join(' ').toStdString();
  }
}

TEST_F(LabelBatchTest, AStockThatCannotPrintIsRefused) {
  ASSERT_EQ(batch({"labels", "--file", "NOSUCH.DBF"}).exitCode, 1);  // sets the folder up
  // The catalogue row of the template, edited as a user might edit the table.
  auto setStock = [this](const QMap<QString, QString>& values) {
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    ASSERT_TRUE(
        data::SystemTables(home.filePath("sysdata/"), ui).openTemplateTable(cursor, engine));
    // Edits every row whose DESCRIPT is the 5160 template, in the home folder's sysdata tables,
    // through the same kind of cursor the program uses.
    for (cursor.first(); !cursor.eof(); cursor.next()) {
      if (cursor.text("DESCRIPT") != "Avery 5160  Address") continue;
      ASSERT_TRUE(cursor.edit());
      for (auto it = values.begin(); it != values.end(); ++it)
        ASSERT_TRUE(cursor.setText(it.key(), it.value()));
      ASSERT_TRUE(cursor.post());
    }
  };
  // The catalogue's values for this template; every case starts from all of them, so a field
  // broken by the previous case is written back.
  const QMap<QString, QString> avery5160 = {{"LBLHEIGHT", "1.000"},  {"LBLWIDTH", "2.625"},
                                            {"HORIZPITCH", "2.781"}, {"VERTPITCH", "1.000"},
                                            {"NBRACROSS", "3"},      {"NBRDOWN", "10"},
                                            {"TOPMARG", "0.500"}};
  // Each case breaks one rule: a zero size, a pitch less than the label, or 99 columns 2.781
  // inches apart, which run far past the 8.5-inch page.
  const struct {
    QMap<QString, QString> values;
    QString message;
  } cases[] = {
      {{{"LBLHEIGHT", "0"}}, "Label Height must be more than 0"},
      {{{"LBLWIDTH", "0"}}, "Label Width must be more than 0"},
      {{{"HORIZPITCH", "0"}}, "Horizontal Pitch must be at least = Label Width"},
      {{{"VERTPITCH", "0"}}, "Vertical Pitch must be at least = Label Height"},
      {{{"NBRACROSS", "99"}, {"NBRDOWN", "99"}, {"TOPMARG", "99.999"}},
       "The last column of labels ends 275.319 inches from the left edge, beyond the Page Width "
       "of 8.5 inches"},
  };
  for (const auto& c : cases) {
    QMap<QString, QString> values = avery5160;
    // QMap::insert with a map overwrites the keys the case names and keeps the rest.
    values.insert(c.values);
    setStock(values);
    const BatchRun run = labels({"--all"});
    EXPECT_EQ(run.exitCode, 1) << c.message.toStdString();
    EXPECT_TRUE(run.messages.contains(c.message)) << run.messages.toStdString();
    // A refused stock writes no PDF.
    EXPECT_FALSE(QFile::exists(pdf)) << c.message.toStdString();
  }
  // The restored row prints again, so the refusals came from the edited values and not from a
  // damaged folder.
  setStock(avery5160);
  EXPECT_EQ(labels({"--all"}).exitCode, 0);
}

TEST_F(LabelBatchTest, ATemplatesStartingDesignIsMadeInMemory) {
  // The temporary folder the run is given stays untouched throughout.
  QTemporaryDir temp, runtime;
  // Both variables point at folders of the test's own, but only temp is watched.
  extraEnvironment["TMPDIR"] = temp.path();
  extraEnvironment["XDG_RUNTIME_DIR"] = runtime.path();
  QFileSystemWatcher watcher({temp.path()});
  QStringList seen;
  // Each change to temp is logged with what the folder held at that moment, so a file created and
  // removed again still leaves a trace.
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, [&seen, &temp] {
    seen << "changed: " + QDir(temp.path())
                              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                              .join(' ');
  });
  const BatchRun run = labels({"--all"});
  // Delivers change signals still queued when the process ended.
  QCoreApplication::processEvents();
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(run.messages.contains("Label Print Completed!"));
  EXPECT_EQ(seen, QStringList());
  // Nothing may be left behind in the folder either.
  EXPECT_TRUE(QDir(temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
  // The run still produced a PDF with text in it.
  EXPECT_FALSE(pdfWords(pdf).empty());
}

TEST_F(LabelBatchTest, PrintsTheSampleOntoSheetsOfItsTemplate) {
  const BatchRun run = labels({"--all"});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(run.messages.contains("Label Print Completed!"));
  const QStringList names = liveLastNames();
  ASSERT_FALSE(names.isEmpty());
  const std::vector<PdfWord> words = pdfWords(pdf);
  ASSERT_FALSE(words.empty());
  // Thirty cells a sheet, so the page count is the number of names divided by 30, rounded up: 31
  // names give (31 + 29) / 30 = 2; words come in page order, so the last word is on the last page.
  EXPECT_EQ(words.back().page, (names.size() + 29) / 30);
  EXPECT_EQ(cellOf(words.front()), 0);
  EXPECT_EQ(words.front().page, 1);

  // Started at label 5: the first sheet begins in its fifth cell, the
  // second in its first.
  ASSERT_EQ(labels({"--all", "--start-cell", "5"}).exitCode, 0);
  const std::vector<PdfWord> later = pdfWords(pdf);
  // --start-cell counts from 1 and cellOf from 0, so label 5 is cell 4.
  EXPECT_EQ(cellOf(later.front()), 4);
  // The first word of the second sheet; the sample has to fill more than the 26 cells left on
  // sheet one, which ASSERT_NE checks.
  const auto second =
      std::find_if(later.begin(), later.end(), [](const PdfWord& w) { return w.page == 2; });
  ASSERT_NE(second, later.end());
  EXPECT_EQ(cellOf(*second), 0);

  // One record only.
  ASSERT_EQ(labels({"--current", "1"}).exitCode, 0);
  const std::vector<PdfWord> one = pdfWords(pdf);
  EXPECT_EQ(one.back().page, 1);
  // Every word of the single record lies in the first cell.
  for (const PdfWord& w : one) EXPECT_EQ(cellOf(w), 0) << w.text.toStdString();
}

TEST_F(LabelBatchTest, RefusesWhatItCannotPrintWithAMessage) {
  // Exit code 2 for a command line that cannot be parsed, 1 for one that parses but names
  // something missing, invalid or out of range; 30 is the number of cells on a 5160 sheet.
  const struct {
    QStringList args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{}, 2, "usage: quillpost-batch labels"},
      {{"postcards"}, 2, "Unknown command \"postcards\"."},
      {{"labels", "--copies", "2"}, 2, "Unknown option \"--copies\" for labels."},
      {{"labels", "--file", "SAMPLE.DBF", "--template", "Nothing Like It", "--pdf", "x.pdf"},
       1,
       "No label template is called \"Nothing Like It\"."},
      {{"labels", "--file", "SAMPLE.DBF", "--design", "Club", "--pdf", "x.pdf"},
       1,
       "No label design is called \"Club\"."},
      {{"labels", "--file", "SAMPLE.DBF", "--pdf", "x.pdf"},
       1,
       "Give either --design DESCRIPTION or --template DESCRIPTION."},
      {{"labels", "--file", "NOSUCH.DBF", "--template", "Avery 5160  Address", "--pdf", "x.pdf"},
       1,
       "does not exist"},
      {{"labels", "--file", "SAMPLE.DBF", "--template", "Avery 5160  Address", "--pdf", "x.pdf",
        "--start-cell", "31"},
       1,
       "--start-cell must lie between 1 and 30"},
      {{"labels", "--file", "SAMPLE.DBF", "--template", "Avery 5160  Address", "--pdf", "x.pdf",
        "--filter", "STATE=="},
       1,
       "The filter \"STATE==\" is not a valid expression"},
  };
  for (const auto& c : cases) {
    const BatchRun run = batch(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.messages.contains(c.message))
        << c.args.join(' ').toStdString() << ": " << run.messages.toStdString();
  }
  // Each case that names a PDF calls it x.pdf, which would land in home; none of them may have
  // written it.
  EXPECT_FALSE(QFile::exists(home.filePath("x.pdf")));
}

TEST_F(LabelBatchTest, AFilterChoosesTheRecords) {
  // The filter holds non-ASCII text, and UPPER must produce "PEÑA" with its Ñ for anything to
  // match.
  const BatchRun run = labels({"--filter", "UPPER(LNAME)=\"PEÑA\""});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  int pena = 0;
  // The expected count comes from the live records compared in upper case; ASSERT_GT keeps the
  // test from passing on a sample without such a name.
  for (const QString& n : liveLastNames()) pena += n.toUpper() == "PEÑA";
  ASSERT_GT(pena, 0);
  int printed = 0;
  // Printed words are counted by the spelling "Peña".
  for (const PdfWord& w : pdfWords(pdf)) printed += w.text == "Peña";
  EXPECT_EQ(printed, pena);
}

// --- Intelligent Mail barcodes -----------------------------------------------

// A template's stock as the catalogue holds it.
LabelDefinition templateStock(const QString& sysdata, const QString& description) {
  // Opens the catalogue in sysdata, finds the row with the given description and lays it over a
  // default definition with takeTemplate; a failed lookup is recorded but the function still
  // returns.
  platform::ScriptedUi ui;
  data::RecordCursor cursor;
  data::Apollo engine(&cursor);
  LabelDefinition def = newLabelDefinition();
  LabelDefinition found;
  EXPECT_TRUE(data::SystemTables(sysdata, ui).openTemplateTable(cursor, engine));
  EXPECT_TRUE(findByDescription(cursor, description, &found));
  takeTemplate(def, found);
  return def;
}

struct ReadImb {
  // One letter per bar, left to right: F full, A ascender, D descender, T tracker only.
  QString states;
  std::vector<layout::RenderedBar> bars;  // inches from the barcode's top-left corner
};

// The barcode at (x, y) inches on a page of the PDF, rendered at 600 dpi and
// read back bar by bar along the middle of the trackers.
ReadImb readImb(const QString& pdf, const QString& stem, int page, double x, double y) {
  using namespace layout::ImbCode;
  constexpr int kDpi = 600;
  // A 0.05-inch margin on every side, so bars a little off the expected spot still fall inside the
  // rendered area.
  constexpr double kMargin = 0.05;
  // The area's corner on whole pixels, so that positions read back exactly.
  const double x0 = std::lround((x - kMargin) * kDpi) / double(kDpi);
  const double y0 = std::lround((y - kMargin) * kDpi) / double(kDpi);
  const QImage area = layout::renderPdfArea(pdf, page, kDpi, x0, y0, kLength + 2 * kMargin,
                                            kFullBarHeight + 2 * kMargin, stem);
  // A failed render yields no bars; this check keeps that from passing as "no barcode" where
  // bars.empty() is expected.
  EXPECT_FALSE(area.isNull());
  ReadImb read;
  if (area.isNull()) return read;
  // The pixel row through the middle of the tracker band, counted from the area's top; every bar
  // covers the tracker, so every bar crosses this row.
  const int row = int((y + kTrackerTop + kTrackerHeight / 2 - y0) * kDpi);
  for (layout::RenderedBar b : layout::renderedBars(area, kDpi, row)) {
    // Moves each bar from the area's corner to inches from the barcode's intended corner (x, y).
    b.left += x0 - x;
    b.top += y0 - y;
    b.bottom += y0 - y;
    // A bar ascends when its top lies above half the tracker's offset, and descends when its
    // bottom lies below the full height less that same half; the halfway lines absorb a pixel or
    // so of rounding.
    const bool up = b.top < kTrackerTop / 2;
    const bool down = b.bottom > kFullBarHeight - kTrackerTop / 2;
    read.states += up && down ? 'F' : up ? 'A' : down ? 'D' : 'T';
    read.bars.push_back(b);
  }
  return read;
}

TEST_F(LabelBatchTest, ImbOfATemplateDesignReadsBackWithItsSerialsAndSizes) {
  // Cole's postal code is not a ZIP; the other three are a ZIP+4, a ZIP and a ZIP+4.
  makeAddressFile(
      {{"Ames", "12345-6789"}, {"Byrd", "10001"}, {"Cole", "K1A 0B1"}, {"Dunn", "29215-0001"}});
  const QString stock = "Avery 5163  Shipping";
  const LabelDefinition def = templateStock(home.filePath("sysdata/"), stock);
  // At least the 2.93 inches the barcode needs; narrower stock is refused with --imb, as
  // ImbSettingsThatMakeNoBarcodeAreRefused shows.
  ASSERT_GE(def.labelWidth, 2.93f);
  // Mailer ID 123456 and service type 300, with no barcode identifier given.
  auto run = [&] {
    return batch({"labels", "--file", "ZIPS.DBF", "--template", stock, "--imb", "123456:300",
                  "--all", "--pdf", pdf});
  };
  // The settings file in home, found without regard to case, from which storedNext reads the next
  // serial for a mailer ID.
  const QString settings = data::findFileNoCase(home.path(), "QUILLP.ini");
  // The barcode stands 5 pixels in from the label's bottom left.
  const int labelPixels = int(std::lround(def.labelHeight * 96));
  const QPointF inLabel(5.0 / 96, (labelPixels - 5 - 14) / 96.0);
  // Ames, Byrd and Dunn have routing codes, Cole's postal code is none.
  const struct {
    int cell;
    const char* routing;
  } pieces[] = {{0, "12345678999"}, {1, "10001"}, {3, "29215000199"}};

  // Two runs on the same home: the first takes serials 0, 1 and 2 and stores 3; the second starts
  // at 3 and stores 6, as Cole takes no serial.
  for (qint64 first : {0, 3}) {
    const BatchRun printed = run();
    ASSERT_EQ(printed.exitCode, 0) << printed.messages.toStdString();
    EXPECT_EQ(layout::MailerSerials::storedNext(settings, "123456"), first + 3);
    qint64 serial = first;
    for (const auto& piece : pieces) {
      const QPointF at = cellOrigin(def, piece.cell) + inLabel;
      const ReadImb read = readImb(pdf, home.filePath("imb"), 1, at.x(), at.y());
      // Serials follow the cells in order, one for each barcode printed.
      const QString tracking = layout::ImbCode::trackingCode("00", "300", "123456", serial++);
      // The states read off the page must equal zint's encoding of the same tracking code and
      // routing code.
      EXPECT_EQ(read.states.toStdString(),
                layout::zintImbStates(tracking, piece.routing).toStdString())
          << piece.cell;
      ASSERT_EQ(read.bars.size(), 65u);
      // The postal sizes, to a pixel at 600 dpi.
      constexpr double kPixel = 1.0 / 600 + 1e-6;
      for (size_t i = 0; i < read.bars.size(); ++i) {
        const layout::RenderedBar& b = read.bars[i];
        // Bars stand 1/22 inch apart, so bar 64 starts at 64 / 22, about 2.909 inches, and being
        // 0.020 wide ends near 2.93.
        EXPECT_NEAR(b.left, double(i) / 22, kPixel) << i;
        EXPECT_NEAR(b.width, 0.020, kPixel) << i;
        const char s = read.states[int(i)].toLatin1();
        // Full and ascending bars start at the top, the rest at 0.0485; full and descending bars
        // end at 0.145, the rest at 0.0965.
        const double top = s == 'F' || s == 'A' ? 0 : 0.0485;
        const double bottom = s == 'F' || s == 'D' ? 0.145 : 0.0965;
        EXPECT_NEAR(b.top, top, kPixel) << i;
        EXPECT_NEAR(b.bottom, bottom, kPixel) << i;
      }
    }
    // No barcode on the label whose postal code is no ZIP code.
    const QPointF cole = cellOrigin(def, 2) + inLabel;
    EXPECT_TRUE(readImb(pdf, home.filePath("imb"), 1, cole.x(), cole.y()).bars.empty());
  }
}

TEST_F(LabelBatchTest, ImbSettingsThatMakeNoBarcodeAreRefused) {
  // Each setting is refused with exit code 1 and leaves no PDF.
  const struct {
    QStringList args;
    const char* message;
  } cases[] = {
      {{"--imb", "123456"}, "--imb takes MAILERID:SERVICETYPE or MAILERID:SERVICETYPE:BARCODEID."},
      {{"--imb", "12345:300"}, "The mailer ID must have 6 or 9 digits."},
      {{"--imb", "812345678:300"}, "A mailer ID of 9 digits always begins with 9."},
      {{"--imb", "123456:30"}, "The service type must have 3 digits."},
      {{"--imb", "123456:300:05"},
       "The barcode identifier must have 2 digits, the second of them 0 to 4."},
      // Avery 5160 is 2.625 inches wide.
      {{"--imb", "123456:300"}, "Intelligent Mail barcode. At least 2.93 inches are needed"},
      {{"--imb", "123456:300", "--design", "Club"},
       "--imb goes with --template; a stored design holds its own barcodes."},
  };
  for (const auto& c : cases) {
    QStringList args = {"labels", "--file", "SAMPLE.DBF", "--pdf", pdf, "--all"};
    // The --design case goes without --template; every other case uses Avery 5160.
    if (!c.args.contains("--design"))
      args << "--template"
           << "Avery 5160  Address";
    const BatchRun run = batch(args + c.args);
    EXPECT_EQ(run.exitCode, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(run.messages.contains(c.message))
        << c.args.join(' ').toStdString() << ": " << run.messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf)) << c.args.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace labels
