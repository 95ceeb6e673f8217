// TEnvelopeForm: the status window of an envelope run ("Print Status" or
// "Preview Status"). It runs the envelope walk on the canvas with the
// envelope texts; Cancel aborts a print at once, Stop ends a preview after
// the envelope being made; however the job ends, the window closes by
// itself.
#pragma once

#include "envelopes/envelope_run.h"
#include "printing/print_status_window.h"

namespace envelopes {

// The progress and end lines of an envelope run.
const printing::PrintStatusTexts& envelopeStatusTexts();

class TEnvelopeForm : public printing::TPrintStatus {
  Q_OBJECT

 public:
  // Hooks run's BeforePrintEnvelope and PrintEnvelope to canvas as the
  // job's only handlers.
  TEnvelopeForm(platform::PrintCanvas& canvas, EnvelopeRun& run, bool preview, platform::Ui& ui,
                platform::Help* help, QWidget* parent = nullptr);
  // The walk no longer asks this window once it is gone.
  ~TEnvelopeForm() override;

 private:
  EnvelopeRun& run_;
};

}  // namespace envelopes
