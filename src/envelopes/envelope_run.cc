#include "envelopes/envelope_run.h"

#include "data/apollo.h"
#include "layout/design.h"
#include "platform/print_canvas.h"

namespace envelopes {

namespace {

// The design prints as a printout, not as a design on screen, while the
// walk lasts.
class PrintingFlag {
 public:
  explicit PrintingFlag(layout::Design& d) : d_(d) { d_.Printing = true; }
  ~PrintingFlag() { d_.Printing = false; }

 private:
  layout::Design& d_;
};

}  // namespace

EnvelopeRun::EnvelopeRun(layout::Design& design, data::Apollo& engine, EnvelopeRunSettings settings)
    : design_(design), engine_(engine), settings_(settings) {}

void EnvelopeRun::BeforePrintEnvelope(platform::PrintCanvas& canvas) {
  offset_ = QPointF(0, 0);
}

void EnvelopeRun::PrintEnvelope(platform::PrintCanvas& canvas) {
  printed_ = 0;
  const double pw = canvas.pageWidthInches();
  const double ph = canvas.pageHeightInches();
  offset_ = envelopePlacement(settings_.feed, pw, ph, settings_.width, settings_.height);
  canvas.setMarginLeft(0);
  canvas.setMarginTop(0);
  PrintingFlag printing(design_);
  data::RecordCursor& cursor = *engine_.cursor();
  while (!cursor.eof() && !canvas.stopped() && !(stopRequested && stopRequested())) {
    if (printed_ > 0) canvas.newPage();
    if (settings_.preview) {
      // Where the printer can print, so the user sees what would be cut off.
      canvas.setFillBrush(Qt::white, platform::BrushStyle::Clear);
      canvas.setLinePen(Qt::red, platform::PenStyle::Dot, platform::PenMode::Copy, -1);
      canvas.drawRectangle(canvas.unprintableLeft(), canvas.unprintableTop(),
                           pw - canvas.unprintableRight(), ph - canvas.unprintableBottom());
      canvas.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, -1);
    }
    design_.refreshData();
    design_.printObjects(canvas, offset_.x(), offset_.y());
    if (!design_.printFailure().isEmpty()) {
      // An object could not print its piece (its serial numbers ran out):
      // nothing of the job may go out, as on Cancel.
      canvas.abortJob();
      break;
    }
    ++printed_;
    if (settings_.onlyCurrent) break;
    cursor.next();
    if (letEventsRun) letEventsRun();
  }
}

}  // namespace envelopes
