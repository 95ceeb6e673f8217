// TReportPanel and the band rules: see report_panel.h.
#include "reports/report_panel.h"

#include <QMouseEvent>

#include "layout/image_object.h"
#include "layout/multiline_objects.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"
#include "platform/ui.h"

namespace reports {

bool bandAcceptsTool(TRPanelState tool, TRPanelKind band) {
  switch (tool) {
    case TRPanelState::psDataLabel:
      return band == TRPanelKind::rpkDetail;
    case TRPanelState::psImage:
      return band == TRPanelKind::rpkHeader;
    case TRPanelState::psDateTime:
    case TRPanelState::psPageNumber:
      return band == TRPanelKind::rpkHeader || band == TRPanelKind::rpkFooter;
    // Tools not named here, psMultiLineDataLabel among them, pass on every band; the stricter
    // placementRefusal is checked only when an object is made.
    default:
      return true;
  }
}

QString placementRefusal(TRPanelState tool, TRPanelKind band) {
  switch (tool) {
    // psMultiLineDataLabel is held to the memo band here, though bandAcceptsTool lets a press
    // through on any band.
    case TRPanelState::psMultiLineDataLabel:
      if (band != TRPanelKind::rpkMemo)
        return QStringLiteral("This object may only be used in the memo band");
      break;
    case TRPanelState::psDataLabel:
      if (band != TRPanelKind::rpkDetail)
        return QStringLiteral("This object may only be used in the detail band");
      break;
    case TRPanelState::psDateTime:
    case TRPanelState::psPageNumber:
      if (band != TRPanelKind::rpkHeader && band != TRPanelKind::rpkFooter)
        return QStringLiteral("This object may only be used in the header or footer bands");
      break;
    case TRPanelState::psImage:
      if (band != TRPanelKind::rpkHeader)
        return QStringLiteral("This object may only be used in the header band");
      break;
    // Labels, lines, symbols and the three shapes may go on any band.
    default:
      break;
  }
  return {};
}

TReportPanel::TReportPanel(layout::Design& design, TRPanelKind kind, platform::Ui* ui,
                           const QString& clipboardPath, QWidget* parent)
    : TGBasePanel(design, ui, clipboardPath, parent), kind_(kind) {
  // New panels draw with rectangle-shaped labels on a 4x4 grid.
  Shape = layout::TLabelShapeType::lsRectangle;
  setGridSize(layout::TGridSize::gs4x4);
}

void TReportPanel::setPanelState(TRPanelState state) {
  state_ = state;
  // Only psPointing leaves the panel pointing; every drawing tool shows the drag-move cursor.
  Pointing = state == TRPanelState::psPointing;
  setCursor(Pointing ? Qt::ArrowCursor : Qt::DragMoveCursor);
}

void TReportPanel::mousePressEvent(QMouseEvent* e) {
  // The hook runs before the acceptsTool check, so the designer hears of refused presses too.
  if (ControlMouseDownEvent) ControlMouseDownEvent(this);
  if (!acceptsTool) {
    if (ui()) ui()->beep();
    return;
  }
  // Only an accepted press reaches the base surface's own handling.
  TGBasePanel::mousePressEvent(e);
}

void TReportPanel::CreateObject(const QRect& dragged) {
  // Normalised so a drag up or to the left still gives a positive size; a box narrower than 25
  // pixels becomes 50 wide and one lower than 15 becomes 15 high, so a bare click (0 by 0) gives
  // 50 by 15.
  QRect r = dragged.normalized();
  if (r.width() < 25) r.setWidth(50);
  if (r.height() < 15) r.setHeight(15);
  const QString refusal = placementRefusal(state_, kind_);
  // A refused tool places nothing and does not fire DroppedObjectEvent; without a ui the refusal
  // is silent.
  if (!refusal.isEmpty()) {
    if (ui()) {
      ui()->beep();
      ui()->infoBox(refusal);
    }
    return;
  }
  switch (state_) {
    case TRPanelState::psLabel: {
      // Each object is loaded() before its properties are set, and PlaceObject takes ownership and
      // hands back the placed object, cast back to the type just made.
      auto o = std::make_unique<layout::TGPLabel>();
      o->loaded();
      o->setCaption(QStringLiteral("<text>"));
      o->setFont(surfaceFont);
      auto* placed = static_cast<layout::TGPLabel*>(PlaceObject(std::move(o), r));
      select(placed);
      // The caption is edited first so fitToText sizes the box to the text the user typed.
      editPlaced(*placed, layout::ObjectEdit::Text);
      placed->fitToText();
      break;
    }
    case TRPanelState::psDataLabel: {
      auto o = std::make_unique<layout::TGPDLabel>();
      o->loaded();
      o->setDataFieldName(QStringLiteral("<field>"));
      o->setFont(surfaceFont);
      auto* placed = static_cast<layout::TGPDLabel*>(PlaceObject(std::move(o), r));
      select(placed);
      editPlaced(*placed, layout::ObjectEdit::Field);
      // RefreshData runs after the field is chosen so the label shows that field's data before it
      // is fitted.
      RefreshData();
      placed->fitToText();
      break;
    }
    case TRPanelState::psMultiLineDataLabel: {
      auto o = std::make_unique<layout::TGDMultiLineLabel>();
      o->loaded();
      // The memo label is bound to fixed field names and opens no editor.
      o->setDataFieldName(QStringLiteral("Memo"));
      o->setDataFieldDescript(QStringLiteral("MEMO"));
      o->setFont(surfaceFont);
      select(PlaceObject(std::move(o), r));
      RefreshData();
      break;
    }
    case TRPanelState::psLine: {
      auto o = std::make_unique<layout::TGLineShape>();
      o->loaded();
      o->setLineStyle(layout::TLineStyle::stHorizontal);
      select(PlaceObject(std::move(o), r));
      break;
    }
    case TRPanelState::psImage: {
      auto o = std::make_unique<layout::TGImage>();
      o->loaded();
      select(PlaceObject(std::move(o), r));
      break;
    }
    case TRPanelState::psDateTime:
    case TRPanelState::psPageNumber: {
      std::unique_ptr<layout::TGBaseLabel> o;
      if (state_ == TRPanelState::psDateTime) {
        o = std::make_unique<layout::TGDateTimeLabel>();
      } else {
        o = std::make_unique<layout::TGPageNumberLabel>();
      }
      o->loaded();
      o->setFont(surfaceFont);
      auto* placed = static_cast<layout::TGBaseLabel*>(PlaceObject(std::move(o), r));
      select(placed);
      placed->fitToText();
      break;
    }
    case TRPanelState::psSymbolLabel: {
      auto o = std::make_unique<layout::TGSymbolLabel>();
      o->loaded();
      auto* placed = static_cast<layout::TGSymbolLabel*>(PlaceObject(std::move(o), r));
      select(placed);
      // The symbol is fitted before its editor opens.
      placed->fitSymbol();
      editPlaced(*placed, layout::ObjectEdit::Symbol);
      break;
    }
    case TRPanelState::psRectangle:
    case TRPanelState::psEllipse:
    case TRPanelState::psRoundRectangle: {
      auto o = std::make_unique<layout::Trpshapes>();
      o->loaded();
      // One Trpshapes class serves all three shape tools; only its shape type differs.
      o->setShape(state_ == TRPanelState::psRectangle ? layout::TShapeType::stRectangle
                  : state_ == TRPanelState::psEllipse ? layout::TShapeType::stEllipse
                                                      : layout::TShapeType::stRoundRect);
      select(PlaceObject(std::move(o), r));
      break;
    }
    case TRPanelState::psPointing:
      // Pointing makes nothing, so no drop is reported.
      return;
  }
  // Reports the adjusted rectangle, not the dragged one.
  if (DroppedObjectEvent) DroppedObjectEvent(r);
}

}  // namespace reports
