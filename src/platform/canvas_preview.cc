/*
 * Renders one recorded page to an image at a given resolution, and keeps the preview's zoom
 * percentage, which fitting requests compute from the view and sheet sizes and which setPercent
 * holds within 10 to 500.
 */
#include "platform/canvas_preview.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/canvas_painter.h"

namespace platform {

QImage renderRecordedPage(const Recording& recording, int page, double pixelsPerInch) {
  // Each side is at least one pixel, so a tiny sheet or zoom still yields a valid image.
  const QSize size(std::max(1, qRound(recording.sheet.widthInches() * pixelsPerInch)),
                   std::max(1, qRound(recording.sheet.heightInches() * pixelsPerInch)));
  QImage image(size, QImage::Format_RGB32);
  const int dotsPerMeter = qRound(pixelsPerInch / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  // A page number out of range gives a blank white sheet instead of failing.
  if (page < 1 || page > recording.pageCount()) return image;
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  OpPainter(painter, pixelsPerInch, pixelsPerInch).paintPage(recording.pages[page - 1]);
  return image;
}

void PreviewZoom::request(int zoom, QSize view) {
  const double w = view.width() * (1 - 2 * kMargin);
  const double h = view.height() * (1 - 2 * kMargin);
  const double sheetW = sheet_.width() * screenPpi_;
  const double sheetH = sheet_.height() * screenPpi_;
  // Example: a 1000 x 800 view keeps 950 x 760; an 8.5 x 11 inch sheet at 96 ppi is 816 x 1056, so
  // whole page is min(1.164, 0.720) × 100 ≈ 72 %. A zero-sized sheet falls to the last branch.
  if (zoom == kWholePage && sheetW > 0 && sheetH > 0) {
    setPercent(std::min(w / sheetW, h / sheetH) * 100);
  } else if (zoom == kPageWidth && sheetW > 0) {
    setPercent(w / sheetW * 100);
  } else {
    setPercent(zoom);
  }
}

void PreviewZoom::setPercent(double p) {
  percent_ = std::clamp(p, kMinimum, kMaximum);
}

QString previewCaption(int page, int pageCount, double zoomPercent) {
  return QStringLiteral("Preview Page %1 of %2 ( %3% )")
      .arg(page)
      .arg(pageCount)
      .arg(qRound(zoomPercent));
}

}  // namespace platform
