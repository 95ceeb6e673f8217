// TEnvelopePanel: the design surface of an envelope, a view over one
// layout::Design. Besides the surface's own work it has the envelope's
// tools (FIM barcodes among them) and two overlays drawn behind the
// objects: the printer's unprintable border as a red dotted frame, and the
// USPS automation template with its four zones. uspsTemplate gives the
// zones' places without a window.
#pragma once

#include <QRect>
#include <vector>

#include "layout/design_surface.h"

namespace envelopes {

enum class TLPanelState {
  psPointing,
  psLabel,
  psDataLabel,
  psMultiLineLabel,
  psAddressLabel,
  psRectangle,
  psEllipse,
  psRoundRectangle,
  psLine,
  psImage,
  psPostNetBarCode,
  psFIMBarCode,
  psIMBarCode,
  psBarCode2D,
};

// The printer's sheet in screen pixels at zoom 1 (inches times the screen's
// pixels per inch, the fraction cut off): the unprintable widths at each
// edge and the sheet's size.
struct PrinterFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int sheetHeight = 0;
  int sheetWidth = 0;
};

// One zone of the USPS template on a surface: from (x1, y1) to (x2, y2)
// exclusive, as a rectangle is drawn there, and where its caption starts.
struct UspsZone {
  QString caption;
  int x1, y1, x2, y2;
  QPoint captionAt;
};

// The four zones in the order they are drawn, on a surface of width x
// height pixels shown at zoom (a single-precision zoom, as the surface
// holds it).
std::vector<UspsZone> uspsTemplate(int width, int height, float zoom, int pixelsPerInch);

class TEnvelopePanel : public layout::TGBasePanel {
  Q_OBJECT
 public:
  using layout::TGBasePanel::TGBasePanel;

  TLPanelState PanelState() const { return state_; }
  void setPanelState(TLPanelState s);
  void CreateObject(const QRect& rect) override;

  PrinterFrame printerFrame;
  bool ShowPrinterFrame = false;
  bool ShowUSPSTemplate = false;

  // The printer frame's rectangle on the surface at its zoom, from (x1, y1)
  // to (x2, y2) exclusive.
  QRect printerFrameRect() const;

 protected:
  void paintBackdrop(QPainter& p) override;

 private:
  TLPanelState state_ = TLPanelState::psPointing;
};

}  // namespace envelopes
