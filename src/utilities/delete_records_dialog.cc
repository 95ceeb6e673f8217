/*
 * Window over DeleteRecords: three radio buttons pick the DeleteRange. Delete Now asks for
 * confirmation, swaps the options for a gauge and calls deletion_.run with the main window's
 * filter, then reports the count and closes with accept. running_ blocks a second run and keeps
 * Cancel or Esc from closing the window mid-run, since the progress callback processes events
 * while records are deleted.
 */
#include "utilities/delete_records_dialog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/window_controls.h"

namespace utilities {

TDeleteRecords::TDeleteRecords(data::Apollo& engine, const QString& filter, platform::Ui& ui,
                               platform::Help* help, QWidget* parent)
    : QDialog(parent), deletion_(engine, ui), filter_(filter), ui_(ui) {
  setObjectName("TDeleteRecords");
  setWindowTitle("Delete Records");
  setWhatsThis("Deletes many records of the address file in one run.");

  auto* box = new QGroupBox("Records to delete", this);
  box->setObjectName("Options");
  box->setWhatsThis("Which records are deleted.");
  options_ = box;
  deleteAll_ = radioButton("DeleteAll", "Delete &All Records",
                           "Empties the address file: every record is removed at once.", box);
  deleteFilter_ = radioButton("DeleteFilter", "Delete Records matching current &Filter",
                              "Deletes the records the filter shows.", box);
  deleteNotFilter_ =
      radioButton("DeleteNotFilter", "Delete Records which do &NOT match current Filter",
                  "Deletes the records the filter leaves out.", box);
  // With a filter set the user is looking at a part of the file, and a
  // careless Enter must not empty the whole of it.
  (filter.isEmpty() ? deleteAll_ : deleteFilter_)->setChecked(true);
  deleteFilter_->setEnabled(!filter.isEmpty());
  // Without a filter both filter ranges are disabled, which leaves Delete All as the only choice.
  deleteNotFilter_->setEnabled(!filter.isEmpty());
  auto* boxLayout = new QVBoxLayout(box);
  for (QRadioButton* b : {deleteAll_, deleteFilter_, deleteNotFilter_}) boxLayout->addWidget(b);

  progressPanel_ = new QWidget(this);
  progressPanel_->setObjectName("ProgressPanel");
  progressPanel_->setWhatsThis("How much of the deleting is done.");
  auto* progressLabel = new QLabel("Deleting Records ", progressPanel_);
  progressLabel->setObjectName("ProgressLabel");
  progressLabel->setWhatsThis("Records are being deleted.");
  gauge_ = new QProgressBar(progressPanel_);
  gauge_->setObjectName("Gauge1");
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the deleting is done.");
  auto* progressLayout = new QVBoxLayout(progressPanel_);
  progressLayout->addWidget(progressLabel);
  progressLayout->addWidget(gauge_);
  progressPanel_->hide();

  doit_ = new QPushButton("Delete Now", this);
  doit_->setObjectName("Doit");
  doit_->setDefault(true);
  doit_->setWhatsThis("Deletes the chosen records after asking. It cannot be undone.");
  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("Cancelbutton");
  cancelButton_->setWhatsThis("Closes the window without deleting.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kDeleteRecordsHelpContext, "Opens the help page about deleting records.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  connect(doit_, &QPushButton::clicked, this, &TDeleteRecords::doitClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TDeleteRecords::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(options_);
  layout->addWidget(progressPanel_);
  layout->addLayout(buttonRow({mouseHelpButton_}, {doit_, cancelButton_, helpButton_}));
}

DeleteRange TDeleteRecords::range() const {
  // A filter range counts only when its button is both checked and enabled; any other state gives
  // kAll.
  if (deleteFilter_->isChecked() && deleteFilter_->isEnabled()) return DeleteRange::kFilter;
  if (deleteNotFilter_->isChecked() && deleteNotFilter_->isEnabled())
    return DeleteRange::kNotFilter;
  return DeleteRange::kAll;
}

void TDeleteRecords::doitClick() {
  if (running_) return;
  // No is the default: nothing here can be undone.
  if (!ui_.noYesBox("Are you sure?", "DELETE")) return;
  helpButton_->hide();
  mouseHelpButton_->hide();
  options_->hide();
  progressPanel_->show();
  doit_->setEnabled(false);
  // Hidden because the run cannot be stopped: the progress callback returns nothing.
  cancelButton_->hide();
  running_ = true;
  outcome_ = deletion_.run(range(), filter_, [this](int percent) {
    gauge_->setValue(percent);
    // Lets the gauge repaint; clicks that arrive meanwhile are ignored by doitClick and reject
    // through running_.
    QCoreApplication::processEvents();
  });
  running_ = false;
  // The count is shown even when the run failed part way; DeleteRecords has already told the user
  // why.
  ui_.infoBox(QString("Deleted %1 records").arg(outcome_.deleted));
  ui_.infoBox("For optimum space usage, please select\r\n[Rebuild Indexes] from the File menu");
  // Accepted whatever the outcome; outcome_ keeps the count and the failure flag.
  accept();
}

void TDeleteRecords::reject() {
  // Esc or Cancel during a run does nothing.
  if (!running_) QDialog::reject();
}

}  // namespace utilities
