// What the preview window shows, without the window: a recorded page drawn
// at a zoom, and the zoom itself (whole page, page width or a percentage,
// stepped in and out) with the caption that reports it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "platform/recording_canvas.h"

namespace platform {

// Page n (from 1) of a recording as a white sheet at pixelsPerInch, with its
// resolution set so fonts come out at their size.
QImage renderRecordedPage(const Recording& recording, int page, double pixelsPerInch);

class PreviewZoom {
 public:
  // Zoom requests as callers give them: 1 whole page, 2 page width, any
  // other number a percentage.
  static constexpr int kWholePage = 1;
  static constexpr int kPageWidth = 2;
  static constexpr double kStep = 10;  // percent per zoom in or out
  static constexpr double kMinimum = 10;
  static constexpr double kMaximum = 500;
  // Room left around the sheet when fitting, per side, as a share of the view.
  static constexpr double kMargin = 0.025;

  // sheet in inches, the view's size in screen pixels at screenPixelsPerInch.
  PreviewZoom(QSizeF sheet, double screenPixelsPerInch)
      : sheet_(sheet), screenPpi_(screenPixelsPerInch) {}

  // Starts at 75 %, as the window does before its caller's zoom applies.
  void request(int zoom, QSize view);
  void zoomIn() { setPercent(percent_ + kStep); }
  void zoomOut() { setPercent(percent_ - kStep); }
  double percent() const { return percent_; }
  // Screen pixels per inch of sheet at the current zoom.
  double pixelsPerInch() const { return screenPpi_ * percent_ / 100; }

 private:
  void setPercent(double p);

  QSizeF sheet_;
  double screenPpi_;
  double percent_ = 75;
};

// "Preview Page n of m ( z% )", the zoom rounded to a whole percent.
QString previewCaption(int page, int pageCount, double zoomPercent);

}  // namespace platform
