// The drawn figures of a design: TGLineShape (a straight line),
// TGLabelShapes (a rectangle, rounded rectangle or ellipse with outline and
// fill) and Trpshapes (the report bands' figure, which behaves exactly like
// TGLabelShapes), with LayoutPen and LayoutBrush, the pen and brush they keep
// as designs store them.
//
// On screen a line or outline is as many pixels wide as its pen at the
// surface's zoom; on paper a line's pen of w pixels prints w hundredths of
// an inch and a figure's outline keeps its width in inches.
#pragma once

#include <QBrush>
#include <functional>

#include "layout/graphic_control.h"

class QAction;

namespace platform {
enum class PenStyle;
enum class PenMode;
enum class BrushStyle;
}  // namespace platform

namespace layout {

enum class TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};

struct LayoutPen {
  TColor color = clBlack;
  TPenMode mode = TPenMode::pmCopy;
  TPenStyle style = TPenStyle::psSolid;
  int width = 1;  // screen pixels at zoom 1.0

  bool operator==(const LayoutPen&) const = default;
  // "Pen.Color" ... "Pen.Width", each omitted at its default.
  void write(LayoutWriter& w) const;
  // One "Pen." property; false for a path that is no pen property.
  bool read(const QByteArray& path, LayoutReader& r);
  // The screen's composition of a pen mode (the common ones; others copy).
  static QPainter::CompositionMode composition(TPenMode mode);
  static platform::PenStyle printStyle(TPenStyle style);
  static platform::PenMode printMode(TPenMode mode);
};

struct LayoutBrush {
  TColor color = clWhite;
  TBrushStyle style = TBrushStyle::bsSolid;

  bool operator==(const LayoutBrush&) const = default;
  void write(LayoutWriter& w) const;
  bool read(const QByteArray& path, LayoutReader& r);
  QBrush toQBrush() const;
  static platform::BrushStyle printStyle(TBrushStyle style);
};

enum class TLineStyle { stHorizontal, stVertical, stAngleSlopingUp, stAngleSlopingDown };
enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// Registers a figure or picture class (TGLineShape, TGLabelShapes,
// Trpshapes, TGImage) for reading by its name; false for any other name.
bool registerShapeObjectClass(const QString& className);

// The "Line Thickness" submenu shared by lines and figures: "1 Point" to
// "10 Point", each setting the pen to that many pixels.
class ThicknessMenu {
 public:
  void build(QMenu* parent, std::function<void(int)> choose);
  void check(int width);

 private:
  QAction* items_[10] = {};
};

class TGLineShape : public TGGraphicControl {
 public:
  TGLineShape();
  QString className() const override { return QStringLiteral("TGLineShape"); }

  TLineStyle lineStyle() const { return lineStyle_; }
  void setLineStyle(TLineStyle s);
  const LayoutPen& pen() const { return pen_; }
  void setPen(const LayoutPen& pen);
  // Spans the surface: a horizontal line from its left to its right edge,
  // a vertical one from top to bottom; sloping lines stay as they are.
  void stretchToEdges();
  void chooseColor();

  void menuOpening() override;
  void paint(QPainter& p) override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  TLineStyle lineStyle_ = TLineStyle::stHorizontal;
  LayoutPen pen_;
  QAction* styleItems_[4] = {};
  ThicknessMenu thickness_;
};

class TGLabelShapes : public TGGraphicControl {
 public:
  TGLabelShapes();
  QString className() const override { return QStringLiteral("TGLabelShapes"); }

  bool transparent() const { return transparent_; }
  // On: the brush becomes clear; off: solid.
  void setTransparent(bool on);
  const LayoutBrush& brush() const { return brush_; }
  void setBrush(const LayoutBrush& brush);
  const LayoutPen& pen() const { return pen_; }
  void setPen(const LayoutPen& pen);
  int roundPerc() const { return roundPerc_; }
  void setRoundPerc(int percent);
  TShapeType shape() const { return shape_; }
  void setShape(TShapeType s);
  // The width and height of a rounded corner on screen: RoundPerc percent
  // of the larger side, truncated.
  int cornerSize() const;
  // The menu's colour commands. A background colour makes the figure
  // opaque.
  void chooseBackgroundColor();
  void chooseLineColor();

  void menuOpening() override;
  void paint(QPainter& p) override;
  void printObject(platform::PrintCanvas& canvas, double left, double top) override;
  void writeProperties(LayoutWriter& w) const override;
  bool readProperty(const QByteArray& path, LayoutReader& r) override;

 protected:
  void addMenuItems(QMenu* menu) override;

 private:
  bool rounded() const;

  bool transparent_ = false;
  LayoutBrush brush_;
  LayoutPen pen_;
  int roundPerc_ = 25;
  TShapeType shape_ = TShapeType::stRectangle;
  QAction* transparentItem_ = nullptr;
  QAction* roundingSeparator_ = nullptr;
  QAction* roundingMenu_ = nullptr;
  QAction* roundingItems_[7] = {};
  ThicknessMenu thickness_;
};

// The report bands' figure.
class Trpshapes : public TGLabelShapes {
 public:
  QString className() const override { return QStringLiteral("Trpshapes"); }
};

}  // namespace layout
