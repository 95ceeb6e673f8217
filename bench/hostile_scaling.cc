// How every reader of files from elsewhere grows with a hostile input: the
// input at 1, 4 and 16 times a base size, the reader's CPU time and peak
// memory at each, and the growth from 1x to 16x. A reader is linear in its
// input when both grow at most 20 times (16 times plus room for noise);
// anything that rescans what it already read grows far faster.
//
//   build/bench/hostile_scaling [--rounds N] [--scale F] [--only NAME] [--limit SECONDS]
//                               [--strict]
//
// Every run is a child process of its own: the input is built there first,
// then the peak memory mark is reset (/proc/self/clear_refs) and the reader
// runs; its peak memory is the child's maximum resident set above what it
// held before the reader started, so cases cannot spoil each other's
// figures (memory the input's making freed is handed back to the system
// first). Times are CPU times of the child (other work on the machine moves
// them less than elapsed times); each figure is the median of N rounds
// (default 3). --scale multiplies every base size, --only runs the cases
// whose name holds the text, --limit ends a run that takes longer (default
// 120 s; it counts as a failure), --strict exits 1 when a reader fails.
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/settings.h"
#include "labels/label_definition.h"
#include "labels/label_run.h"
#include "layout/design.h"
#include "layout/layout_picture.h"
#include "layout/layout_stream.h"
#include "layout/layout_values.h"
#include "layout/text_objects.h"
#include "platform/logging_canvas.h"
#include "platform/rtf_reader.h"
#include "platform/scripted_ui.h"
#include "platform/text_pages.h"
#include "utilities/ascii_import.h"
#include "utilities/dbf_import.h"
#include "utilities/vcard_reader.h"
#include "xbase/table.h"

namespace {

// The aim: at 16 times the input, at most 20 times the time and the memory.
constexpr double kMostGrowth = 20.0;
// Peaks below this count as this much: page-sized noise is no growth.
constexpr double kMemoryFloorMiB = 1.0;
const int kScales[] = {1, 4, 16};

// A run builds its input in scratch (a folder of its own), then returns the
// reader's work, which alone is measured.
using Reader = std::function<void()>;
using Prepare = std::function<Reader(int units, const QString& scratch)>;

struct Case {
  const char* name;
  const char* input;  // what one unit of the input is
  int baseUnits;
  Prepare prepare;
};

void fail(const char* what) {
  std::fprintf(stderr, "hostile_scaling: %s\n", what);
  std::_Exit(3);
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    fail("cannot write the input file");
}

// --- The inputs

// A comma-separated file whose first value opens a quote that never
// closes: every line after it is read on into that value, up to the line
// limit. Sizes stay under that limit (a megabyte) so the whole file is one
// open value.
Reader csvStrayQuotes(int lines, const QString& scratch) {
  QByteArray text = "Smith,\"John,12 Main St,Town,NY,10001\r\n";
  text.reserve(qsizetype(lines) * 40);
  for (int i = 0; i < lines; ++i)
    text += "Jones,Ann,5 Elm St " + QByteArray::number(i % 1000) + ",City,CA,90001\r\n";
  const QString path = scratch + "/stray.csv";
  writeFile(path, text);
  return [path] {
    utilities::CsvFileReader reader;
    if (!reader.open(path)) fail("the CSV file did not open");
    reader.countLines();
    QStringList values;
    while (reader.next(&values) == utilities::CsvFileReader::Result::kLine) {
    }
  };
}

// An address card whose note is folded over many lines.
Reader vCardFolded(int lines, const QString&) {
  auto bytes = std::make_shared<QByteArray>(
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nFN:John Smith\r\nNOTE:The first line");
  bytes->reserve(qsizetype(lines) * 40 + 200);
  for (int i = 0; i < lines; ++i)
    *bytes += "\r\n  and its folded continuation, line " + QByteArray::number(i);
  *bytes += "\r\nTEL:555-1234\r\nEND:VCARD\r\n";
  return [bytes] {
    if (utilities::readVCards(*bytes).size() != 1) fail("the card did not read");
  };
}

// Card openings that never end, each with one value.
Reader vCardBareBegin(int lines, const QString&) {
  auto bytes = std::make_shared<QByteArray>();
  bytes->reserve(qsizetype(lines) * 24);
  for (int i = 0; i < lines; ++i)
    *bytes += "BEGIN:VCARD\r\nFN:Name " + QByteArray::number(i) + "\r\n";
  return [bytes] { utilities::readVCards(*bytes); };
}

// A letter of many formatted paragraphs.
Reader longRtf(int paragraphs, const QString&) {
  auto bytes = std::make_shared<QByteArray>(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}\\paperw12240\\paperh15840\n");
  for (int i = 0; i < paragraphs; ++i) {
    *bytes +=
        "\\pard\\f" + QByteArray::number(i % 2) + "\\fs24 Paragraph " + QByteArray::number(i) +
        " with {\\b bold} and {\\i italic} words, \\cf1 red\\cf0  text and a tab\\tab end.\\par\n";
  }
  *bytes += "}";
  return [bytes] {
    QTextDocument doc;
    if (!platform::readRtf(*bytes, doc).ok) fail("the RTF did not read");
  };
}

// A letter of many paragraphs broken into pages.
Reader letterPaging(int paragraphs, const QString&) {
  auto doc = std::make_shared<QTextDocument>();
  QTextCursor at(doc.get());
  for (int i = 0; i < paragraphs; ++i) {
    at.insertText(QStringLiteral("Paragraph %1 of the letter, long enough to wrap over three "
                                 "lines of a letter page set in the default font of the "
                                 "document, with a few more words to make sure of it.")
                      .arg(i));
    at.insertBlock();
  }
  // What printing and the preview do: every page's text and drawing.
  return [doc] {
    platform::TextPages pages(*doc, platform::PageLayout());
    QImage sheet(85, 110, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int start = 0, n = 0; n < pages.pageCount(); ++n) {
      pages.pageText(start);
      start = pages.render(start, painter, QRectF(0, 0, 85, 110));
    }
  };
}

// A design of many text objects, and a value of lists nested as deep as the
// reader allows, many times over.
Reader layoutStream(int objects, const QString&) {
  layout::setScreenPixelsPerInch(96);
  layout::registerTextObjectClasses();
  std::vector<std::unique_ptr<layout::TGPLabel>> owned;
  std::vector<layout::TGGraphicControl*> list;
  for (int i = 0; i < objects; ++i) {
    owned.push_back(std::make_unique<layout::TGPLabel>());
    owned.back()->setCaption(QStringLiteral("Caption number %1").arg(i));
    list.push_back(owned.back().get());
  }
  auto design = std::make_shared<QByteArray>(layout::TGLabelObjectFiler::designBytes(list, 1.0));
  layout::TaggedValue deep;
  deep.tag = layout::ValueTag::List;
  for (int i = 0; i < objects / 4; ++i) {
    layout::TaggedValue v;
    v.tag = layout::ValueTag::Int8;
    v.integer = i % 100;
    for (int d = 0; d < layout::LayoutReader::kMaxDepth - 2; ++d) {
      layout::TaggedValue outer;
      outer.tag = layout::ValueTag::List;
      outer.items.push_back(std::move(v));
      v = std::move(outer);
    }
    deep.items.push_back(std::move(v));
  }
  layout::LayoutWriter w;
  w.writeValue(deep);
  auto nested = std::make_shared<QByteArray>(w.bytes());
  return [design, nested, objects] {
    layout::LayoutReader r(*design);
    layout::ObjectList out;
    if (!layout::TGLabelObjectFiler::readDesignList(r, {}, &out) || int(out.size()) != objects)
      fail("the design did not read");
    layout::LayoutReader n(*nested);
    layout::TaggedValue v;
    if (!n.readValue(&v)) fail("the nested value did not read");
  };
}

// A bitmap with as many pixels as units times 40,000.
Reader bigPicture(int units, const QString&) {
  const int side = int(200 * std::sqrt(double(units)));
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < side; ++x) line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
  }
  auto bytes = std::make_shared<QByteArray>();
  QBuffer buffer(bytes.get());
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) fail("the bitmap was not made");
  return [bytes] {
    layout::LayoutPicture picture;
    if (!picture.loadFromData(*bytes, QSizeF(8, 10))) fail("the picture did not load");
  };
}

// A settings file of many sections, then what a start of the program does
// with it: the windows' lookups, each through a Settings of its own, the
// tag identifier written back, and the lookups after.
Reader bigSettings(int lines, const QString& scratch) {
  QByteArray text;
  text.reserve(qsizetype(lines) * 30);
  for (int i = 0; i < lines; ++i) {
    if (i % 20 == 0) text += "[Section" + QByteArray::number(i / 20) + "]\r\n";
    text += "Key" + QByteArray::number(i % 20) + "=Value number " + QByteArray::number(i) + "\r\n";
  }
  text += "[Misc]\r\nGettingStarted=1\r\nGlobalTagId=257LQA6\r\n";
  const QString path = scratch + "/QUILLP.ini";
  writeFile(path, text);
  // As the program finds it at a start: written by its last run, a while
  // ago (a file changed a moment before is read again at every lookup).
  const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  utimensat(AT_FDCWD, QFile::encodeName(path).constData(), anHourAgo, 0);
  return [path, lines] {
    auto lookups = [&] {
      for (int i = 0; i < 75; ++i) {
        data::Settings s(path);
        s.readString(QStringLiteral("Section%1").arg((i * 7919) % (lines / 20 + 1)),
                     QStringLiteral("Key%1").arg(i % 20));
        s.readBool("Misc", "GettingStarted", false);
      }
    };
    lookups();
    data::Settings s(path);
    if (!s.writeString("Misc", "GlobalTagId", "257LQA7")) fail("the settings file was not written");
    lookups();
  };
}

// An empty address file without its index, as the import has it once
// it dropped the index.
void makeAddressFile(const QString& path, data::RecordCursor& cursor, data::Apollo& engine,
                     platform::Ui& ui) {
  data::AddressFiles files(ui);
  if (!files.createAddressFile(path, cursor, engine, {})) fail("no address file");
  QFile::remove(QString(path).replace(".DBF", ".CDX"));
  if (!files.openTableFile(path, cursor)) fail("the address file did not open");
}

struct ImportWorld {
  QString tagId = QStringLiteral("TAG1");
  platform::ScriptedUi ui;
  data::RecordCursor destination;
  data::Apollo engine{&destination};
  std::unique_ptr<xbase::Table> source;
};

// A table of another program with many records to import.
Reader dbfImport(int records, const QString& scratch) {
  auto w = std::make_shared<ImportWorld>();
  const std::string sourcePath = (scratch + "/SOURCE.DBF").toStdString();
  xbase::FieldList fields;
  for (const auto& [name, type, length] :
       std::vector<std::tuple<const char*, char, int>>{{"LASTNAME", 'C', 30},
                                                       {"FIRSTNAME", 'C', 20},
                                                       {"ADDRESS", 'C', 40},
                                                       {"CITY", 'C', 30},
                                                       {"STATE", 'C', 2},
                                                       {"ZIP", 'C', 10},
                                                       {"PHONE", 'C', 20},
                                                       {"DATE", 'D', 8}}) {
    xbase::FieldDef d;
    d.name = name;
    d.type = xbase::FieldType(type);
    d.length = uint16_t(length);
    fields.push_back(d);
  }
  if (!xbase::Table::create(sourcePath, fields)) fail("no source table");
  std::unique_ptr<xbase::Table> t;
  if (!xbase::Table::open(sourcePath, {}, &t)) fail("the source table did not open");
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    if (!t->append() || !t->setText(0, "Smith" + n) || !t->setText(1, "John") ||
        !t->setText(2, n + " Main St") || !t->setText(3, "Springfield") || !t->setText(4, "IL") ||
        !t->setText(5, "62704") || !t->setText(6, "555-" + n) || !t->setText(7, "19970315") ||
        !t->post())
      fail("the source record was not written");
  }
  if (!t->close()) fail("the source table did not close");
  if (!utilities::openImportSource(QString::fromStdString(sourcePath), &w->source))
    fail("the source did not open for the import");
  data::configureAddressCursor(w->destination, &w->tagId);
  makeAddressFile(scratch + "/ADD0001.DBF", w->destination, w->engine, w->ui);
  return [w, records] {
    utilities::DbfPairing pairing(w->source->fields(), utilities::importTargets(w->destination));
    pairing.accept(pairing.startRows());
    const utilities::ImportOutcome out =
        utilities::importDbf(*w->source, pairing, w->destination, [](int) { return true; });
    if (out.imported != records) fail("the import did not take every record");
  };
}

struct LabelWorld {
  QString tagId = QStringLiteral("TAG1");
  platform::ScriptedUi ui;
  data::RecordCursor addresses;
  data::Apollo engine{&addresses};
  std::unique_ptr<layout::Design> design;
};

// Labels of many records on stock with as many labels as a sheet can hold
// (99 across, 99 down): the label walk onto the test canvas.
Reader labelStock(int records, const QString& scratch) {
  auto w = std::make_shared<LabelWorld>();
  data::configureAddressCursor(w->addresses, &w->tagId);
  makeAddressFile(scratch + "/ADD0001.DBF", w->addresses, w->engine, w->ui);
  for (int i = 0; i < records; ++i) {
    if (!w->addresses.append() || !w->addresses.setText("LNAME", QStringLiteral("R%1").arg(i)) ||
        !w->addresses.post())
      fail("the address record was not written");
  }
  w->design = std::make_unique<layout::Design>();
  w->design->DataSet = &w->addresses;
  w->design->EngineTable = &w->engine;
  w->design->Printing = true;
  auto field = std::make_unique<layout::TGPDLabel>();
  field->setDataFieldName("LNAME");
  field->setDataFieldDescript("Last Name");
  w->design->placeObject(std::move(field), {0, 0, 150, 20});
  return [w, records] {
    labels::LabelRunSettings settings;
    settings.geometry = labels::newLabelDefinition();
    settings.geometry.across = 99;
    settings.geometry.down = 99;
    settings.geometry.horizPitch = 0.08f;
    settings.geometry.vertPitch = 0.1f;
    w->engine.setOrder(0);
    w->addresses.first();
    labels::LabelRun run(*w->design, w->engine, settings);
    platform::LoggingCanvas canvas;
    canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLabels(c); };
    canvas.runPrintJob();
    if (run.labelsPrinted() != records) fail("the walk missed labels");
  };
}

std::vector<Case> cases() {
  return {
      {"layout stream", "text objects (+ nested lists)", 2000, layoutStream},
      {"pictures", "40,000 pixels of a bitmap", 4, bigPicture},
      {"RTF", "formatted paragraphs", 2000, longRtf},
      {"CSV stray quotes", "lines in one open quote", 1500, csvStrayQuotes},
      {"vCard folded", "folded lines of one value", 1000, vCardFolded},
      {"vCard bare BEGIN", "BEGIN:VCARD lines", 20000, vCardBareBegin},
      {"DBF import", "records", 4000, dbfImport},
      {"settings file", "key lines", 50000, bigSettings},
      {"label stock", "labels on 99 x 99 stock", 2000, labelStock},
      {"letter paging", "paragraphs, every page drawn", 600, letterPaging},
  };
}

// --- Measuring

struct Figures {
  bool ok = false;
  double cpuMs = 0;
  double peakMiB = 0;
  char note[64] = {};
};

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long residentKiB() {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// In the child: builds the input, measures the reader, sends the figures.
[[noreturn]] void runChild(const Case& c, int units, int limitSeconds, int out) {
  static int argc = 1;
  static char name[] = "hostile_scaling";
  static char* argv[] = {name, nullptr};
  QTemporaryDir scratch;
  if (!scratch.isValid()) fail("no scratch folder");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch.path()));
  QApplication app(argc, argv);
  Reader reader = c.prepare(units, scratch.path());
  // Memory the input's making freed goes back to the system, so that the
  // reader's use of the heap shows; the peak from here on is the reader's.
  malloc_trim(0);
  QFile clear("/proc/self/clear_refs");
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
  clear.close();
  const long before = residentKiB();
  alarm(unsigned(limitSeconds));
  const double t0 = cpuMs();
  reader();
  const double t1 = cpuMs();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  Figures f;
  f.ok = true;
  f.cpuMs = t1 - t0;
  f.peakMiB = double(std::max(0L, usage.ru_maxrss - before)) / 1024.0;
  if (write(out, &f, sizeof f) != ssize_t(sizeof f)) std::_Exit(4);
  std::_Exit(0);
}

Figures measure(const Case& c, int units, int limitSeconds) {
  int fds[2];
  if (pipe(fds) != 0) fail("no pipe");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) fail("no child");
  if (child == 0) {
    ::close(fds[0]);
    runChild(c, units, limitSeconds, fds[1]);
  }
  ::close(fds[1]);
  Figures f;
  const ssize_t got = read(fds[0], &f, sizeof f);
  ::close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (got != ssize_t(sizeof f)) {
    f = Figures();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
      std::snprintf(f.note, sizeof f.note, "over %d s", limitSeconds);
    else if (WIFSIGNALED(status))
      std::snprintf(f.note, sizeof f.note, "killed by signal %d", WTERMSIG(status));
    else
      std::snprintf(f.note, sizeof f.note, "exit %d", WEXITSTATUS(status));
  }
  return f;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  double scale = 1.0;
  int limit = 120;
  bool strict = false;
  QString only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      const std::string f = std::string(flag) + "=";
      if (a.rfind(f, 0) == 0) return argv[i] + f.size();
      if (a == flag && i + 1 < argc) return argv[++i];
      return nullptr;
    };
    if (const char* v = value("--rounds")) {
      rounds = std::max(1, std::atoi(v));
    } else if (const char* v = value("--scale")) {
      scale = std::max(0.01, std::atof(v));
    } else if (const char* v = value("--only")) {
      only = QString::fromLocal8Bit(v);
    } else if (const char* v = value("--limit")) {
      limit = std::max(1, std::atoi(v));
    } else if (a == "--strict") {
      strict = true;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--rounds N] [--scale F] [--only NAME] [--limit SECONDS] "
                   "[--strict]\n",
                   argv[0]);
      return 2;
    }
  }

  std::printf(
      "Hostile inputs at 1x, 4x and 16x; CPU time and peak memory of the reader "
      "(median of %d rounds);\nPASS when both grow at most %.0fx from 1x to 16x "
      "(peaks under %.0f MiB count as %.0f MiB).\n\n",
      rounds, kMostGrowth, kMemoryFloorMiB, kMemoryFloorMiB);
  std::printf("%-18s %-30s %9s %9s %9s %9s %7s %8s %8s %7s  %s\n", "reader", "unit of input",
              "1x units", "1x ms", "4x ms", "16x ms", "time x", "1x MiB", "16x MiB", "mem x",
              "verdict");
  int passed = 0;
  int failed = 0;
  for (const Case& c : cases()) {
    if (!only.isEmpty() && !QString::fromLatin1(c.name).contains(only, Qt::CaseInsensitive))
      continue;
    const int base = std::max(1, int(c.baseUnits * scale));
    double ms[3] = {};
    double mib[3] = {};
    QString problem;
    for (int s = 0; s < 3 && problem.isEmpty(); ++s) {
      std::vector<double> times, peaks;
      for (int r = 0; r < rounds && problem.isEmpty(); ++r) {
        const Figures f = measure(c, base * kScales[s], limit);
        if (!f.ok) {
          problem = QStringLiteral("%1x: %2").arg(kScales[s]).arg(QString::fromLatin1(f.note));
          break;
        }
        times.push_back(f.cpuMs);
        peaks.push_back(f.peakMiB);
      }
      if (problem.isEmpty()) {
        ms[s] = median(times);
        mib[s] = median(peaks);
      }
    }
    if (!problem.isEmpty()) {
      ++failed;
      std::printf("%-18s %-30s %9d %9s %9s %9s %7s %8s %8s %7s  FAIL (%s)\n", c.name, c.input, base,
                  "-", "-", "-", "-", "-", "-", "-", qPrintable(problem));
      std::fflush(stdout);
      continue;
    }
    const double timeGrowth = ms[2] / std::max(ms[0], 0.001);
    const double memGrowth = std::max(mib[2], kMemoryFloorMiB) / std::max(mib[0], kMemoryFloorMiB);
    const bool pass = timeGrowth <= kMostGrowth && memGrowth <= kMostGrowth;
    (pass ? passed : failed)++;
    std::printf("%-18s %-30s %9d %9.1f %9.1f %9.1f %7.1f %8.1f %8.1f %7.1f  %s\n", c.name, c.input,
                base, ms[0], ms[1], ms[2], timeGrowth, mib[0], mib[2], memGrowth,
                pass ? "PASS" : "FAIL");
    std::fflush(stdout);
  }
  std::printf("\nreaders linear: %d of %d\n", passed, passed + failed);
  return strict && failed ? 1 : 0;
}
