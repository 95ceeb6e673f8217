// What the design screens (labels, envelopes) show alike: the zoom as a
// percentage, the pointer's place in inches, a page's size in pixels and the
// caption of the default font.
#pragma once

#include <QSize>
#include <QString>

#include "layout/layout_values.h"

namespace layout {

// "100%": the zoom times 100, rounded, so that a single-precision 0.6999999
// reads 70%.
QString zoomCaption(float zoom);
// Surface pixels at a zoom as inches with two decimals.
QString positionInches(int pixels, float zoom, int pixelsPerInch);
// A page of width x height inches in pixels, each rounded.
QSize designPixels(double widthInches, double heightInches, int pixelsPerInch);
// "Default Font: Arial, 10 pt " and ", bold", ", italic" when set.
QString defaultFontCaption(const LayoutFont& font);

}  // namespace layout
