// ReportVars: a designed report's page, band and font settings, and the
// settings list of its layout file. Lengths are screen pixels at the
// resolution the report is loaded at; the file keeps thousandths of an inch,
// rounded both ways, so a report saved and loaded at the same resolution
// keeps every length, and one loaded at another resolution keeps its inches.
#pragma once

#include <QColor>
#include <QString>
#include <array>

#include "layout/layout_values.h"

namespace layout {
class LayoutReader;
class LayoutWriter;
}  // namespace layout

namespace reports {

enum BandIndex { kHeaderBand = 0, kDetailBand = 1, kMemoBand = 2, kFooterBand = 3 };

// A band's frame and shading when printed.
struct BandStyle {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
  int lineWidth = 1;     // 1 to 3, hundredths of an inch
  int shadePercent = 0;  // 0 to 100
  layout::TColor shadeColor = layout::clWhite;

  bool operator==(const BandStyle&) const = default;
  // The shade colour lightened towards white by the percent: 0 white, 100
  // the colour itself.
  QColor shade() const;
};

enum class ReportPaper { Letter, A4, Other };

struct ReportVars {
  int pageWidth = 0;
  int pageHeight = 0;
  int leftMargin = 0;
  int topMargin = 0;
  int rightMargin = 0;
  int bottomMargin = 0;
  int headerHeight = 33;
  int detailHeight = 33;
  int footerHeight = 33;
  std::array<BandStyle, 4> bands;  // header, detail, memo, footer
  bool useHeader = true;
  bool useDetail = true;
  bool useMemo = false;
  bool useFooter = false;
  QString memoFontName = QStringLiteral("Arial");
  int memoFontSize = 10;
  bool memoBold = false;
  bool memoItalic = false;
  int memoAlignment = 0;  // 0 left, 1 right, 2 centred
  QString defaultFontName = QStringLiteral("Arial");
  int defaultFontSize = 10;
  bool defaultBold = false;
  bool defaultItalic = false;

  bool operator==(const ReportVars&) const = default;

  // A new report at p pixels per inch: Letter portrait, half-inch margins,
  // header and detail bands 33 pixels high, Arial 10, bands unframed.
  static ReportVars newReport(int ppi);

  // The settings list's values (between the list's begin and end tags).
  void write(layout::LayoutWriter& w, int ppi) const;
  // Reads the values up to the list's end tag (which is left for the
  // caller). Values the list does not have keep what they were; a value of
  // the wrong kind or out of range fails the reader.
  bool read(layout::LayoutReader& r, int ppi);

  // The memo and default fonts as designs keep fonts.
  layout::LayoutFont memoFont() const;
  layout::LayoutFont defaultFont() const;
};

// Pixels and thousandths of an inch, rounded to the nearest.
int pixelsToThousandths(int pixels, int ppi);
int thousandthsToPixels(int thousandths, int ppi);

// The page of a report: Letter or A4 when both sides lie within a pixel of
// the size at ppi (either way round), else Other; landscape when wider than
// high.
struct PaperMatch {
  ReportPaper paper = ReportPaper::Other;
  bool landscape = false;
};
PaperMatch matchPaper(int pageWidth, int pageHeight, int ppi);
// Sets page width and height to the paper at ppi (truncated), turned for
// landscape.
void setPaper(ReportVars& vars, ReportPaper paper, bool landscape, int ppi);
// "Letter Size, Portrait", "A4 Size, Landscape", ...
QString layoutText(ReportPaper paper, bool landscape);

}  // namespace reports
