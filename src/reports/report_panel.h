// TReportPanel, one band of the report designer (header, detail or footer):
// a design surface over the band's layout::Design whose tools place the
// objects a report may hold, each only on the bands it belongs to. The
// band rules are plain functions, so the designer and tests share them.
#pragma once

#include <QString>
#include <functional>

#include "layout/design_surface.h"

namespace reports {

enum class TRPanelKind { rpkHeader, rpkDetail, rpkMemo, rpkFooter };

enum class TRPanelState {
  psPointing,
  psLabel,
  psDataLabel,
  psMultiLineDataLabel,
  psLine,
  psImage,
  psDateTime,
  psPageNumber,
  psSymbolLabel,
  psRectangle,
  psEllipse,
  psRoundRectangle,
};

// Whether a band takes the tool at all (a press on a band that does not
// only beeps): data fields the detail band, clip art the header, date and
// time and page numbers the header and the footer, every other tool all.
bool bandAcceptsTool(TRPanelState tool, TRPanelKind band);
// Why the tool's object may not be placed on the band ("This object may
// only be used in the ... band"); empty when it may.
QString placementRefusal(TRPanelState tool, TRPanelKind band);

class TReportPanel : public layout::TGBasePanel {
  Q_OBJECT
 public:
  TReportPanel(layout::Design& design, TRPanelKind kind, platform::Ui* ui,
               const QString& clipboardPath, QWidget* parent = nullptr);

  TRPanelKind PAnelKind() const { return kind_; }
  TRPanelState PanelState() const { return state_; }
  // The tool a press on the band uses; the cursor shows whether it draws.
  void setPanelState(TRPanelState state);
  // Set by the designer: whether the band takes the current tool.
  bool acceptsTool = true;
  // A press on the band, before anything else happens with it.
  std::function<void(TReportPanel*)> ControlMouseDownEvent;

  void CreateObject(const QRect& rect) override;

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  TRPanelKind kind_;
  TRPanelState state_ = TRPanelState::psPointing;
};

}  // namespace reports
