// quillpost-batch labels as a script runs it: the real program in a new
// program folder (set up with the shipped templates and the sample file),
// its exit code, its messages and the PDF it writes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/program_folder.h"
#include "data/record_cursor.h"
#include "labels/label_definition.h"
#include "labels/pdf_words.h"
#include "platform/scripted_ui.h"

namespace labels {
namespace {

struct BatchRun {
  int exitCode;
  QString messages;
};

class LabelBatchTest : public ::testing::Test {
 protected:
  BatchRun batch(QStringList args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUILLPOST_HOME", home.path());
    env.insert("QUILLPOST_SHARE", QP_SHARE_DIR);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home.path());
    p.start(QP_BATCH_TOOL, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
  }
  BatchRun labels(const QStringList& extra) {
    return batch(QStringList{"labels", "--file", "SAMPLE.DBF", "--template", "Avery 5160  Address",
                             "--pdf", pdf} +
                 extra);
  }

  // The last names of the sample's live records in record order.
  QStringList liveLastNames() {
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    platform::ScriptedUi ui;
    EXPECT_TRUE(data::AddressFiles(ui).openTableFile(
        data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF"), cursor, false));
    QStringList names;
    for (cursor.first(); !cursor.eof(); cursor.next()) {
      if (!cursor.logical("ISDEL")) names << cursor.text("LNAME");
    }
    return names;
  }

  // The cell of a sheet of Avery 5160 a word's top-left corner lies in.
  static int cellOf(const PdfWord& w) {
    const LabelDefinition def = newLabelDefinition();
    for (int i = 0; i < cellCount(def); ++i) {
      if (cellRect(def, i).contains(w.box.topLeft())) return i;
    }
    return -1;
  }

  QTemporaryDir home;
  QString pdf = home.filePath("out.pdf");
};

TEST_F(LabelBatchTest, PrintsTheSampleOntoSheetsOfItsTemplate) {
  const BatchRun run = labels({"--all"});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  EXPECT_TRUE(run.messages.contains("Label Print Completed!"));
  const QStringList names = liveLastNames();
  ASSERT_FALSE(names.isEmpty());
  const std::vector<PdfWord> words = pdfWords(pdf);
  ASSERT_FALSE(words.empty());
  EXPECT_EQ(words.back().page, (names.size() + 29) / 30);
  EXPECT_EQ(cellOf(words.front()), 0);
  EXPECT_EQ(words.front().page, 1);

  // Started at label 5: the first sheet begins in its fifth cell, the
  // second in its first.
  ASSERT_EQ(labels({"--all", "--start-cell", "5"}).exitCode, 0);
  const std::vector<PdfWord> later = pdfWords(pdf);
  EXPECT_EQ(cellOf(later.front()), 4);
  const auto second =
      std::find_if(later.begin(), later.end(), [](const PdfWord& w) { return w.page == 2; });
  ASSERT_NE(second, later.end());
  EXPECT_EQ(cellOf(*second), 0);

  // One record only.
  ASSERT_EQ(labels({"--current", "1"}).exitCode, 0);
  const std::vector<PdfWord> one = pdfWords(pdf);
  EXPECT_EQ(one.back().page, 1);
  for (const PdfWord& w : one) EXPECT_EQ(cellOf(w), 0) << w.text.toStdString();
}

TEST_F(LabelBatchTest, RefusesWhatItCannotPrintWithAMessage) {
  const struct {
    QStringList args;
    int exitCode;
    const char* message;
  } cases[] = {
      {{}, 2, "usage: quillpost-batch labels"},
      {{"envelopes"}, 2, "Unknown command \"envelopes\"."},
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
  EXPECT_FALSE(QFile::exists(home.filePath("x.pdf")));
}

TEST_F(LabelBatchTest, AFilterChoosesTheRecords) {
  const BatchRun run = labels({"--filter", "UPPER(LNAME)=\"PEÑA\""});
  ASSERT_EQ(run.exitCode, 0) << run.messages.toStdString();
  int pena = 0;
  for (const QString& n : liveLastNames()) pena += n.toUpper() == "PEÑA";
  ASSERT_GT(pena, 0);
  int printed = 0;
  for (const PdfWord& w : pdfWords(pdf)) printed += w.text == "Peña";
  EXPECT_EQ(printed, pena);
}

}  // namespace
}  // namespace labels
