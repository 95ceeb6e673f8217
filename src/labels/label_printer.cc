// TLabelPrinter: see label_printer.h.
#include "labels/label_printer.h"

#include <QCoreApplication>

namespace labels {

const printing::PrintStatusTexts& labelStatusTexts() {
  // Built once and shared by every run; DoPrint reads the end lines from it by field.
  static const printing::PrintStatusTexts texts = {
      QStringLiteral("Print Status "),
      QStringLiteral("Preview Status"),
      QStringLiteral("Printing Page %p\r%0\r%1"),
      QStringLiteral("Preparing Preview Page %p\r%0\r%1"),
      QStringLiteral("Cancel Label Printing?"),
      QStringLiteral("\rLabel Print Canceled!"),
      QStringLiteral("\rLabel Preview Canceled!"),
      QStringLiteral("\rPreview Stopped at page %p!"),
      QStringLiteral("\rLabel Print Completed!"),
      QStringLiteral("\rLabel Print Failed!"),
      QStringLiteral("\rLabel Preview Failed!"),
  };
  return texts;
}

TLabelPrinter::TLabelPrinter(platform::PrintCanvas& canvas, LabelRun& run, bool preview,
                             platform::Ui& ui, platform::Help* help, QWidget* parent)
    : TPrintStatus(canvas, preview, labelStatusTexts(), ui, help, parent), run_(run) {
  setObjectName(QStringLiteral("TLabelPrinter"));
  // The other handlers are cleared so that the label walk alone draws each page and starts new
  // ones.
  canvas.onBeforePrint = nullptr;
  canvas.onNewPage = nullptr;
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintLabels(c); };
  // The walk polls this window for Stop and Cancel, and processes events between labels so the
  // window's buttons keep responding.
  run.stopRequested = [this] { return stopRequested(); };
  run.letEventsRun = [] { QCoreApplication::processEvents(); };
}

TLabelPrinter::~TLabelPrinter() {
  // Cleared so that a run outliving the window never calls into it.
  run_.stopRequested = nullptr;
  run_.letEventsRun = nullptr;
}

}  // namespace labels
