/*
 * Paints the envelope design surface's backdrop and creates new layout objects on it. uspsTemplate
 * works out the four template zones in surface pixels from the panel's size, zoom and pixels per
 * inch. paintBackdrop draws those zones with their captions, then the dotted printer frame taken
 * from printerFrame. setPanelState picks the tool, and CreateObject later reads it to decide which
 * object a dragged band becomes.
 */
#include "envelopes/envelope_panel.h"

#include <QPainter>

#include "layout/barcode_objects.h"
#include "layout/image_object.h"
#include "layout/multiline_objects.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"

namespace envelopes {

namespace {

// Colours as the template gives them (0x00BBGGRR).
const QColor kZoneFill(0xEF, 0xEF, 0xEF);
const QColor kZonePen(0x80, 0x80, 0x80);
const QColor kCaptionBack(0xC0, 0xC0, 0xC0);

// A rectangle from (x1, y1) to (x2, y2) with the far edges left out, as the
// zones and the frame are drawn.
QRect exclusiveRect(int x1, int y1, int x2, int y2) {
  // Example: (0, 0) to (10, 10) gives QRect(0, 0, 9, 9), whose right and bottom are 8.
  return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
}

}  // namespace

// Example at 96 ppi and zoom 1 on a 912 x 396 panel. Return address runs from (1, 1) to (456,
// 132), since 396 - 264 and 396 / 3 are both 132. Barcode clear zone runs from (528, 336) to (864,
// 395). Address area runs from (48, 132) to (864, 336). FIM area runs from (624, 1) to (720, 60),
// with its caption at (626, 3).
std::vector<UspsZone> uspsTemplate(int width, int height, float zoom, int ppi) {
  // Inches on the surface at its zoom, the fraction cut off.
  auto px = [&](double inches) { return int(double(ppi) * inches * double(zoom)); };
  std::vector<UspsZone> zones;
  zones.push_back({QStringLiteral("[Return Address Area]"), 1, 1, width / 2,
                   std::min(height - px(2.75), height / 3), QPoint(3, 3)});
  zones.push_back({QStringLiteral("[Barcode Clear Zone]"), width - px(4), height - px(0.625),
                   width - px(0.5), height - 1, QPoint()});
  // An envelope narrower than 10.25 inches has its address area half an
  // inch from the left edge; a wider one 9.75 inches from the right.
  const bool narrow = int(double(width) / double(zoom)) < int(double(ppi) * 10.25);
  const int left = narrow ? px(0.5) : width - px(9.75);
  zones.push_back({QStringLiteral("[Address Area]"), left, height - px(2.75), width - px(0.5),
                   height - px(0.625), QPoint()});
  zones.push_back({QStringLiteral("[FIM Area]"), width - px(3), 1, width - px(2), px(0.625),
                   QPoint(width - px(3) + 2, 3)});
  for (UspsZone& z : zones) {
    // The barcode and address zones, left with a null point, get their caption 2 pixels inside
    // their top-left corner.
    if (z.captionAt.isNull()) z.captionAt = QPoint(z.x1 + 2, z.y1 + 2);
  }
  return zones;
}

void TEnvelopePanel::setPanelState(TLPanelState s) {
  state_ = s;
  // Pointing is true only in the pointing state, which gets the arrow cursor; every drawing tool
  // gets the drag-move cursor.
  Pointing = s == TLPanelState::psPointing;
  setCursor(Pointing ? Qt::ArrowCursor : Qt::DragMoveCursor);
}

QRect TEnvelopePanel::printerFrameRect() const {
  const double z = zoom();
  const PrinterFrame& f = printerFrame;
  // The frame runs from the left and top insets to the sheet size less the right and bottom
  // insets, each scaled by zoom and cut to whole pixels.
  return exclusiveRect(int(f.left * z), int(f.top * z), int((f.sheetWidth - f.right) * z),
                       int((f.sheetHeight - f.bottom) * z));
}

void TEnvelopePanel::paintBackdrop(QPainter& p) {
  if (ShowUSPSTemplate) {
    const std::vector<UspsZone> zones =
        uspsTemplate(width(), height(), zoom(), layout::screenPixelsPerInch());
    p.setPen(QPen(kZonePen, 1, Qt::SolidLine));
    p.setBrush(kZoneFill);
    for (const UspsZone& z : zones) p.drawRect(exclusiveRect(z.x1, z.y1, z.x2, z.y2));
    // Captions in Arial of 8 points at the zoom, on light grey.
    layout::LayoutFont font;
    // At a zoom below 0.125 the size truncates to 0 and no captions are drawn.
    font.size = int(8 * zoom());
    if (font.size > 0) {
      p.setFont(font.toQFont(1.0));
      p.setPen(Qt::black);
      // Opaque mode fills behind each caption with kCaptionBack. It is reset afterwards so later
      // drawing on p is not affected.
      p.setBackgroundMode(Qt::OpaqueMode);
      p.setBackground(kCaptionBack);
      for (const UspsZone& z : zones) {
        // The text box spans the whole panel from captionAt, so a caption wider than its zone is
        // not clipped.
        p.drawText(QRect(z.captionAt, QSize(width(), height())), Qt::AlignLeft | Qt::AlignTop,
                   z.caption);
      }
      p.setBackgroundMode(Qt::TransparentMode);
    }
  }
  if (ShowPrinterFrame) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::red, 1, Qt::DotLine));
    p.drawRect(printerFrameRect());
  }
}

// A band dragged in any direction is normalized. One narrower than 25 pixels becomes 50 wide, and
// one shorter than 15 becomes 15 tall, so a plain click gives a 50 x 15 object. The pointing state
// returns without placing anything; every other state fires DroppedObjectEvent with the adjusted
// rectangle.
void TEnvelopePanel::CreateObject(const QRect& band) {
  QRect r = band.normalized();
  if (r.width() < 25) r.setWidth(50);
  if (r.height() < 15) r.setHeight(15);
  switch (state_) {
    case TLPanelState::psLabel: {
      auto o = std::make_unique<layout::TGPLabel>();
      o->loaded();
      o->setCaption(QStringLiteral("<text>"));
      o->setFont(surfaceFont);
      // The cast relies on PlaceObject returning the object it was given. The text is edited first
      // and the label then fitted to that text.
      auto* placed = static_cast<layout::TGPLabel*>(PlaceObject(std::move(o), r));
      editPlaced(*placed, layout::ObjectEdit::Text);
      placed->fitToText();
      break;
    }
    case TLPanelState::psDataLabel: {
      auto o = std::make_unique<layout::TGPDLabel>();
      o->loaded();
      o->setDataFieldName(QStringLiteral("<field>"));
      o->setFont(surfaceFont);
      auto* placed = static_cast<layout::TGPDLabel*>(PlaceObject(std::move(o), r));
      editPlaced(*placed, layout::ObjectEdit::Field);
      // Data is refreshed before the fit, so the label is sized to the fetched field value.
      RefreshData();
      placed->fitToText();
      break;
    }
    case TLPanelState::psMultiLineLabel: {
      auto o = std::make_unique<layout::TGMultiLineLabel>();
      o->loaded();
      o->setFont(surfaceFont);
      auto* placed = static_cast<layout::TGMultiLineLabel*>(PlaceObject(std::move(o), r));
      editPlaced(*placed, layout::ObjectEdit::MultiLineText);
      placed->fitToText();
      break;
    }
    case TLPanelState::psAddressLabel: {
      auto o = std::make_unique<layout::TGDMultiLineAddressLabel>();
      o->loaded();
      o->setFont(surfaceFont);
      auto* placed = static_cast<layout::TGDMultiLineAddressLabel*>(PlaceObject(std::move(o), r));
      // The address label opens no editor; it is filled from the data and then fitted.
      RefreshData();
      placed->fitToText();
      break;
    }
    case TLPanelState::psRectangle:
    case TLPanelState::psEllipse:
    case TLPanelState::psRoundRectangle: {
      auto o = std::make_unique<layout::TGLabelShapes>();
      o->loaded();
      o->setShape(state_ == TLPanelState::psRectangle ? layout::TShapeType::stRectangle
                  : state_ == TLPanelState::psEllipse ? layout::TShapeType::stEllipse
                                                      : layout::TShapeType::stRoundRect);
      PlaceObject(std::move(o), r);
      break;
    }
    case TLPanelState::psLine: {
      auto o = std::make_unique<layout::TGLineShape>();
      o->loaded();
      // A new line starts vertical.
      o->setLineStyle(layout::TLineStyle::stVertical);
      PlaceObject(std::move(o), r);
      break;
    }
    case TLPanelState::psImage: {
      auto o = std::make_unique<layout::TGImage>();
      o->loaded();
      PlaceObject(std::move(o), r);
      break;
    }
    case TLPanelState::psPostNetBarCode: {
      auto o = std::make_unique<layout::TGPostNetBarCode>();
      o->loaded();
      // The barcode takes its data from the ZIP and STREET fields and is refreshed once it is
      // placed.
      o->setZipCodeField(QStringLiteral("ZIP"));
      o->setAddressField(QStringLiteral("STREET"));
      PlaceObject(std::move(o), r);
      RefreshData();
      break;
    }
    case TLPanelState::psFIMBarCode: {
      auto o = std::make_unique<layout::TGFIMBarCode>();
      o->loaded();
      PlaceObject(std::move(o), r);
      break;
    }
    case TLPanelState::psIMBarCode:
      placeImbBarcode(r);
      break;
    case TLPanelState::psBarCode2D:
      placeBarcode2D(r);
      break;
    case TLPanelState::psPointing:
      return;
  }
  if (DroppedObjectEvent) DroppedObjectEvent(r);
}

}  // namespace envelopes
