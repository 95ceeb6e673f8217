/*
 * Supplies the envelope run's status texts and builds the status window that drives the run. The
 * constructor makes the run's BeforePrintEnvelope and PrintEnvelope the canvas's print handlers.
 * It also gives the run a stop test that asks this window and a way to let events through. The
 * destructor clears those two callbacks so that the run keeps nothing pointing into a destroyed
 * window.
 */
#include "envelopes/envelope_form.h"

#include <QCoreApplication>

namespace envelopes {

const printing::PrintStatusTexts& envelopeStatusTexts() {
  // Built once, on the first call, and shared by every form. The entries follow the field order of
  // PrintStatusTexts.
  static const printing::PrintStatusTexts texts = {
      QStringLiteral("Print Status"),
      QStringLiteral("Preview Status"),
      QStringLiteral("Printing Page %p\r%0\r%1"),
      QStringLiteral("Printing Page %p\r%0\r%1"),
      QString(),  // Cancel aborts without asking
      QStringLiteral("\rEnvelope Print Canceled!"),
      QStringLiteral("\rEnvelope Preview Canceled!"),
      QStringLiteral("\rPreview Stopped!"),
      QStringLiteral("\rEnvelope Print Completed!"),
      QStringLiteral("\rEnvelope Print Failed!"),
      QStringLiteral("\rEnvelope Preview Failed!"),
  };
  return texts;
}

TEnvelopeForm::TEnvelopeForm(platform::PrintCanvas& canvas, EnvelopeRun& run, bool preview,
                             platform::Ui& ui, platform::Help* help, QWidget* parent)
    : TPrintStatus(canvas, preview, envelopeStatusTexts(), ui, help, parent), run_(run) {
  setObjectName(QStringLiteral("TEnvelopeForm"));
  closesWhenDone = true;
  doneButtonText = QStringLiteral("OK");
  // The handlers hold run by reference, so run must outlive the canvas's job. onNewPage is cleared
  // so that no handler from an earlier job runs.
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintEnvelope(c); };
  canvas.onNewPage = nullptr;
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintEnvelope(c); };
  run.stopRequested = [this] { return stopRequested(); };
  run.letEventsRun = [] { QCoreApplication::processEvents(); };
}

TEnvelopeForm::~TEnvelopeForm() {
  run_.stopRequested = nullptr;
  run_.letEventsRun = nullptr;
}

}  // namespace envelopes
