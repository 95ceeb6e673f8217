// TPrintStatus: the small window that runs a print or preview job on a
// canvas and shows its progress line. Printing offers Cancel (asked first,
// then the job is aborted at once); a preview offers Stop (the walk ends
// before its next item, and the pages made so far stay). When the job ends
// the button reads "Ok" and the line tells how it ended; a completed
// preview closes the window by itself. Labels, envelopes and reports give
// it their own texts.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/print_canvas.h"

class QLabel;
class QPushButton;

namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace printing {

inline constexpr int kPrintStatusHelpContext = 1079;

struct PrintStatusTexts {
  QString printCaption;    // "Print Status "
  QString previewCaption;  // "Preview Status"
  QString printingLine;    // with %p, %0 and %1
  QString previewingLine;
  QString askCancel;  // asked before a print job is aborted; empty: aborted at once
  QString printCanceled;
  QString previewCanceled;
  QString previewStopped;  // with %p
  QString printCompleted;
  QString printFailed;
  QString previewFailed;
  // The caption of the question askCancel; empty: the window's own.
  QString askCancelCaption = {};
  // A completed preview's line, shown as the window closes by itself (none
  // when empty).
  QString previewCompleted = {};
};

// How a job run through the window ended.
struct PrintStatusOutcome {
  platform::JobResult job;
  bool stopped = false;  // a preview the user stopped: its pages are kept
};

class TPrintStatus : public QDialog {
  Q_OBJECT

 public:
  // The caller hooks its own onBeforePrint and onPrint to the canvas; the
  // window runs the job when it is first shown and sets the progress line
  // before the caller's onBeforePrint. F1 opens help (may be null) on the
  // status window's page.
  TPrintStatus(platform::PrintCanvas& canvas, bool preview, const PrintStatusTexts& texts,
               platform::Ui& ui, platform::Help* help, QWidget* parent = nullptr);

  bool preview() const { return preview_; }
  bool running() const { return running_; }
  // Whether Stop was pressed; the walk reads it after every item.
  bool stopRequested() const { return stopRequested_; }
  const PrintStatusOutcome& outcome() const { return outcome_; }
  QLabel* statusLabel() const { return status_; }
  QPushButton* button() const { return button_; }

  // Runs the job now (what showing the window does once).
  void runJob();
  // The window closes by itself however the job ended, not only after a
  // completed preview.
  bool closesWhenDone = false;
  // What the button reads once the job has ended.
  QString doneButtonText = QStringLiteral("Ok");

 public slots:
  // Esc: the same as the button while the job runs, else closes.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buttonClick();
  void finish(const QString& line);

  platform::PrintCanvas& canvas_;
  bool preview_;
  PrintStatusTexts texts_;
  platform::Ui& ui_;
  bool started_ = false;
  bool running_ = false;
  bool stopRequested_ = false;
  PrintStatusOutcome outcome_;
  QLabel* status_ = nullptr;
  QPushButton* button_ = nullptr;
};

}  // namespace printing
