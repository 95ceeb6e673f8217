// TPrintStatus: see print_status_window.h.
#include "printing/print_status_window.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/help.h"
#include "platform/ui.h"

namespace printing {

TPrintStatus::TPrintStatus(platform::PrintCanvas& canvas, bool preview,
                           const PrintStatusTexts& texts, platform::Ui& ui, platform::Help* help,
                           QWidget* parent)
    : QDialog(parent), canvas_(canvas), preview_(preview), texts_(texts), ui_(ui) {
  setObjectName(QStringLiteral("TPrintStatus"));
  setWindowTitle(preview ? texts.previewCaption : texts.printCaption);
  auto* layout = new QVBoxLayout(this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLabel"));
  status_->setAlignment(Qt::AlignCenter);
  status_->setMinimumSize(260, 60);
  layout->addWidget(status_);
  button_ = new QPushButton(preview ? QStringLiteral("Stop") : QStringLiteral("Cancel"), this);
  button_->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(button_, 0, Qt::AlignCenter);
  setWhatsThis(preview ? QStringLiteral("Shows how far the pages for the preview are prepared.")
                       : QStringLiteral("Shows how far printing has come."));
  status_->setWhatsThis(QStringLiteral("The page being prepared and the record it is on."));
  button_->setWhatsThis(
      preview ? QStringLiteral("Stops preparing pages; the pages made so far are kept for the "
                               "preview. When the work is done the button reads Ok and closes "
                               "this window.")
              : QStringLiteral("Asks whether to stop printing; pages already sent to the "
                               "printer may still come out. When the work is done the button "
                               "reads Ok and closes this window."));
  connect(button_, &QPushButton::clicked, this, &TPrintStatus::buttonClick);
  // The window's one button belongs to the job: help is on F1 alone.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [help] {
    if (help) help->showContext(kPrintStatusHelpContext);
  });
}

void TPrintStatus::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // showEvent runs each time the window is shown, and started_ keeps it from starting the job a
  // second time.
  if (started_) return;
  // After the window is on screen, so the progress line is seen from the
  // first page on.
  QTimer::singleShot(0, this, &TPrintStatus::runJob);
}

void TPrintStatus::runJob() {
  // runJob can also be called directly; this keeps the job to one run either way.
  if (started_) return;
  started_ = true;
  running_ = true;
  stopRequested_ = false;
  canvas_.setStatusLabel(status_);
  // The caller's hook is kept and chained after the progress line is set, then put back once the
  // job ends, so the canvas is left with the hook the caller installed.
  platform::PrintCanvas::Event before = canvas_.onBeforePrint;
  const QString line = preview_ ? texts_.previewingLine : texts_.printingLine;
  canvas_.onBeforePrint = [before, line](platform::PrintCanvas& c) {
    c.setStatusFormat(line);
    // Both fields are emptied, so the line starts without values left over from an earlier run.
    c.statusText() = QStringList{QString(), QString()};
    c.updateStatus();
    if (before) before(c);
  };
  outcome_.job = canvas_.runPrintJob();
  canvas_.onBeforePrint = before;
  running_ = false;
  // Stopping counts only for a preview, and an abort outranks it.
  outcome_.stopped = preview_ && stopRequested_ && !outcome_.job.aborted();
  button_->setText(doneButtonText);
  // Failure is checked before abort and abort before stop, so a failed job never reports as
  // canceled or stopped.
  if (outcome_.job.failed()) {
    // The canvas has shown the error itself; the line must not claim the
    // labels were made.
    finish(preview_ ? texts_.previewFailed : texts_.printFailed);
  } else if (outcome_.job.aborted()) {
    finish(preview_ ? texts_.previewCanceled : texts_.printCanceled);
  } else if (outcome_.stopped) {
    finish(texts_.previewStopped);
  } else if (!preview_) {
    finish(texts_.printCompleted);
  } else {
    finish(texts_.previewCompleted);
    // The close is queued on the event loop, so runJob returns before the dialog closes.
    QTimer::singleShot(0, this, &QDialog::accept);
    return;
  }
  if (closesWhenDone) QTimer::singleShot(0, this, &QDialog::accept);
}

void TPrintStatus::finish(const QString& line) {
  canvas_.setStatusFormat(line);
  canvas_.statusText() = QStringList{QString(), QString()};
  status_->setText(platform::displayLineBreaks(canvas_.statusLine()));
  // Detaching the label stops the canvas from writing over the final line.
  canvas_.setStatusLabel(nullptr);
}

void TPrintStatus::buttonClick() {
  // Once the job is over, the button only closes the window.
  if (!running_) {
    accept();
    return;
  }
  // A preview only raises the flag; the walk reads it and ends before its next item.
  if (preview_) {
    stopRequested_ = true;
    return;
  }
  const QString caption =
      texts_.askCancelCaption.isEmpty() ? windowTitle() : texts_.askCancelCaption;
  // No question: Cancel stops the job at once.
  if (texts_.askCancel.isEmpty() || (ui_.yesNoBox(texts_.askCancel, caption) && running_))
    canvas_.abortJob();
}

void TPrintStatus::reject() {
  // Esc or closing the window while the job runs acts like the button, so the dialog does not
  // close over a running job.
  if (running_) {
    buttonClick();
    return;
  }
  QDialog::reject();
}

}  // namespace printing
