// quillpost-batch envelopes as a script runs it: the real program in a new
// program folder (set up with the sample file), its exit code, its messages
// and the PDF it writes, read back with pdftotext: every address in the
// USPS address area, one page per envelope, the PDF's pages the envelopes
// themselves whatever the feed, and the refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/program_folder.h"
#include "data/settings.h"
#include "data/system_tables.h"
#include "envelopes/envelope_designs.h"
#include "labels/pdf_words.h"
#include "layout/design.h"
#include "layout/mailer_serials.h"
#include "layout/text_objects.h"
#include "platform/scripted_ui.h"
#include "support/batch_run.h"

namespace envelopes {
namespace {

using labels::PdfWord;
using labels::pdfWords;

struct Live {
  QString last;
  QString state;
};

class EnvelopeBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    pdf = home.filePath("out.pdf");
    // The first run sets the program folder up.
    run({"--size", "20", "--current", "1"});
  }
  testsupport::BatchRun run(const QStringList& extra, const QString& file = "SAMPLE.DBF") {
    return testsupport::runBatch(home.path(),
                                 QStringList{"envelopes", "--file", file, "--pdf", pdf} + extra);
  }
  // The sample's records not marked deleted, in record order.
  QList<Live> live() {
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    platform::ScriptedUi ui;
    EXPECT_TRUE(data::AddressFiles(ui).openTableFile(
        data::findFileNoCase(home.path(), "DATA/SAMPLE.DBF"), cursor, false));
    QList<Live> out;
    for (cursor.first(); !cursor.eof(); cursor.next()) {
      if (!cursor.logical("ISDEL")) out.append({cursor.text("LNAME"), cursor.text("STATE")});
    }
    return out;
  }
  // Pages and their size in points, as "N pages of W x H".
  QString pages() {
    QProcess p;
    p.start("pdfinfo", {pdf});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto n = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(info);
    return QString("%1 pages of %2 x %3").arg(n.captured(1), size.captured(1), size.captured(2));
  }
  // The words of each page, joined.
  QMap<int, QString> pageTexts() {
    QMap<int, QString> out;
    for (const PdfWord& w : pdfWords(pdf)) out[w.page] += w.text + " ";
    return out;
  }

  QTemporaryDir home;
  QString pdf;
};

TEST_F(EnvelopeBatchTest, EveryAddressLandsInTheAddressAreaOnePagePerLiveRecord) {
  const testsupport::BatchRun r = run({"--size", "20", "--all"});
  ASSERT_EQ(r.exitCode, 0) << r.messages.toStdString();
  EXPECT_TRUE(r.messages.contains("Envelope Print Completed!"));
  const QList<Live> people = live();
  ASSERT_GT(people.size(), 10);
  // The #10 envelope itself, lying down.
  EXPECT_EQ(pages(), QString("%1 pages of 684 x 297").arg(people.size()));
  // The address area of a #10 envelope: from half an inch in on the left
  // to half an inch from the right, 2.75 to 0.625 inch above the bottom.
  const QRectF area(QPointF(0.5, 4.125 - 2.75), QPointF(9.0, 4.125 - 0.625));
  const std::vector<PdfWord> words = pdfWords(pdf);
  ASSERT_FALSE(words.empty());
  for (const PdfWord& w : words) {
    EXPECT_TRUE(area.contains(w.box))
        << w.page << " " << w.text.toStdString() << " at " << w.box.x() << "," << w.box.y();
  }
  // Each page holds its record's last name, in the order walked.
  const QMap<int, QString> texts = pageTexts();
  QStringList expected, found;
  for (const Live& p : people) expected << p.last.split(' ').first();
  for (int page = 1; page <= people.size(); ++page) {
    for (const QString& last : expected) {
      if (texts.value(page).contains(last + " ")) {
        found << last;
        break;
      }
    }
  }
  std::sort(expected.begin(), expected.end());
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

TEST_F(EnvelopeBatchTest, OneEnvelopeForTheCurrentRecordAndOnePerFilteredRecord) {
  ASSERT_EQ(run({"--size", "20", "--current", "3"}).exitCode, 0);
  EXPECT_EQ(pages(), "1 pages of 684 x 297");
  const QList<Live> people = live();
  EXPECT_TRUE(pageTexts().value(1).contains(people[2].last.split(' ').first()));

  const QString state = people[0].state;
  const int inState = int(
      std::count_if(people.begin(), people.end(), [&](const Live& p) { return p.state == state; }));
  ASSERT_EQ(
      run({"--size", "Envelope DL 110 x 220 mm", "--filter", "STATE='" + state + "'"}).exitCode, 0);
  // DL at its true size, 220 x 110 mm, in the whole points a PDF page has.
  EXPECT_EQ(pages(), QString("%1 pages of 624 x 312").arg(inState));
}

TEST_F(EnvelopeBatchTest, AStoredDesignPrintsAtTheCornerOfThePdfsPagesWhateverTheFeed) {
  const QString sysdata = data::findFileNoCase(home.path(), "sysdata") + "/";
  {
    platform::ScriptedUi ui;
    data::RecordCursor cursor;
    data::Apollo engine(&cursor);
    ASSERT_TRUE(data::SystemTables(sysdata, ui).openEnvelopeTable(cursor, engine));
    ASSERT_TRUE(cursor.append());
    EnvelopeDefinition def;
    def.description = "Party";
    def.code = 37;  // Monarch
    def.binary = "BIN00001.E";
    ASSERT_TRUE(writeEnvelopeDefinition(cursor, def));
    ASSERT_TRUE(cursor.post());
    layout::Design d(layout::DesignKind::Envelope);
    auto text = std::make_unique<layout::TGPLabel>();
    text->loaded();
    text->setCaption("Marker");
    d.placeObject(std::move(text), {96, 48, 150, 20});
    QString error;
    ASSERT_TRUE(d.save(sysdata + def.binary, &error)) << error.toStdString();
  }
  // A printer fed upright, face up, to the right would move the design.
  ASSERT_TRUE(data::Settings(home.filePath("QUILLP.ini"))
                  .writeValues("Envelope Feed",
                               {{"Orientation", "0"}, {"Facing", "0"}, {"Position", "1"}}));
  const testsupport::BatchRun r = run({"--design", "party", "--all"});
  ASSERT_EQ(r.exitCode, 0) << r.messages.toStdString();
  EXPECT_EQ(pages(), QString("%1 pages of 540 x 279").arg(live().size()));
  int markers = 0;
  for (const PdfWord& w : pdfWords(pdf)) {
    if (w.text != "Marker") continue;
    ++markers;
    EXPECT_NEAR(w.box.left(), 1.0, 0.06);
    EXPECT_NEAR(w.box.top(), 0.5, 0.08);
  }
  EXPECT_EQ(markers, live().size());

  // The same design without its layout file.
  ASSERT_TRUE(QFile::remove(sysdata + "BIN00001.E"));
  QFile::remove(pdf);
  const testsupport::BatchRun gone = run({"--design", "Party"});
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_TRUE(gone.messages.contains(
      "Envelope definition file has been removed from the sysdata directory"));
  EXPECT_FALSE(QFile::exists(pdf));
}

// --imb puts an Intelligent Mail barcode under the address of a size's
// design; every envelope printed uses up one serial of the mailer ID, and
// the next run goes on from there.
TEST_F(EnvelopeBatchTest, AnIntelligentMailBarcodeUsesOneSerialPerEnvelope) {
  const QString settings = data::findFileNoCase(home.path(), "QUILLP.ini");
  ASSERT_EQ(layout::MailerSerials::storedNext(settings, "123456"), 0);
  const testsupport::BatchRun one = run({"--size", "20", "--imb", "123456:300", "--current", "1"});
  ASSERT_EQ(one.exitCode, 0) << one.messages.toStdString();
  EXPECT_EQ(pages(), "1 pages of 684 x 297");
  EXPECT_EQ(layout::MailerSerials::storedNext(settings, "123456"), 1);
  EXPECT_TRUE(pageTexts().value(1).contains(live()[0].last.split(' ').first()));

  const QList<Live> people = live();
  const QString state = people[0].state;
  ASSERT_EQ(
      run({"--size", "20", "--imb", "123456:300:00", "--filter", "STATE='" + state + "'"}).exitCode,
      0);
  const qint64 inState =
      std::count_if(people.begin(), people.end(), [&](const Live& p) { return p.state == state; });
  EXPECT_EQ(layout::MailerSerials::storedNext(settings, "123456"), 1 + inState);
  // Another mailer ID counts on its own.
  EXPECT_EQ(layout::MailerSerials::storedNext(settings, "654321"), 0);
}

TEST_F(EnvelopeBatchTest, BadArgumentsAndAnUnwritablePdfAreRefused) {
  struct Case {
    QStringList args;
    QString message;
  } cases[] = {
      {{"--size", "24"}, "\"24\" is no envelope size"},
      {{"--size", "Envelope #13"}, "\"Envelope #13\" is no envelope size"},
      {{"--size", "20", "--design", "Party"}, "Give either --design DESCRIPTION or --size CODE."},
      {{}, "Give either --design DESCRIPTION or --size CODE."},
      {{"--design", "Nothing like it"}, "No envelope design is called \"Nothing like it\"."},
      {{"--size", "20", "--current", "99999"}, "The address file has no record 99999."},
      {{"--design", "Party", "--imb", "123456:300"},
       "--imb goes with --size; a stored design holds its own barcodes."},
      {{"--size", "20", "--imb", "12345:300"}, "The mailer ID must have 6 or 9 digits."},
  };
  for (const Case& c : cases) {
    QFile::remove(pdf);
    const testsupport::BatchRun r = run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.messages.contains(c.message)) << r.messages.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
  }
  // A PDF that cannot be written: the canvas's message, and a failure.
  pdf = home.filePath("no/such/folder/out.pdf");
  const testsupport::BatchRun r = run({"--size", "20", "--all"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.messages.contains("Unable to write the PDF file")) << r.messages.toStdString();
  EXPECT_TRUE(r.messages.contains("Envelope Print Failed!"));
  EXPECT_FALSE(r.messages.contains("Completed"));
}

}  // namespace
}  // namespace envelopes
