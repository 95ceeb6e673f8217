// What a print canvas puts on a page, as plain values in inches from the
// sheet's top-left corner. The canvas turns every drawing call into one of
// these; the printer paints it at once, the recorder keeps it for the preview
// and for replaying onto another canvas later.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace platform {

// The sheet a job prints on. Width and height are the whole sheet as it lies
// in the job's orientation; the unprintable widths only describe where the
// printer cannot reach, positions never start from them.
struct Sheet {
  QPageSize pageSize = QPageSize(QPageSize::Letter);
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  double unprintableLeft = 0;
  double unprintableTop = 0;
  double unprintableRight = 0;
  double unprintableBottom = 0;
  int dpiX = 1200;
  int dpiY = 1200;

  // Inches, in the sheet's orientation.
  double widthInches() const;
  double heightInches() const;
};

struct FontSettings {
  QString name = QStringLiteral("Arial");
  double points = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  QColor color = Qt::black;
  double angle = 0;  // degrees, counter-clockwise

  bool operator==(const FontSettings&) const = default;
};

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
// Only Copy paints on paper; the others are kept so designs keep what they
// asked for.
enum class PenMode { Copy, Xor, NotXor, Merge };

struct PenSettings {
  QColor color = Qt::black;
  PenStyle style = PenStyle::Solid;
  PenMode mode = PenMode::Copy;
  double width = 0.01;  // inches, already at least one device pixel

  bool operator==(const PenSettings&) const = default;
};

enum class BrushStyle {
  Solid,
  Clear,
  Horizontal,
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross
};

struct BrushSettings {
  QColor color = Qt::white;
  BrushStyle style = BrushStyle::Solid;

  bool operator==(const BrushSettings&) const = default;
};

enum class TextAlign { Left, Center, Right };

// Text on a baseline. (x, baseline) and align are what the caller asked for
// (the centre for Center, the end for Right); start is where the baseline of
// the first character begins once the text is measured (along the rotated
// baseline when the font has an angle).
struct TextOp {
  double x = 0;
  double baseline = 0;
  TextAlign align = TextAlign::Left;
  QPointF start;
  QString text;
  FontSettings font;
};

// Text whose top-left corner is at topLeft, clipped to clip; the clip is
// filled with the brush first unless the brush is clear.
struct TextInRectOp {
  QRectF clip;
  QPointF topLeft;
  QString text;
  FontSettings font;
  BrushSettings brush;
};

enum class ShapeKind { Rectangle, Ellipse, RoundRect };

// The pen is centred on the outline; the brush fills the inside.
struct ShapeOp {
  ShapeKind kind = ShapeKind::Rectangle;
  QRectF rect;
  double cornerWidth = 0;  // RoundRect: the corner ellipse's width and height
  double cornerHeight = 0;
  PenSettings pen;
  BrushSettings brush;
};

struct LineOp {
  QPointF from;
  QPointF to;
  PenSettings pen;
};

struct BitmapOp {
  QRectF rect;
  QImage image;
};

// A vector picture (SVG) drawn into rect.
struct GraphicOp {
  QRectF rect;
  QByteArray svg;
};

class TextPages;

// A page of rich text drawn into rect, scaled to its width. The laid-out
// document is kept, shared and never changed, so every device draws the
// same lines as text in their fonts (a PDF file holds real text), and a
// recording replays it at any zoom.
struct TextPageOp {
  QRectF rect;
  std::shared_ptr<const TextPages> pages;
  int start = 0;  // the page's first character position
  int next = 0;   // the next page's, 0 after the last page
  QString text;   // the page's plain text
};

using PageOp = std::variant<TextOp, TextInRectOp, ShapeOp, LineOp, BitmapOp, GraphicOp, TextPageOp>;
using PageOps = std::vector<PageOp>;

}  // namespace platform
