// Paints page items (canvas_ops.h) onto a QPainter whose device has the given
// resolution, and measures text the one way every canvas measures it, so that
// the printer, the preview at any zoom and the PDF all place text alike.
#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <optional>

#include "platform/canvas_ops.h"

namespace platform {

// The Qt font for a font description, without hinting so that widths scale
// with the resolution.
QFont qtFont(const FontSettings& wanted);

// Text measured at a fixed high resolution, in inches. Every canvas measures
// through these, whatever its device, so layouts do not depend on the device.
double textWidthInches(const QString& text, const FontSettings& font);
double fontAscentInches(const FontSettings& font);
double fontDescentInches(const FontSettings& font);

class OpPainter {
 public:
  // painter draws in device pixels from the sheet's top-left corner; dpiX
  // and dpiY are the device's pixels per inch.
  OpPainter(QPainter& painter, double dpiX, double dpiY)
      : painter_(painter), dpiX_(dpiX), dpiY_(dpiY) {}

  void paint(const PageOp& op);
  void paintPage(const PageOps& ops) {
    for (const PageOp& op : ops) paint(op);
  }

 private:
  void paintText(const TextOp& op);
  void paintTextInRect(const TextInRectOp& op);
  void paintShape(const ShapeOp& op);
  void paintLine(const LineOp& op);
  void paintBitmap(const BitmapOp& op);
  void paintGraphic(const GraphicOp& op);
  void paintTextPage(const TextPageOp& op);

  QPointF toDevice(const QPointF& inches) const;
  QRectF toDevice(const QRectF& inches) const;
  QPen qtPen(const PenSettings& pen) const;
  const QFont& font(const FontSettings& wanted);

  QPainter& painter_;
  double dpiX_;
  double dpiY_;
  std::optional<QFont> font_;  // the last text's, reused while it lasts
  FontSettings fontSettings_;
};

}  // namespace platform
