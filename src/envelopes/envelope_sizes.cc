/*
 * Holds the fixed table of envelope sizes and the lookups over it. The table is built on the first
 * call and kept for the program's life, so the pointers the lookups return stay valid. Each lookup
 * scans the table in list order, and an unknown code gives nullptr, -1 or position 0 depending on
 * the function.
 */
#include "envelopes/envelope_sizes.h"

namespace envelopes {

namespace {

constexpr double kMmPerInch = 25.4;

EnvelopeSize inches(const char* entry, int code, double width, double height) {
  return {QString::fromLatin1(entry), code, width, height};
}

// Metric envelopes are measured in millimetres; they are placed and checked
// against the printer's sheet at their true size.
EnvelopeSize mm(const char* entry, int code, double width, double height) {
  // For example, DL at 220 by 110 mm becomes about 8.66 by 4.33 inches.
  return {QString::fromLatin1(entry), code, width / kMmPerInch, height / kMmPerInch};
}

}  // namespace

const std::vector<EnvelopeSize>& envelopeSizes() {
  // Built once as a function-local static; each entry gives the long side first as its width.
  static const std::vector<EnvelopeSize> sizes = {
      inches("Envelope #9 3 7/8 x 8 7/8 inches", 19, 8.875, 3.875),
      inches("Envelope #10 4 1/8 x 9 1/2 inches", 20, 9.5, 4.125),
      inches("Envelope #11 4 1/2 x 10 3/8 inches", 21, 10.375, 4.5),
      inches("Envelope #12 4 3/4 x 11 inches", 22, 11, 4.75),
      inches("Envelope #14 5 x 11 1/2 inches", 23, 11.5, 5),
      mm("Envelope DL 110 x 220 mm", 27, 220, 110),
      mm("Envelope C5 162 x 229 mm ", 28, 229, 162),
      mm("Envelope C4  229 x 324 mm", 30, 324, 229),
      mm("Envelope C6  114 x 162 mm", 31, 162, 114),
      mm("Envelope C65 114 x 229 mm", 32, 229, 114),
      mm("Envelope B4  250 x 353 mm", 33, 353, 250),
      mm("Envelope B5  176 x 250 mm", 34, 250, 176),
      // The long side first, like every other size.
      mm("Envelope B6  176 x 125 mm", 35, 176, 125),
      mm("Envelope 110 x 230 mm", 36, 230, 110),
      inches("Envelope Monarch 3 7/8 x 7 1/2 inches", 37, 7.5, 3.875),
      inches("6 3/4 Envelope 3 5/8 x 6 1/2 inches", 38, 6.5, 3.625),
  };
  return sizes;
}

const EnvelopeSize* findEnvelopeSize(int code) {
  for (const EnvelopeSize& s : envelopeSizes()) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

double envelopeWidth(int code) {
  const EnvelopeSize* s = findEnvelopeSize(code);
  return s ? s->width : -1;
}

double envelopeHeight(int code) {
  const EnvelopeSize* s = findEnvelopeSize(code);
  return s ? s->height : -1;
}

int envelopeListPosition(int code) {
  const std::vector<EnvelopeSize>& sizes = envelopeSizes();
  for (size_t i = 0; i < sizes.size(); ++i) {
    if (sizes[i].code == code) return int(i);
  }
  // Position 0 is also the #9 entry, so an unknown code selects the first size in the list.
  return 0;
}

const EnvelopeSize* envelopeSizeFromText(const QString& text) {
  const QString t = text.trimmed();
  bool number = false;
  // Text that reads as a whole number is taken only as a code: "20" gives #10, and a number the
  // table lacks gives nullptr without trying the entries.
  const int code = t.toInt(&number);
  if (number) return findEnvelopeSize(code);
  for (const EnvelopeSize& s : envelopeSizes()) {
    // Both sides are trimmed, so the C5 entry's trailing blank does not stop a match.
    if (s.entry.trimmed().compare(t, Qt::CaseInsensitive) == 0) return &s;
  }
  return nullptr;
}

}  // namespace envelopes
