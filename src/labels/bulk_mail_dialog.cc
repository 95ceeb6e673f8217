#include "labels/bulk_mail_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "data/placement.h"
#include "platform/help.h"

namespace labels {

TSortBulkMail::TSortBulkMail(data::RecordCursor& cursor, const QString& programFolder,
                             platform::Ui& ui, platform::Help* help, QWidget* parent)
    : QDialog(parent), run_(cursor, programFolder, ui), ui_(ui) {
  setObjectName("TSortBulkMail");
  setWindowTitle("Bulk Mail Presorting");
  setWhatsThis(
      "Counts the records to print by ZIP code and puts the codes in the order bulk mail is "
      "sorted: 5-digit packages, 3-digit packages, area distribution centres, then the rest.");

  label1_ = new QLabel(this);
  label1_->setObjectName("Label1");
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setMinimumWidth(260);
  label1_->setWhatsThis("What the presort is doing: the record it has read up to, then sorting.");

  // Never shown: it tells the caller whether the presort completed.
  doneCheck_ = new QCheckBox("Done", this);
  doneCheck_->setObjectName("DoneCheck");
  doneCheck_->setWhatsThis("Ticked when the presort completed.");
  doneCheck_->hide();

  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setWhatsThis(
      "Stops the presort after asking. No presort is made and the labels do not print.");
  connect(cancelButton_, &QPushButton::clicked, this, &TSortBulkMail::cancelClick);
  // A progress window with the one button the run needs: help is on F1.
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [help] {
    if (help) help->showContext(kBulkMailHelpContext);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancelButton_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1_);
  layout->addWidget(doneCheck_);
  layout->addLayout(buttons);
}

bool TSortBulkMail::completed() const {
  return doneCheck_->isChecked();
}

void TSortBulkMail::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!started_) QTimer::singleShot(0, this, &TSortBulkMail::doTheSort);
}

void TSortBulkMail::setLabel1(const QString& text) {
  // The record count changes every hundred records, thousands of times a
  // second on a large file: repainting each would cost more than the reading.
  // Other texts always show.
  const bool count = text.startsWith(QLatin1String("Reading record "));
  if (count && shownAt_.isValid() && shownAt_.elapsed() < kCountRepaintMs) return;
  label1_->setText(text);
  shownAt_.start();
}

void TSortBulkMail::doTheSort() {
  if (started_) return;
  started_ = true;
  PresortRun::Hooks hooks;
  hooks.status = [this](const QString& text) { setLabel1(text); };
  hooks.letEventsRun = [this] {
    QCoreApplication::processEvents();
    return cancelAsked_;
  };
  const bool done = run_.doTheSort(hooks) == PresortRun::Outcome::kCompleted;
  doneCheck_->setChecked(done);
  finished_ = true;
  // Closed from the event queue, so that a caller running the window
  // modally sees it end the same way however the run ended.
  QTimer::singleShot(0, this, [this, done] { QDialog::done(done ? Accepted : Rejected); });
}

void TSortBulkMail::cancelClick() {
  if (!run_.reading() || cancelAsked_) return;
  if (ui_.yesNoBox("Cancel PRESORT?", "CANCEL")) cancelAsked_ = true;
}

void TSortBulkMail::reject() {
  if (run_.reading()) {
    cancelClick();
    return;
  }
  // Sorting and writing cannot stop; the window closes itself when they end.
  if (started_) return;
  // Closed before the start: nothing runs.
  started_ = true;
  QDialog::reject();
}

bool doPresort(data::RecordCursor& addressCursor, const QString& programFolder, platform::Ui& ui,
               platform::Help* help, QWidget* parent) {
  TSortBulkMail window(addressCursor, programFolder, ui, help, parent);
  data::centerForm(&window, parent ? parent->window() : nullptr);
  window.exec();
  return window.completed();
}

}  // namespace labels
