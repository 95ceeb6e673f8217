// EnvelopeRun: the envelope walk. One envelope per record, one sheet each,
// the design placed on the printer's sheet where the feed puts the
// envelope (envelopePlacement); in a preview the sheet's printable area is
// outlined in red. TEnvelopeForm shows it running; the batch printer and
// tests run it on their own canvas.
#pragma once

#include <QPointF>
#include <functional>

#include "envelopes/envelope_feed.h"

namespace data {
class Apollo;
}
namespace layout {
class Design;
}
namespace platform {
class PrintCanvas;
}

namespace envelopes {

struct EnvelopeRunSettings {
  double width = 9.5;  // the envelope, inches
  double height = 4.125;
  EnvelopeFeed feed;
  bool onlyCurrent = false;  // one envelope, for the record the cursor is on
  bool preview = false;
};

class EnvelopeRun {
 public:
  // design: the envelope's design, connected to the address file; engine:
  // the address file's, standing on the first record to print.
  EnvelopeRun(layout::Design& design, data::Apollo& engine, EnvelopeRunSettings settings);

  // The canvas's before-print and print handlers.
  void BeforePrintEnvelope(platform::PrintCanvas& canvas);
  void PrintEnvelope(platform::PrintCanvas& canvas);

  // Lets pending window events run after every envelope (so Cancel and Stop
  // can be pressed); nothing when not set.
  std::function<void()> letEventsRun;
  // Read before every envelope: true ends the walk, the pages made kept.
  std::function<bool()> stopRequested;

  // Where the last walk put the design on its sheets, inches.
  QPointF offset() const { return offset_; }
  int envelopesPrinted() const { return printed_; }

 private:
  layout::Design& design_;
  data::Apollo& engine_;
  EnvelopeRunSettings settings_;
  QPointF offset_;
  int printed_ = 0;
};

}  // namespace envelopes
