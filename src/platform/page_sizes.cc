#include "platform/page_sizes.h"

#include <QSizeF>
#include <array>
#include <cmath>

namespace platform {
namespace {

struct CodeSize {
  int code;
  QPageSize::PageSizeId id;
};

// Qt's C65 envelope comes out at 324 x 648 points, more than a point off
// the paper's 114 x 229 mm; it is made to measure instead (given in points,
// or Qt would take it for its own C65).
QPageSize envelopeC65() {
  return QPageSize(QSizeF(114 * 72 / 25.4, 229 * 72 / 25.4), QPageSize::Point,
                   QStringLiteral("Envelope C65"), QPageSize::ExactMatch);
}

QPageSize pageSizeOf(const CodeSize& c) {
  return c.id == QPageSize::EnvelopeC65 ? envelopeC65() : QPageSize(c.id);
}

constexpr std::array<CodeSize, 20> kCodes{{
    {1, QPageSize::Letter},
    {5, QPageSize::Legal},
    {9, QPageSize::A4},
    {11, QPageSize::A5},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC5},
    {30, QPageSize::EnvelopeC4},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
}};

}  // namespace

std::optional<QPageSize> pageSizeForCode(int code) {
  for (const CodeSize& c : kCodes) {
    if (c.code == code) return pageSizeOf(c);
  }
  return std::nullopt;
}

std::optional<QPageSize> customPageSize(double widthInches, double heightInches) {
  if (!(widthInches > 0) || !(heightInches > 0)) return std::nullopt;
  const QSizeF inches(widthInches, heightInches);
  // A size within a thousandth of an inch of a known paper is that paper.
  for (const CodeSize& c : kCodes) {
    const QPageSize known = pageSizeOf(c);
    const QSizeF size = pageSizeInches(known);
    if (std::abs(size.width() - widthInches) < 0.001 &&
        std::abs(size.height() - heightInches) < 0.001) {
      return known;
    }
  }
  return QPageSize(inches, QPageSize::Inch, QString(), QPageSize::ExactMatch);
}

int codeForPageSize(const QPageSize& size) {
  for (const CodeSize& c : kCodes) {
    if (pageSizeOf(c).isEquivalentTo(size)) return c.code;
  }
  return kCustomPaper;
}

QSizeF pageSizeInches(const QPageSize& size) {
  const QSizeF d = size.definitionSize();
  switch (size.definitionUnits()) {
    case QPageSize::Inch: {
      // Qt keeps inch sizes to two decimals (4.12 for the 4 1/8 inch #10
      // envelope); its whole points are exact for every size in eighths.
      const QSizeF points = QSizeF(size.sizePoints()) / 72.0;
      const bool agree = std::abs(points.width() - d.width()) < 0.006 &&
                         std::abs(points.height() - d.height()) < 0.006;
      return agree ? points : d;
    }
    case QPageSize::Millimeter:
      return d / 25.4;
    case QPageSize::Point:
      return d / 72.0;
    default:
      return size.size(QPageSize::Millimeter) / 25.4;
  }
}

}  // namespace platform
