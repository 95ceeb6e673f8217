/*
 * Runs a memo search inside a small modal dialog. The constructor only builds the controls.
 * showEvent queues run() on the event loop so the dialog is painted first. run() then walks the
 * cursor, updates the count, pumps events so Cancel can be clicked, and closes the dialog itself
 * with done(). started_ keeps the search from running twice, running_ decides whether reject()
 * stops the loop or closes the dialog, and stopped_ is the flag the loop polls.
 */
#include "mainwindow/searching_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace mainwindow {

bool memoContains(const QString& memo, const QString& text) {
  // Empty input is refused before QString::contains, which would report that any string contains
  // an empty text.
  if (memo.isEmpty() || text.isEmpty()) return false;
  return memo.contains(text, Qt::CaseInsensitive);
}

TQPWSearching::TQPWSearching(data::RecordCursor& cursor, const QString& text, bool fromFirst,
                             platform::Ui& ui, platform::Help* help, QWidget* parent)
    : QDialog(parent), cursor_(cursor), text_(text), fromFirst_(fromFirst), ui_(ui), help_(help) {
  setObjectName("TQPWSearching");
  setWindowTitle("Searching");
  setWhatsThis("Looks through the memos of the records in view for the text.");

  auto* what = new QLabel("Searching for: " + text, this);
  what->setObjectName("SearchingLabel");
  what->setWhatsThis("The text looked for, in upper or lower case alike.");
  what->setTextFormat(Qt::PlainText);
  countLabel_ = new QLabel(this);
  countLabel_->setObjectName("CountLabel");
  countLabel_->setWhatsThis("How many records have been looked at so far.");

  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setWhatsThis("Stops the search and goes back to the record you were on.");
  auto* helpButton = new QPushButton("&Help", this);
  helpButton->setObjectName("HelpButton");
  helpButton->setWhatsThis("Opens the help page about searching memos.");
  // Cancel only raises the flag. run() sees it at its next loop test, restores the start record
  // and closes the dialog.
  connect(cancelButton_, &QPushButton::clicked, this, [this] { stopped_ = true; });
  auto showHelp = [this] {
    if (help_) help_->showContext(kSearchingHelpContext);
  };
  connect(helpButton, &QPushButton::clicked, this, showHelp);
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(what);
  layout->addWidget(countLabel_);
  layout->addLayout(buttons);
  setMinimumWidth(300);
}

void TQPWSearching::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A zero-delay timer lets the dialog appear before the loop starts. Once run() has set started_,
  // a later show queues nothing.
  if (!started_) QTimer::singleShot(0, this, &TQPWSearching::run);
}

void TQPWSearching::reject() {
  // While the loop runs, Esc or the close box only asks it to stop; run() closes the dialog once
  // the loop sees the flag.
  if (running_) {
    stopped_ = true;
    return;
  }
  // Marking the search as started makes a run() still queued from showEvent return at once,
  // instead of searching after the dialog has closed.
  started_ = true;
  QDialog::reject();
}

void TQPWSearching::run() {
  if (started_) return;
  started_ = true;
  running_ = true;
  cursor_.disableControls();
  const uint32_t start = cursor_.recNo();
  // With fromFirst false, the current record is skipped, so a repeated search moves past the match
  // it found last.
  if (fromFirst_) {
    cursor_.first();
  } else {
    cursor_.next();
  }
  // Pending events run between records; the count line is redrawn only a
  // few times a second, since drawing costs more than reading a record.
  QElapsedTimer shown;
  shown.start();
  while (!cursor_.eof() && !stopped_) {
    // Every record tested is counted, including the one that matches.
    ++searched_;
    if (memoContains(cursor_.memo("MEMO"), text_)) {
      found_ = true;
      break;
    }
    cursor_.next();
    // The label is redrawn at most every 100 ms. A search that ends sooner never shows a count.
    if (shown.elapsed() >= 100) {
      countLabel_->setText(QString::number(searched_) + " records searched");
      shown.restart();
    }
    QCoreApplication::processEvents();
  }
  // A cancelled search and one that reached the end both come here: the cursor goes back to where
  // it started and the program beeps.
  if (!found_) {
    cursor_.goTo(start);
    ui_.beep();
  }
  cursor_.enableControls();
  running_ = false;
  // found_ picks the result code that the caller gets from exec().
  done(found_ ? Accepted : Rejected);
}

}  // namespace mainwindow
