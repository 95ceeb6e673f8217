/*
 * Holds the label designer's rules that need no window: the barcode width checks, compared in
 * single precision; the zoom steps; the shape codes; the default font, kept in the settings file's
 * "Label" section; and the objects placed on a new design. addStartingAddressBlock and
 * addImbAtFoot each hand their new object to the design and then refresh the design's data. When
 * addImbAtFoot is given the block returned by addStartingAddressBlock, it shortens that block so
 * it ends above the barcode.
 */
#include "labels/label_design_rules.h"

#include <cmath>

#include "data/settings.h"
#include "layout/imb_barcode.h"
#include "layout/multiline_objects.h"

namespace labels {

bool wideEnoughForPostnet(double labelWidthInches) {
  // The stock keeps its width as a single-precision number.
  return float(labelWidthInches) >= float(kPostnetMinimumWidth);
}

bool wideEnoughForImb(double labelWidthInches) {
  // If the minimum width fell below the barcode's own length, compilation fails.
  static_assert(kImbMinimumWidth >= layout::ImbCode::kLength);
  return float(labelWidthInches) >= float(kImbMinimumWidth);
}

// Widths and steps are float, so repeated 0.1 steps from 1.0 carry float rounding rather than
// exact tenths.
float zoomUp(float zoom) {
  return zoom <= 1.5f ? zoom + 0.1f : zoom;
}

float zoomDown(float zoom) {
  return zoom >= 0.5f ? zoom - 0.1f : zoom;
}

// The design takes ownership of the object through placeObject. At 96 pixels per inch, a 2.625 x 1
// inch label is 252 x 96 pixels, so the block gets the rect (5, 5) with width 237 and height 81.
layout::TGGraphicControl* addStartingAddressBlock(layout::Design& design,
                                                  const layout::LayoutFont& font) {
  auto o = std::make_unique<layout::TGDMultiLineAddressLabel>();
  o->loaded();
  o->setFont(font);
  const QSize size = design.size();
  layout::TGGraphicControl* placed =
      design.placeObject(std::move(o), QRect(5, 5, size.width() - 15, size.height() - 15));
  design.refreshData();
  return placed;
}

layout::TGGraphicControl* addImbAtFoot(layout::Design& design, const layout::ImbSettings& settings,
                                       layout::TGGraphicControl* addressBlock) {
  auto o = std::make_unique<layout::TGIMBarCode>();
  o->loaded();
  o->setZipCodeField(QStringLiteral("ZIP"));
  o->setAddressField(settings.deliveryPoint ? QStringLiteral("STREET") : QString());
  o->setMailerId(settings.mailerId);
  o->setServiceType(settings.serviceType);
  o->setBarcodeIdentifier(settings.barcodeIdentifier);
  o->setSerialSource(settings.serialSource);
  o->setSerialNumber(settings.serialNumber);
  const QSize own = o->boundsRect().size();
  // The barcode keeps its own size and sits 5 pixels above the bottom. For a 96-pixel-high design
  // and a barcode h pixels high, top is 91 - h.
  const int top = design.size().height() - 5 - own.height();
  layout::TGGraphicControl* placed = design.placeObject(std::move(o), QRect(QPoint(5, top), own));
  // The block is only shortened when it starts above the barcode. It keeps at least 15 pixels of
  // height, even if it then reaches into the barcode.
  if (addressBlock && addressBlock->top() < top)
    addressBlock->setHeight(std::max(15, top - 2 - addressBlock->top()));
  design.refreshData();
  return placed;
}

// Leading and trailing blanks are ignored. The comparison is case-sensitive, so "rr" keeps
// current.
layout::TLabelShapeType shapeOfCode(const QString& code, layout::TLabelShapeType current) {
  const QString c = code.trimmed();
  if (c == "RR") return layout::TLabelShapeType::lsRoundRect;
  if (c == "SR") return layout::TLabelShapeType::lsRectangle;
  if (c == "EL") return layout::TLabelShapeType::lsEllipse;
  return current;
}

// A blank font name falls back to Arial, and a size below 1 falls back to 10. This also covers
// values stored that way in the file.
layout::LayoutFont readDefaultLabelFont(const data::Settings& settings) {
  layout::LayoutFont f;
  f.name = settings.readString("Label", "DefaultFontName", "Arial");
  f.size = settings.readInt("Label", "DefaultFontSize", 10);
  f.bold = settings.readBool("Label", "DefaultFontBold", false);
  f.italic = settings.readBool("Label", "DefaultFontItalic", false);
  if (f.name.trimmed().isEmpty()) f.name = "Arial";
  if (f.size < 1) f.size = 10;
  return f;
}

// Bold and italic are written as "1" or "0". The result is whatever writeValues reports for the
// whole group.
bool writeDefaultLabelFont(data::Settings& settings, const layout::LayoutFont& font) {
  return settings.writeValues("Label", {{"DefaultFontName", font.name},
                                        {"DefaultFontSize", QString::number(font.size)},
                                        {"DefaultFontBold", font.bold ? "1" : "0"},
                                        {"DefaultFontItalic", font.italic ? "1" : "0"}});
}

}  // namespace labels
