// TLabelPrinter: the status window of a label run ("Print Status " or
// "Preview Status"): it runs the label walk on the canvas with the label
// texts, Cancel asking "Cancel Label Printing?", Stop ending a preview.
#pragma once

#include "labels/label_run.h"
#include "printing/print_status_window.h"

namespace labels {

// The progress and end lines of a label run.
const printing::PrintStatusTexts& labelStatusTexts();

class TLabelPrinter : public printing::TPrintStatus {
  Q_OBJECT

 public:
  // Hooks run's walk to canvas as the job's only print handler.
  TLabelPrinter(platform::PrintCanvas& canvas, LabelRun& run, bool preview, platform::Ui& ui,
                platform::Help* help, QWidget* parent = nullptr);
  // The walk no longer asks this window once it is gone.
  ~TLabelPrinter() override;

 private:
  LabelRun& run_;
};

}  // namespace labels
