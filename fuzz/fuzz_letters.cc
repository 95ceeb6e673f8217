// Fuzz target: a stored letter (RTF from anywhere) merged with a record of
// any values and broken into pages by its own page layout, as printing and
// the preview do it. The input is the letter's RTF, then a 0 byte and the
// record's columns, one per line in the order of kColumns. A merge replaces
// no more markers than the letter held ("[" opens each); the pages start
// where the one before ended, in order, the first at 0, and each is drawn.
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>

#include "fuzz_gui.h"
#include "letters/letter_merge.h"
#include "platform/rtf_reader.h"
#include "platform/text_pages.h"

namespace {

const char* const kColumns[] = {"LNAME",  "FNAME",   "MIDDLE", "PREFIX", "TITLE", "ORG",
                                "STREET", "STREET2", "CITY",   "STATE",  "ZIP",   "COUNTRY",
                                "PHONE",  "PHONE2",  "FAX",    "EMAIL",  "USER1", "USER2"};

// Longer letters page the same way; this keeps each run short.
constexpr int kMostCharacters = 20000;
// Pages drawn per run: the first few and the last.
constexpr int kPagesDrawn = 4;

[[noreturn]] void brokenRule(const QByteArray& input) {
  fuzz::brokenRule("letters-rule-broken.bin", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startGuiOnce("fuzz_letters");
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const qsizetype split = input.lastIndexOf('\0');
  const QByteArray rtf = split < 0 ? input : input.left(split);
  const QList<QByteArray> record =
      split < 0 ? QList<QByteArray>() : input.mid(split + 1).split('\n');

  QTextDocument doc;
  const platform::RtfReadResult loaded = platform::readRtf(rtf, doc);
  if (!loaded.ok) return 0;
  if (doc.characterCount() > kMostCharacters) return 0;

  const letters::ColumnReader read = [&](const QString& column) {
    for (size_t i = 0; i < std::size(kColumns); ++i)
      if (column == QLatin1String(kColumns[i]))
        return QString::fromLatin1(record.value(qsizetype(i))).trimmed();
    return QString();
  };
  const QList<letters::MergeValue> values =
      letters::mergeValues(read, QDate(1997, 3, 15), QStringLiteral("M/d/yyyy"));
  const qsizetype opening = doc.toPlainText().count(QLatin1Char('['));
  const int merged = letters::mergeInto(doc, values);
  if (merged < 0 || merged > opening) brokenRule(input);
  if (letters::mergeInto(doc, {}) != 0) brokenRule(input);

  const platform::PageLayout page = loaded.hasPage ? loaded.page : platform::PageLayout();
  platform::TextPages pages(doc, page);
  const int count = pages.pageCount();
  if (count < 1 || pages.pageStart(0) != 0) brokenRule(input);
  int start = 0;
  QImage canvas(48, 64, QImage::Format_RGB32);
  QPainter painter(&canvas);
  for (int i = 0; i < count; ++i) {
    if (pages.pageStart(i) != start || pages.pageOf(start) != i) brokenRule(input);
    const int next = pages.nextStart(start);
    if (i + 1 < count ? next <= start : next != 0) brokenRule(input);
    if (i < kPagesDrawn - 1 || i == count - 1) {
      pages.pageText(start);
      if (pages.render(start, painter, QRectF(0, 0, 48, 64)) != next) brokenRule(input);
    }
    start = next;
  }
  return 0;
}
