/*
 * Turns the design screens' numbers into what they show: the zoom as a percentage, a pixel
 * position as inches, a page size in pixels, and the default font's caption.
 */
#include "layout/design_screen_rules.h"

#include <cmath>

namespace layout {

QString zoomCaption(float zoom) {
  return QString::number(std::lround(double(zoom) * 100)) + "%";
}

QString positionInches(int pixels, float zoom, int pixelsPerInch) {
  // A position on a zoomed surface is zoom times as many pixels.
  const double perInch = double(pixelsPerInch) * double(zoom);
  // Example: 150 pixels at zoom 1.5 and 100 ppi gives 150 / 150 = "1.00". A non-positive scale
  // gives "0.00".
  return QString::number(perInch > 0 ? pixels / perInch : 0.0, 'f', 2);
}

QSize designPixels(double widthInches, double heightInches, int pixelsPerInch) {
  // Example: 2.625 x 1 inches at 96 ppi gives 252 x 96 pixels.
  return QSize(int(std::lround(widthInches * pixelsPerInch)),
               int(std::lround(heightInches * pixelsPerInch)));
}

QString defaultFontCaption(const LayoutFont& font) {
  QString s = "Default Font: " + font.name + ", " + QString::number(font.size) + " pt ";
  if (font.bold) s += ", bold";
  if (font.italic) s += ", italic";
  return s;
}

}  // namespace layout
