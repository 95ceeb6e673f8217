/*
 * Implements the line and figure objects: they read and write their properties by name, paint on
 * screen at the surface's zoom, print through PrintCanvas in inches, and add their own
 * context-menu commands. LayoutPen and LayoutBrush write only properties that differ from their
 * defaults. They read one path at a time and return false for a path that is not theirs, so
 * readProperty can pass it on: first the object's own names, then brush, then pen, then the base
 * class. addMenuItems builds the menu once and keeps the QAction pointers, and menuOpening sets
 * their check marks from the current state each time the menu opens. Every setter stores its value
 * and then calls changed().
 */
#include "layout/shape_objects.h"

#include <QMenu>
#include <cmath>

#include "layout/image_object.h"
#include "layout/layout_stream.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"

namespace layout {
namespace {

// Each name table lists its names in the same order as the enum values declared in the header, and
// it is passed alongside the value to writeEnum and readEnum.
const char* const kPenModeNames[] = {
    "pmBlack",       "pmWhite",      "pmNop",         "pmNot",        "pmCopy",  "pmNotCopy",
    "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge",
    "pmMask",        "pmNotMask",    "pmXor",         "pmNotXor"};
const char* const kPenStyleNames[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                      "psDashDotDot", "psClear", "psInsideFrame"};
const char* const kBrushStyleNames[] = {"bsSolid",    "bsClear",     "bsHorizontal",
                                        "bsVertical", "bsFDiagonal", "bsBDiagonal",
                                        "bsCross",    "bsDiagCross"};
const char* const kLineStyleNames[] = {"stHorizontal", "stVertical", "stAngleSlopingUp",
                                       "stAngleSlopingDown"};
const char* const kShapeTypeNames[] = {"stRectangle",   "stSquare",  "stRoundRect",
                                       "stRoundSquare", "stEllipse", "stCircle"};

// The screen pen of a pen at a zoom: its width multiplied and rounded, never
// thinner than a pixel while the pen has any width.
int screenPenWidth(const LayoutPen& pen, float scale) {
  // Examples: width 3 at scale 1.5 gives lround(4.5) = 5; width 1 at scale 0.4 gives 0, which is
  // raised to 1. A pen of width 0 stays 0.
  int w = static_cast<int>(std::lround(pen.width * static_cast<double>(scale)));
  if (pen.width > 0 && w < 1) w = 1;
  return w;
}

// Returns the action so the caller can keep it and update its check mark in menuOpening.
QAction* checkable(QMenu* menu, const QString& caption, std::function<void()> run) {
  QAction* a = menu->addAction(caption, std::move(run));
  a->setCheckable(true);
  return a;
}

bool pickColor(ObjectHost* host, TColor* color) {
  // With no host or no Ui, the colour is left unchanged and the result is false.
  if (!host || !host->ui()) return false;
  QColor c = toQColor(*color);
  // Cancel leaves *color as it was.
  if (!host->ui()->chooseColor(&c)) return false;
  *color = fromQColor(c);
  return true;
}

}  // namespace

// --- Pen and brush
// --------------------------------------------------------------------------------

void LayoutPen::write(LayoutWriter& w) const {
  // The skipped defaults (black, pmCopy, psSolid, width 1) match the struct's initializers, so a
  // fresh pen reading the design ends up with the same values.
  if (color != clBlack) {
    w.writeProperty("Pen.Color");
    w.writeColor(color);
  }
  if (mode != TPenMode::pmCopy) writeEnum(w, "Pen.Mode", mode, kPenModeNames);
  if (style != TPenStyle::psSolid) writeEnum(w, "Pen.Style", style, kPenStyleNames);
  if (width != 1) {
    w.writeProperty("Pen.Width");
    w.writeInteger(width);
  }
}

bool LayoutPen::read(const QByteArray& path, LayoutReader& r) {
  if (path == "Pen.Color") {
    color = r.readColor();
  } else if (path == "Pen.Mode") {
    // Passes the current mode as the fallback value for readEnum.
    mode = readEnum(r, kPenModeNames, mode);
  } else if (path == "Pen.Style") {
    style = readEnum(r, kPenStyleNames, style);
  } else if (path == "Pen.Width") {
    // A pen wider than any label is a damaged design, not a drawing.
    width = r.readInteger(0, kMaxPenWidth);
  } else {
    // Not a pen property: the caller tries its next reader.
    return false;
  }
  return true;
}

// Only six modes get a raster operation; pmCopy and every other mode draw with plain SourceOver.
QPainter::CompositionMode LayoutPen::composition(TPenMode mode) {
  switch (mode) {
    case TPenMode::pmXor:
      return QPainter::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor:
      return QPainter::RasterOp_NotSourceXorDestination;
    case TPenMode::pmMerge:
      return QPainter::RasterOp_SourceOrDestination;
    case TPenMode::pmMask:
      return QPainter::RasterOp_SourceAndDestination;
    case TPenMode::pmNotCopy:
      return QPainter::RasterOp_NotSource;
    case TPenMode::pmNot:
      return QPainter::RasterOp_NotDestination;
    default:
      return QPainter::CompositionMode_SourceOver;
  }
}

// psInsideFrame falls to the default and prints solid.
platform::PenStyle LayoutPen::printStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return platform::PenStyle::Dash;
    case TPenStyle::psDot:
      return platform::PenStyle::Dot;
    case TPenStyle::psDashDot:
      return platform::PenStyle::DashDot;
    case TPenStyle::psDashDotDot:
      return platform::PenStyle::DashDotDot;
    case TPenStyle::psClear:
      return platform::PenStyle::Clear;
    default:
      return platform::PenStyle::Solid;
  }
}

// Print supports fewer modes than the screen: pmMask, pmNot and pmNotCopy all print as Copy.
platform::PenMode LayoutPen::printMode(TPenMode mode) {
  switch (mode) {
    case TPenMode::pmXor:
      return platform::PenMode::Xor;
    case TPenMode::pmNotXor:
      return platform::PenMode::NotXor;
    case TPenMode::pmMerge:
      return platform::PenMode::Merge;
    default:
      return platform::PenMode::Copy;
  }
}

void LayoutBrush::write(LayoutWriter& w) const {
  // Brush defaults are white and solid, matching the struct's initializers.
  if (color != clWhite) {
    w.writeProperty("Brush.Color");
    w.writeColor(color);
  }
  if (style != TBrushStyle::bsSolid) writeEnum(w, "Brush.Style", style, kBrushStyleNames);
}

bool LayoutBrush::read(const QByteArray& path, LayoutReader& r) {
  if (path == "Brush.Color") {
    color = r.readColor();
  } else if (path == "Brush.Style") {
    style = readEnum(r, kBrushStyleNames, style);
  } else {
    return false;
  }
  return true;
}

QBrush LayoutBrush::toQBrush() const {
  // Indexed by TBrushStyle, so its order must follow that enum.
  static const Qt::BrushStyle qt[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                      Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                      Qt::CrossPattern, Qt::DiagCrossPattern};
  return QBrush(toQColor(color), qt[static_cast<int>(style)]);
}

platform::BrushStyle LayoutBrush::printStyle(TBrushStyle style) {
  static const platform::BrushStyle out[] = {
      platform::BrushStyle::Solid,      platform::BrushStyle::Clear,
      platform::BrushStyle::Horizontal, platform::BrushStyle::Vertical,
      platform::BrushStyle::FDiagonal,  platform::BrushStyle::BDiagonal,
      platform::BrushStyle::Cross,      platform::BrushStyle::DiagCross};
  return out[static_cast<int>(style)];
}

bool registerShapeObjectClass(const QString& className) {
  // The name must match exactly. Trpshapes gets its own factory, so it reads back as Trpshapes.
  static const std::pair<const char*, ObjectFactory> kinds[] = {
      {"TGLineShape", [] { return std::make_unique<TGLineShape>(); }},
      {"TGLabelShapes", [] { return std::make_unique<TGLabelShapes>(); }},
      {"Trpshapes", [] { return std::make_unique<Trpshapes>(); }},
      {"TGImage", [] { return std::make_unique<TGImage>(); }},
  };
  for (const auto& [name, factory] : kinds) {
    if (className == QLatin1String(name)) {
      // Only the matched name is registered on each call.
      registerLayoutClass(className, factory);
      return true;
    }
  }
  return false;
}

void ThicknessMenu::build(QMenu* parent, std::function<void(int)> choose) {
  QMenu* sub = parent->addMenu(QStringLiteral("Line Thickness"));
  // Entry i sets width i + 1; i is captured by value so each action keeps its own width.
  for (int i = 0; i < 10; ++i) {
    items_[i] = checkable(sub, QString::number(i + 1) + QStringLiteral(" Point"),
                          [choose, i] { choose(i + 1); });
  }
}

void ThicknessMenu::check(int width) {
  for (int i = 0; i < 10; ++i) {
    // Skips actions that were never built. A width outside 1..10 leaves every item unchecked.
    if (items_[i]) items_[i]->setChecked(width == i + 1);
  }
}

// --- TGLineShape ---------------------------------------------------------------------------------

TGLineShape::TGLineShape() {
  setSizeQuietly(10, 10);
}

void TGLineShape::setLineStyle(TLineStyle s) {
  lineStyle_ = s;
  changed();
}

void TGLineShape::setPen(const LayoutPen& pen) {
  pen_ = pen;
  changed();
}

void TGLineShape::stretchToEdges() {
  // With no host or an empty surface, nothing happens.
  const QSize surface = host() ? host()->surfaceSize() : QSize();
  if (surface.isEmpty()) return;
  switch (lineStyle_) {
    case TLineStyle::stHorizontal:
      // A horizontal line keeps its top and height and spans x = 0 to the surface width.
      setBounds(0, top(), surface.width(), height());
      break;
    case TLineStyle::stVertical:
      setBounds(left(), 0, width(), surface.height());
      break;
    default:
      break;  // a sloping line keeps its angle
  }
}

void TGLineShape::chooseColor() {
  // Works on a copy so setPen, and with it changed(), runs only when the user actually picks a
  // colour.
  LayoutPen pen = pen_;
  if (pickColor(host(), &pen.color)) setPen(pen);
}

void TGLineShape::addMenuItems(QMenu* menu) {
  menu->addSeparator();
  QMenu* style = menu->addMenu(QStringLiteral("Style"));
  const char* const captions[] = {"Horizontal", "Vertical", "Angled Sloping Up",
                                  "Angled Sloping Down"};
  for (int i = 0; i < 4; ++i) {
    // The caption index is cast to TLineStyle, so the captions must stay in that enum's order.
    styleItems_[i] = checkable(style, QString::fromLatin1(captions[i]),
                               [this, i] { setLineStyle(static_cast<TLineStyle>(i)); });
  }
  menu->addAction(QStringLiteral("Color"), [this] { chooseColor(); });
  thickness_.build(menu, [this](int w) {
    LayoutPen pen = pen_;
    pen.width = w;
    setPen(pen);
  });
  menu->addSeparator();
  menu->addAction(QStringLiteral("Stretch To Edges"), [this] { stretchToEdges(); });
}

void TGLineShape::menuOpening() {
  // The base class updates its own items first.
  TGGraphicControl::menuOpening();
  for (int i = 0; i < 4; ++i) {
    if (styleItems_[i]) styleItems_[i]->setChecked(static_cast<int>(lineStyle_) == i);
  }
  thickness_.check(pen_.width);
}

void TGLineShape::paint(QPainter& p) {
  const int w = screenPenWidth(pen_, scale());
  // Offsets by half the pen so a thick stroke stays inside the object. With w = 4 and a shown
  // width of 100, a horizontal line runs from (2,2) to (99,2), which the step below moves to
  // (98,2).
  const int h = w / 2;
  const QRect shown = displayRect();
  const int width = shown.width(), height = shown.height();
  QPoint from, to;
  switch (lineStyle_) {
    case TLineStyle::stHorizontal:
      from = QPoint(h, h);
      to = QPoint(width + h - w + 1, h);
      break;
    case TLineStyle::stVertical:
      from = QPoint(h, h);
      to = QPoint(h, h + height - w + 1);
      break;
    case TLineStyle::stAngleSlopingUp:
      from = QPoint(width, 0);
      to = QPoint(0, height);
      break;
    case TLineStyle::stAngleSlopingDown:
      from = QPoint(0, 0);
      to = QPoint(width, height);
      break;
  }
  // The end point is where the line stops, not its last pixel.
  if (to.x() != from.x()) to.rx() += to.x() > from.x() ? -1 : 1;
  // Each coordinate that differs is pulled one pixel back toward the start; a coordinate equal to
  // the start stays put.
  if (to.y() != from.y()) to.ry() += to.y() > from.y() ? -1 : 1;
  p.save();
  // Indexed by TPenStyle: psClear draws no pen, and psInsideFrame draws solid.
  static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                        Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                        Qt::SolidLine};
  QPen pen(toQColor(pen_.color), w, styles[static_cast<int>(pen_.style)],
           w > 1 ? Qt::RoundCap : Qt::SquareCap);
  p.setPen(pen);
  p.setCompositionMode(LayoutPen::composition(pen_.mode));
  // Moves the origin to the object's top-left, so from and to are relative to the object.
  p.translate(shown.left(), shown.top());
  p.drawLine(from, to);
  p.restore();
}

void TGLineShape::printObject(platform::PrintCanvas& canvas, double left, double top) {
  const int w = pen_.width;
  const double ppi = screenPixelsPerInch();
  // w pixels print w hundredths of an inch whatever the printer.
  canvas.setLinePen(toQColor(pen_.color), LayoutPen::printStyle(pen_.style),
                    platform::PenMode::Copy, -w);
  const double x1 = left + toInches(this->left());
  const double x2 = left + toInches(this->left() + width());
  // Half the pen width, with integer division, converted to inches at screen resolution: w = 3 at
  // 96 ppi shifts the line down by 1/96 inch.
  const double y1 = top + toInches(this->top()) + (w / 2) / ppi;
  const double y2 = y1 + toInches(height());
  switch (lineStyle_) {
    case TLineStyle::stHorizontal:
      canvas.moveToPoint(x1, y1);
      canvas.lineToPoint(x2, y1);
      break;
    case TLineStyle::stVertical:
      canvas.moveToPoint(x1, y1);
      canvas.lineToPoint(x1, y2);
      break;
    case TLineStyle::stAngleSlopingUp:
      // Sloping up runs from bottom-left to top-right, as on screen.
      canvas.moveToPoint(x1, y2);
      canvas.lineToPoint(x2, y1);
      break;
    case TLineStyle::stAngleSlopingDown:
      canvas.moveToPoint(x1, y1);
      canvas.lineToPoint(x2, y2);
      break;
  }
}

void TGLineShape::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  // Horizontal is the default style and is not written.
  if (lineStyle_ != TLineStyle::stHorizontal)
    writeEnum(w, "LineStyle", lineStyle_, kLineStyleNames);
  pen_.write(w);
}

bool TGLineShape::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "LineStyle") {
    lineStyle_ = readEnum(r, kLineStyleNames, lineStyle_);
    return true;
  }
  // Pen first, then the base class; the first reader that knows the path stops the chain.
  return pen_.read(path, r) || TGGraphicControl::readProperty(path, r);
}

// --- TGLabelShapes -------------------------------------------------------------------------------

TGLabelShapes::TGLabelShapes() {
  setSizeQuietly(25, 25);
}

void TGLabelShapes::setTransparent(bool on) {
  transparent_ = on;
  // Overwrites any stored brush style: turning transparency off makes a hatched brush solid.
  brush_.style = on ? TBrushStyle::bsClear : TBrushStyle::bsSolid;
  changed();
}

void TGLabelShapes::setBrush(const LayoutBrush& brush) {
  brush_ = brush;
  changed();
}

void TGLabelShapes::setPen(const LayoutPen& pen) {
  pen_ = pen;
  changed();
}

void TGLabelShapes::setRoundPerc(int percent) {
  roundPerc_ = percent;
  changed();
}

void TGLabelShapes::setShape(TShapeType s) {
  shape_ = s;
  changed();
}

bool TGLabelShapes::rounded() const {
  return shape_ == TShapeType::stRoundRect || shape_ == TShapeType::stRoundSquare;
}

int TGLabelShapes::cornerSize() const {
  // Widens to 64 bits before multiplying. Example: 25 percent of an 80 by 40 object gives 25 * 80
  // / 100 = 20.
  return static_cast<int>(static_cast<int64_t>(roundPerc_) * std::max(width(), height()) / 100);
}

void TGLabelShapes::chooseBackgroundColor() {
  TColor c = brush_.color;
  if (!pickColor(host(), &c)) return;
  // The colour is stored first; setTransparent(false) then makes the brush solid and calls
  // changed().
  brush_.color = c;
  setTransparent(false);
}

void TGLabelShapes::chooseLineColor() {
  LayoutPen pen = pen_;
  if (pickColor(host(), &pen.color)) setPen(pen);
}

void TGLabelShapes::addMenuItems(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(QStringLiteral("Background Color"), [this] { chooseBackgroundColor(); });
  menu->addAction(QStringLiteral("Line Color"), [this] { chooseLineColor(); });
  thickness_.build(menu, [this](int w) {
    LayoutPen pen = pen_;
    pen.width = w;
    setPen(pen);
  });
  menu->addSeparator();
  transparentItem_ =
      checkable(menu, QStringLiteral("Transparent"), [this] { setTransparent(!transparent_); });
  // The rounding items show only on rounded figures; menuOpening decides,
  // since the tool sets the figure after the menu may have been built.
  roundingSeparator_ = menu->addSeparator();
  QMenu* rounding = menu->addMenu(QStringLiteral("Degree of Rounding"));
  // Keeps the submenu's own action so menuOpening can hide the whole submenu.
  roundingMenu_ = rounding->menuAction();
  for (int i = 0; i < 7; ++i) {
    // Offers 20 to 80 percent in steps of 10; the default of 25 is not among them, so none is
    // checked for a new figure.
    const int percent = 20 + 10 * i;
    roundingItems_[i] = checkable(rounding, QString::number(percent) + QStringLiteral(" %"),
                                  [this, percent] { setRoundPerc(percent); });
  }
}

void TGLabelShapes::menuOpening() {
  TGGraphicControl::menuOpening();
  thickness_.check(pen_.width);
  if (transparentItem_) transparentItem_->setChecked(transparent_);
  // Shown only for stRoundRect and stRoundSquare.
  if (roundingSeparator_) roundingSeparator_->setVisible(rounded());
  if (roundingMenu_) roundingMenu_->setVisible(rounded());
  for (int i = 0; i < 7; ++i) {
    if (roundingItems_[i]) roundingItems_[i]->setChecked(roundPerc_ == 20 + 10 * i);
  }
}

void TGLabelShapes::paint(QPainter& p) {
  const int w = screenPenWidth(pen_, scale());
  const int h = w / 2;
  // The figure's corners are (h, h) and (Width + h - w + 1, Height + h - w
  // + 1), the second one just outside the figure. Qt strokes a rectangle one
  // pixel larger than its size, so the size here is one less.
  const int stroke = std::max(w, 1);
  const QRect shown = displayRect();
  // Example: w = 3 and a 50 by 30 display give figure (1, 1, 47, 27). With w = 0, stroke becomes 1
  // and the figure is (0, 0, 49, 29).
  const QRect figure(h, h, shown.width() - stroke, shown.height() - stroke);
  p.save();
  // Width 0 gives Qt a cosmetic pen rather than no outline.
  p.setPen(w > 0 ? QPen(toQColor(pen_.color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                 : QPen(toQColor(pen_.color), 0));
  p.setBrush(brush_.toQBrush());
  p.setCompositionMode(LayoutPen::composition(pen_.mode));
  p.translate(shown.left(), shown.top());
  switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
      p.drawRect(figure);
      break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: {
      // cornerSize is measured unzoomed, so it is scaled here; Qt takes a radius, which is half
      // the corner size.
      const double radius = cornerSize() * static_cast<double>(scale()) / 2.0;
      p.drawRoundedRect(figure, radius, radius);
      break;
    }
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
      p.drawEllipse(figure);
      break;
  }
  p.restore();
}

void TGLabelShapes::printObject(platform::PrintCanvas& canvas, double left, double top) {
  const double ppi = screenPixelsPerInch();
  // The outline keeps its width in inches: hundredths, truncated.
  canvas.setLinePen(toQColor(pen_.color), LayoutPen::printStyle(pen_.style),
                    LayoutPen::printMode(pen_.mode), -static_cast<int>(pen_.width / ppi * 100));
  canvas.setFillBrush(toQColor(brush_.color), LayoutBrush::printStyle(brush_.style));
  const double x1 = left + toInches(this->left());
  const double y1 = top + toInches(this->top());
  const double x2 = x1 + toInches(width());
  const double y2 = y1 + toInches(height());
  switch (shape_) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
      canvas.drawRectangle(x1, y1, x2, y2);
      break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare: {
      // Measured in inches: 25 percent of a figure 2 inches on its larger side gives a corner of
      // 0.5.
      const double corner = roundPerc_ / 100.0 * std::max(x2 - x1, y2 - y1);
      canvas.drawRoundRect(x1, y1, x2, y2, corner, corner);
      break;
    }
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
      canvas.drawEllipse(x1, y1, x2, y2);
      break;
  }
}

void TGLabelShapes::writeProperties(LayoutWriter& w) const {
  TGGraphicControl::writeProperties(w);
  // Transparent is written even when false, unlike the other properties.
  w.writeProperty("Transparent");
  w.writeBoolean(transparent_);
  brush_.write(w);
  pen_.write(w);
  // 25 matches the member's initializer.
  if (roundPerc_ != 25) {
    w.writeProperty("RoundPerc");
    w.writeInteger(roundPerc_);
  }
  if (shape_ != TShapeType::stRectangle) writeEnum(w, "Shape", shape_, kShapeTypeNames);
}

bool TGLabelShapes::readProperty(const QByteArray& path, LayoutReader& r) {
  if (path == "Transparent") {
    // As the switch does: the brush follows. A stored brush style that
    // comes after it has the last word.
    transparent_ = r.readBoolean();
    brush_.style = transparent_ ? TBrushStyle::bsClear : TBrushStyle::bsSolid;
  } else if (path == "RoundPerc") {
    // Corners beyond the whole side draw no rounder.
    roundPerc_ = r.readInteger(0, 100);
  } else if (path == "Shape") {
    shape_ = readEnum(r, kShapeTypeNames, shape_);
  } else {
    // Not one of this figure's own names: brush, then pen, then the base class get the path in
    // turn.
    return brush_.read(path, r) || pen_.read(path, r) || TGGraphicControl::readProperty(path, r);
  }
  return true;
}

}  // namespace layout
