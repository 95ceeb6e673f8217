// ReportVars: see report_vars.h.
#include "reports/report_vars.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "layout/layout_stream.h"

namespace reports {

namespace {

// The largest length a report holds, in thousandths of an inch: what a
// design can hold at 96 pixels an inch.
constexpr int kMaxThousandths = 341000;

struct PaperSize {
  ReportPaper paper;
  double width;  // inches, portrait
  double height;
};
constexpr PaperSize kPapers[] = {{ReportPaper::Letter, 8.5, 11.0}, {ReportPaper::A4, 8.27, 11.68}};

// Truncates rather than rounds: 8.27 inches at 96 ppi is 793.92 and gives 793, so a paper size in
// pixels can fall a pixel short, which matchPaper allows for.
int truncPixels(double inches, int ppi) {
  return static_cast<int>(inches * ppi);
}

}  // namespace

QColor BandStyle::shade() const {
  // Clamped because read accepts percents up to 1000. Each channel moves (100 − s)% of the way to
  // 255 with integer division: s = 20 and a channel of 100 give 100 + 80 × 155 / 100 = 224.
  const int s = std::clamp(shadePercent, 0, 100);
  const QColor base = layout::toQColor(shadeColor);
  auto lighten = [s](int c) { return c + (100 - s) * (255 - c) / 100; };
  return QColor(lighten(base.red()), lighten(base.green()), lighten(base.blue()));
}

// 48 pixels at 96 ppi is 0.5 inch, written as 500; rounding to the nearest brings it back to 48
// when read at the same ppi.
int pixelsToThousandths(int pixels, int ppi) {
  return static_cast<int>(std::lround(double(pixels) / ppi * 1000.0));
}

// 500 thousandths give 48 pixels at 96 ppi and 60 at 120 ppi, so the inches hold across
// resolutions.
int thousandthsToPixels(int thousandths, int ppi) {
  return static_cast<int>(std::lround(double(thousandths) * ppi / 1000.0));
}

ReportVars ReportVars::newReport(int ppi) {
  ReportVars v;
  // The paper comes first, then four truncated half-inch margins: at 96 ppi the page is 816 × 1056
  // and each margin 48.
  setPaper(v, ReportPaper::Letter, false, ppi);
  v.leftMargin = v.topMargin = v.rightMargin = v.bottomMargin = truncPixels(0.5, ppi);
  return v;
}

layout::LayoutFont ReportVars::memoFont() const {
  layout::LayoutFont f;
  f.name = memoFontName;
  f.size = memoFontSize;
  f.bold = memoBold;
  f.italic = memoItalic;
  return f;
}

layout::LayoutFont ReportVars::defaultFont() const {
  layout::LayoutFont f;
  f.name = defaultFontName;
  f.size = defaultFontSize;
  f.bold = defaultBold;
  f.italic = defaultItalic;
  return f;
}

// read takes the values in exactly this order, so both must change together: nine lengths in
// thousandths, four use flags, memo font and alignment, default font, then for each band its four
// sides, line width, shade percent and colour.
void ReportVars::write(layout::LayoutWriter& w, int ppi) const {
  for (int length : {pageWidth, pageHeight, leftMargin, topMargin, rightMargin, bottomMargin,
                     headerHeight, detailHeight, footerHeight}) {
    w.writeInteger(pixelsToThousandths(length, ppi));
  }
  for (bool use : {useHeader, useDetail, useMemo, useFooter}) w.writeBoolean(use);
  w.writeString(memoFontName);
  w.writeInteger(memoFontSize);
  w.writeBoolean(memoBold);
  w.writeBoolean(memoItalic);
  w.writeInteger(memoAlignment);
  w.writeString(defaultFontName);
  w.writeInteger(defaultFontSize);
  w.writeBoolean(defaultBold);
  w.writeBoolean(defaultItalic);
  for (const BandStyle& b : bands) {
    for (bool side : {b.left, b.top, b.right, b.bottom}) w.writeBoolean(side);
    w.writeInteger(b.lineWidth);
    w.writeInteger(b.shadePercent);
    w.writeInteger(b.shadeColor);
  }
}

bool ReportVars::read(layout::LayoutReader& r, int ppi) {
  // Each value in the order written; the list may end early (the rest stay
  // as they were), and nothing is taken unless every value read is sound.
  ReportVars v = *this;
  bool more = true;
  // Peeks at the end tag without taking it, so it stays for the caller; once the tag is seen or
  // the reader fails, more stays false and every later value is skipped, leaving those fields as
  // they were.
  auto next = [&r, &more]() {
    if (!more || !r.ok()) return false;
    if (r.peekTag() == layout::ValueTag::End) more = false;
    return more && r.ok();
  };
  int* lengths[] = {&v.pageWidth,    &v.pageHeight,   &v.leftMargin,
                    &v.topMargin,    &v.rightMargin,  &v.bottomMargin,
                    &v.headerHeight, &v.detailHeight, &v.footerHeight};
  for (int* length : lengths) {
    if (!next()) break;
    *length = thousandthsToPixels(r.readInteger(0, kMaxThousandths), ppi);
  }
  for (bool* use : {&v.useHeader, &v.useDetail, &v.useMemo, &v.useFooter}) {
    if (!next()) break;
    *use = r.readBoolean();
  }
  auto font = [&](QString* name, int* size, bool* bold, bool* italic) {
    if (next()) *name = r.readString(layout::kMaxNameLength);
    if (next()) *size = r.readInteger(1, 1638);
    if (next()) *bold = r.readBoolean();
    if (next()) *italic = r.readBoolean();
  };
  font(&v.memoFontName, &v.memoFontSize, &v.memoBold, &v.memoItalic);
  if (next()) v.memoAlignment = r.readInteger(0, 2);
  font(&v.defaultFontName, &v.defaultFontSize, &v.defaultBold, &v.defaultItalic);
  for (BandStyle& b : v.bands) {
    for (bool* side : {&b.left, &b.top, &b.right, &b.bottom}) {
      if (next()) *side = r.readBoolean();
    }
    // Widths beyond the three a band offers print as the nearest.
    if (next()) b.lineWidth = std::clamp(r.readInteger(0, 1000), 1, 3);
    // Kept as read, up to 1000; shade() clamps it when drawing.
    if (next()) b.shadePercent = r.readInteger(0, 1000);
    if (next()) b.shadeColor = r.readInteger();
  }
  // Values a later version may add are passed over.
  while (next()) {
    // A value skipValue cannot pass ends the loop; r.ok() below then decides the result.
    if (!r.skipValue()) break;
  }
  // Every value went into the copy v, so on failure this object is left exactly as it was.
  if (!r.ok()) return false;
  *this = v;
  return true;
}

PaperMatch matchPaper(int pageWidth, int pageHeight, int ppi) {
  PaperMatch m;
  // The shape gives the default; a paper match overrides it, and when several papers match, the
  // last in kPapers wins.
  m.landscape = pageWidth > pageHeight;
  // One pixel either way covers truncation and the round trip through thousandths: at 96 ppi a 794
  // × 1122 page still matches A4 portrait at 793 × 1121.
  auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
  for (const PaperSize& p : kPapers) {
    const int w = truncPixels(p.width, ppi), h = truncPixels(p.height, ppi);
    if (near(pageWidth, w) && near(pageHeight, h)) {
      m.paper = p.paper;
      m.landscape = false;
    } else if (near(pageWidth, h) && near(pageHeight, w)) {
      m.paper = p.paper;
      m.landscape = true;
    }
  }
  return m;
}

void setPaper(ReportVars& vars, ReportPaper paper, bool landscape, int ppi) {
  // Any paper but A4, Other included, takes the Letter size.
  const PaperSize& p = paper == ReportPaper::A4 ? kPapers[1] : kPapers[0];
  const double w = landscape ? p.height : p.width;
  const double h = landscape ? p.width : p.height;
  vars.pageWidth = truncPixels(w, ppi);
  vars.pageHeight = truncPixels(h, ppi);
}

QString layoutText(ReportPaper paper, bool landscape) {
  return QString(paper == ReportPaper::A4 ? "A4 Size, " : "Letter Size, ") +
         (landscape ? "Landscape" : "Portrait");
}

}  // namespace reports
