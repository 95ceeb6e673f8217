/*
 * Turns recorded page items into QPainter calls, and measures text for every canvas against a
 * hidden 1x1 image set to 1200 dpi, so widths come out in inches whatever the real device.
 * OpPainter keeps a painter and the device's pixels per inch. paint picks a method by the item's
 * variant type, and each drawing method converts inches to pixels through toDevice and wraps its
 * state changes in save and restore, so no pen, brush, clip or rotation carries over to the next
 * item.
 */
#include "platform/canvas_painter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSvgRenderer>
#include <cmath>
#include <optional>

#include "platform/text_pages.h"

namespace platform {
namespace {

// Text is measured as if on a 1200 dpi device: fine enough that rounding to
// pixels never shows, and the resolution PDF output uses.
constexpr int kMeasureDpi = 1200;

// Fonts that differ only in colour or angle measure alike.
bool sameShape(const FontSettings& a, const FontSettings& b) {
  // Colour and angle are left out: they change how text is drawn, not its metrics, so a colour
  // change keeps the cached metrics and font.
  return a.points == b.points && a.bold == b.bold && a.italic == b.italic &&
         a.underline == b.underline && a.strikeOut == b.strikeOut && a.name == b.name;
}

const QPaintDevice* measureDevice() {
  static QImage image = deviceAtDpi(kMeasureDpi);
  return &image;
}

// Label runs measure thousands of texts in a handful of fonts; building the
// metrics is the dear part, so the last font's are kept.
const QFontMetricsF& measureMetrics(const FontSettings& font) {
  struct Cached {
    FontSettings font;
    QFontMetricsF metrics;
  };
  // Only one font's metrics are held, and a call with another shape replaces them, so a returned
  // reference lasts only until the next call with a different font.
  static std::optional<Cached> cached;
  if (!cached || !sameShape(cached->font, font)) {
    // The font is resolved for the measuring device and measured on it, so a 12-point font spans
    // 12/72 × 1200 = 200 pixels here.
    cached.emplace(
        Cached{font, QFontMetricsF(QFont(qtFont(font), measureDevice()), measureDevice())});
  }
  return cached->metrics;
}

Qt::PenStyle qtPenStyle(PenStyle s) {
  switch (s) {
    case PenStyle::Solid:
      return Qt::SolidLine;
    case PenStyle::Dash:
      return Qt::DashLine;
    case PenStyle::Dot:
      return Qt::DotLine;
    case PenStyle::DashDot:
      return Qt::DashDotLine;
    case PenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case PenStyle::Clear:
      return Qt::NoPen;
  }
  return Qt::SolidLine;
}

QBrush qtBrush(const BrushSettings& b) {
  switch (b.style) {
    case BrushStyle::Solid:
      return QBrush(b.color, Qt::SolidPattern);
    case BrushStyle::Clear:
      return QBrush(Qt::NoBrush);
    case BrushStyle::Horizontal:
      return QBrush(b.color, Qt::HorPattern);
    case BrushStyle::Vertical:
      return QBrush(b.color, Qt::VerPattern);
    case BrushStyle::FDiagonal:
      return QBrush(b.color, Qt::FDiagPattern);
    case BrushStyle::BDiagonal:
      return QBrush(b.color, Qt::BDiagPattern);
    case BrushStyle::Cross:
      return QBrush(b.color, Qt::CrossPattern);
    case BrushStyle::DiagCross:
      return QBrush(b.color, Qt::DiagCrossPattern);
  }
  return QBrush(Qt::NoBrush);
}

}  // namespace

QImage deviceAtDpi(int dpi) {
  QImage image(1, 1, QImage::Format_RGB32);
  // Qt stores resolution as whole dots per metre: 1200 / 0.0254 ≈ 47244.09, rounded to 47244.
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  return image;
}

QFont qtFont(const FontSettings& wanted) {
  QFont f(wanted.name);
  // A size of zero or less becomes 1 point, so the font always has a positive size.
  f.setPointSizeF(wanted.points > 0 ? wanted.points : 1);
  f.setBold(wanted.bold);
  f.setItalic(wanted.italic);
  f.setUnderline(wanted.underline);
  f.setStrikeOut(wanted.strikeOut);
  // Hinting would snap glyphs to each device's pixel grid, so widths at 1200 dpi and on a screen
  // would not scale alike.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

double textWidthInches(const QString& text, const FontSettings& font) {
  // Pixels at 1200 dpi divided by 1200 give inches: an advance of 2400 pixels is 2 inches.
  return measureMetrics(font).horizontalAdvance(text) / kMeasureDpi;
}

double fontAscentInches(const FontSettings& font) {
  return measureMetrics(font).ascent() / kMeasureDpi;
}

double fontDescentInches(const FontSettings& font) {
  return measureMetrics(font).descent() / kMeasureDpi;
}

void OpPainter::paint(const PageOp& op) {
  std::visit(
      [this](const auto& o) {
        using T = std::decay_t<decltype(o)>;
        if constexpr (std::is_same_v<T, TextOp>) paintText(o);
        if constexpr (std::is_same_v<T, TextInRectOp>) paintTextInRect(o);
        if constexpr (std::is_same_v<T, ShapeOp>) paintShape(o);
        if constexpr (std::is_same_v<T, LineOp>) paintLine(o);
        if constexpr (std::is_same_v<T, BitmapOp>) paintBitmap(o);
        if constexpr (std::is_same_v<T, GraphicOp>) paintGraphic(o);
        if constexpr (std::is_same_v<T, BarsOp>) paintBars(o);
        if constexpr (std::is_same_v<T, TextPageOp>) paintTextPage(o);
      },
      op);
}

QPointF OpPainter::toDevice(const QPointF& p) const {
  // Each axis scales by its own resolution: (1, 2) inches at 300 x 600 dpi becomes (300, 1200).
  return {p.x() * dpiX_, p.y() * dpiY_};
}

QRectF OpPainter::toDevice(const QRectF& r) const {
  // normalized() swaps reversed edges, so a rectangle given right-to-left or bottom-to-top still
  // has positive width and height.
  return QRectF(toDevice(r.topLeft()), toDevice(r.bottomRight())).normalized();
}

QPen OpPainter::qtPen(const PenSettings& pen) const {
  // The width is in inches, scaled by the mean of both resolutions: 0.01 inch at 300 x 600 dpi is
  // 4.5 pixels.
  QPen p(pen.color, pen.width * (dpiX_ + dpiY_) / 2, qtPenStyle(pen.style), Qt::SquareCap,
         Qt::MiterJoin);
  return p;
}

const QFont& OpPainter::font(const FontSettings& wanted) {
  if (!font_ || !sameShape(fontSettings_, wanted)) {
    font_ = qtFont(wanted);
    fontSettings_ = wanted;
  }
  return *font_;
}

void OpPainter::paintText(const TextOp& op) {
  painter_.save();
  painter_.setFont(font(op.font));
  painter_.setPen(op.font.color);
  painter_.translate(toDevice(op.start));
  // Qt turns clockwise on a device whose y grows downward, so the angle is negated to turn
  // positive angles counterclockwise about the start point.
  if (op.font.angle != 0) painter_.rotate(-op.font.angle);
  painter_.drawText(QPointF(0, 0), op.text);
  painter_.restore();
}

void OpPainter::paintTextInRect(const TextInRectOp& op) {
  painter_.save();
  const QRectF clip = toDevice(op.clip);
  painter_.setClipRect(clip);
  if (op.brush.style != BrushStyle::Clear) painter_.fillRect(clip, qtBrush(op.brush));
  painter_.setFont(font(op.font));
  painter_.setPen(op.font.color);
  // The clip stays the upright device rectangle; the text turns about its
  // top-left corner, so its baseline lies an ascent "below" that corner in
  // the text's own direction.
  painter_.translate(toDevice(op.topLeft));
  if (op.font.angle != 0) painter_.rotate(-op.font.angle);
  // The ascent comes in inches from the 1200-dpi metrics and is converted with this device's
  // vertical resolution, so the baseline sits equally far below topLeft on every device.
  painter_.drawText(QPointF(0, fontAscentInches(op.font) * dpiY_), op.text);
  painter_.restore();
}

void OpPainter::paintShape(const ShapeOp& op) {
  painter_.save();
  painter_.setPen(qtPen(op.pen));
  painter_.setBrush(qtBrush(op.brush));
  const QRectF r = toDevice(op.rect);
  switch (op.kind) {
    case ShapeKind::Rectangle:
      painter_.drawRect(r);
      break;
    case ShapeKind::Ellipse:
      painter_.drawEllipse(r);
      break;
    case ShapeKind::RoundRect:
      // The corner sizes are halved into the radii Qt takes: 0.2 by 0.1 inch at 300 dpi gives
      // radii of 30 and 15 pixels.
      painter_.drawRoundedRect(r, op.cornerWidth * dpiX_ / 2, op.cornerHeight * dpiY_ / 2);
      break;
  }
  painter_.restore();
}

void OpPainter::paintLine(const LineOp& op) {
  painter_.save();
  QPen pen = qtPen(op.pen);
  // Flat caps end the line at its endpoints; the square cap qtPen sets would extend each end by
  // half the pen width.
  pen.setCapStyle(Qt::FlatCap);
  painter_.setPen(pen);
  painter_.drawLine(toDevice(op.from), toDevice(op.to));
  painter_.restore();
}

void OpPainter::paintBitmap(const BitmapOp& op) {
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.drawImage(toDevice(op.rect), op.image);
  painter_.restore();
}

void OpPainter::paintBars(const BarsOp& op) {
  // One brush and a list of rectangles: a PDF gets one "re" per bar and a
  // single fill, far smaller than a general path of the same shapes.
  std::vector<QRectF> rects;
  rects.reserve(op.bars.size());
  for (const QRectF& bar : op.bars) rects.push_back(toDevice(bar));
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(op.color);
  painter_.drawRects(rects.data(), int(rects.size()));
  painter_.restore();
}

void OpPainter::paintGraphic(const GraphicOp& op) {
  QSvgRenderer svg(op.svg);
  // An SVG that fails to parse draws nothing.
  if (!svg.isValid()) return;
  painter_.save();
  svg.render(&painter_, toDevice(op.rect));
  painter_.restore();
}

void OpPainter::paintTextPage(const TextPageOp& op) {
  // An item without pages draws nothing; otherwise the pages render from op.start into the device
  // rectangle.
  if (op.pages) op.pages->render(op.start, painter_, toDevice(op.rect));
}

}  // namespace platform
