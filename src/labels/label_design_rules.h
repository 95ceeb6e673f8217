// The label designer's rules that need no window: the zoom steps and their
// caption, the position read-out, the POSTNET and Intelligent Mail barcode
// width rules, the label size in
// pixels with its outline, the default font kept in the settings file, and
// the object a new design starts with.
#pragma once

#include <QSize>
#include <QString>

#include "layout/design_screen_rules.h"
#include "layout/design_surface.h"
#include "layout/imb_barcode.h"
#include "layout/layout_values.h"

namespace data {
class Settings;
}

namespace labels {

// A POSTNET code needs this much label width, in inches.
inline constexpr double kPostnetMinimumWidth = 2.85;
inline const QString kPostnetToolRefused = QStringLiteral(
    "This label is not wide enough for a \rpostnet barcode. At least 2.85 inches "
    "are needed");
inline const QString kPostnetRemovedWarning = QStringLiteral(
    "Warning: This label is not wide enough for a \rpostnet barcode. At least 2.85 "
    "inches are needed");
inline const QString kNewLabelMessage = QStringLiteral(
    "A new label has been created using the Avery 5160\rformat. To change to another label "
    "format, click on\rthe Change Layout button.\r\rA Database Mailing Address object has "
    "already been \radded to the label.\r\rFor additional assistance, click the Help button");

bool wideEnoughForPostnet(double labelWidthInches);

// An Intelligent Mail barcode needs its own length of label width, in
// inches (rounded up to hundredths).
inline constexpr double kImbMinimumWidth = 2.93;
inline const QString kImbToolRefused = QStringLiteral(
    "This label is not wide enough for an \rIntelligent Mail barcode. At least 2.93 inches "
    "are needed");
inline const QString kImbRemovedWarning = QStringLiteral(
    "Warning: This label is not wide enough for an \rIntelligent Mail barcode. At least 2.93 "
    "inches are needed");
bool wideEnoughForImb(double labelWidthInches);

// The object a new design starts with: an address block in the font given,
// 5 pixels in from the top left and 15 pixels smaller than the label (the
// design's size), its data read.
layout::TGGraphicControl* addStartingAddressBlock(layout::Design& design,
                                                  const layout::LayoutFont& font);

// An Intelligent Mail barcode of the ZIP code (with the street's delivery
// point) at the foot of a design, 5 pixels in from the bottom left; the
// address block above it is shortened to end 2 pixels over it.
layout::TGGraphicControl* addImbAtFoot(layout::Design& design, const layout::ImbSettings& settings,
                                       layout::TGGraphicControl* addressBlock);

// One step of the zoom: up by 0.1 while the zoom is at most 1.5, down by
// 0.1 while it is at least 0.5. The zoom is a 32-bit float, whose rounding
// keeps the steps between 50 % and 150 %.
float zoomUp(float zoom);
float zoomDown(float zoom);
// "100%".
using layout::zoomCaption;

// Surface pixels at a zoom as inches with two decimals.
using layout::positionInches;

// The surface size of a label: inches times the screen's pixels per inch,
// rounded.
inline QSize labelPixels(double widthInches, double heightInches, int pixelsPerInch) {
  return layout::designPixels(widthInches, heightInches, pixelsPerInch);
}
// The outline of a shape code; a code it does not know leaves current.
layout::TLabelShapeType shapeOfCode(const QString& code, layout::TLabelShapeType current);

// The font new text objects take, from the settings file's "Label" section
// (Arial 10 pt, neither bold nor italic when unset), and written back.
layout::LayoutFont readDefaultLabelFont(const data::Settings& settings);
bool writeDefaultLabelFont(data::Settings& settings, const layout::LayoutFont& font);
// "Default Font: Arial, 10 pt " and ", bold", ", italic" when set.
using layout::defaultFontCaption;

}  // namespace labels
