/*
 * Tags every record of a lent cursor's view and shows the running count. Showing the dialog queues
 * run on a zero-delay timer, so the window paints before the loop starts. run then disables the
 * cursor's controls, walks from the first record calling tagCurrent on each, and pumps events
 * after every record so Cancel, Esc and the close box still respond. The flags started_, running_,
 * cancelled_ and done_ are shared by run, reject and cancelClick: while the loop runs, reject only
 * asks to cancel, and the loop reads cancelled_ before each record. When the loop ends, the cursor
 * is re-enabled and rewound, and Cancel gives way to Ok.
 */
#include "recordviews/tag_all_records.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/record_tags.h"
#include "platform/help_buttons.h"

namespace recordviews {

TTagAllRecords::TTagAllRecords(data::RecordCursor& cursor, const QString& tagId, platform::Ui& ui,
                               platform::Help* help, QWidget* parent)
    : QDialog(parent), cursor_(cursor), tagId_(tagId), ui_(ui) {
  setObjectName("TTagAllRecords");
  setWindowTitle("Tagging");
  setWhatsThis("Tags the records one by one and counts them.");

  title_ = new QLabel("Tagging Records", this);
  title_->setObjectName("TitleLabel");
  title_->setAlignment(Qt::AlignCenter);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  title_->setWhatsThis("What the window is doing, and at the end whether it finished.");

  countLabel_ = new QLabel(this);
  countLabel_->setObjectName("CountLabel");
  countLabel_->setAlignment(Qt::AlignCenter);
  countLabel_->setWhatsThis("How many records are tagged so far.");

  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setWhatsThis(
      "Stops tagging after the record in hand. The records tagged so far stay tagged.");
  okButton_ = new QPushButton("Ok", this);
  okButton_->setObjectName("OkButton");
  okButton_->setWhatsThis("Closes this window.");
  // Ok is hidden until run ends; before then the only way to close is reject, which during the
  // loop becomes a cancel request.
  okButton_->hide();
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kTaggingHelpContext, "Opens the help page about tagging records.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  connect(cancelButton_, &QPushButton::clicked, this, &TTagAllRecords::cancelClick);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelpButton_);
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addWidget(okButton_);
  buttons->addWidget(helpButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addWidget(countLabel_);
  layout->addLayout(buttons);
  setMinimumWidth(300);
}

void TTagAllRecords::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The timer lets showEvent return before the loop takes over. run checks started_ again, so a
  // second queued call does nothing.
  if (!started_) QTimer::singleShot(0, this, &TTagAllRecords::run);
}

void TTagAllRecords::reject() {
  // While the loop runs, closing only asks to cancel, so the loop still re-enables the controls
  // and rewinds the cursor before the dialog can close.
  if (running_) {
    cancelClick();
    return;
  }
  // Closing before the start (or after the end) leaves nothing half done.
  started_ = true;
  QDialog::reject();
}

void TTagAllRecords::cancelClick() {
  // This is reached from inside the loop's processEvents. A yes only sets the flag, so the record
  // in hand is finished before the loop test sees it.
  if (!running_ || cancelled_) return;
  if (ui_.yesNoBox("Cancel Tagging?", "CANCEL")) cancelled_ = true;
}

// A truthy status means the record was written. Otherwise the status message is shown and false is
// returned, which run treats as a cancel.
bool TTagAllRecords::tagCurrent() {
  const xbase::Status s = data::tagRecord(cursor_, tagId_);
  if (s) return true;
  ui_.infoBox("The record could not be tagged: " + QString::fromStdString(s.message()));
  return false;
}

void TTagAllRecords::run() {
  if (started_) return;
  started_ = true;
  running_ = true;
  cursor_.disableControls();
  cursor_.first();
  while (!cursor_.eof() && !cancelled_) {
    // A record that cannot be written stops the run, which then reads as
    // cancelled rather than complete.
    if (!tagCurrent()) {
      cancelled_ = true;
      break;
    }
    // count_ counts only records that tagRecord accepted. For example, a failure on the fifth
    // record leaves it at 4 with cancelled_ true.
    ++count_;
    cursor_.next();
    countLabel_->setText(QString::number(count_) + " tagged");
    // Repaints the count and delivers Cancel or Esc clicks between records; any flag this sets is
    // read at the next loop test.
    QCoreApplication::processEvents();
  }
  cursor_.enableControls();
  cursor_.first();
  running_ = false;
  // done_ is set whether the walk finished or was cancelled; cancelled() tells the two apart.
  done_ = true;
  title_->setText(cancelled_ ? "Cancelled before completion" : "Complete");
  countLabel_->clear();
  cancelButton_->hide();
  okButton_->show();
  okButton_->setDefault(true);
  okButton_->setFocus();
}

}  // namespace recordviews
