/*
 * Runs the Copy Records Out window. The user picks DBF or text, and Save As asks for a file.
 * CopyOut::checkTarget vets the file and CopyOut::copy writes it while the window shows a gauge.
 * The setup panel and the progress panel take turns in one window. saveAsClick and reject share
 * copying_ and cancelConfirmed_: a Cancel that arrives through processEvents during the copy only
 * sets the flag the step callback reads. After the copy the window is accepted and the result
 * stays in outcome_ for the caller.
 */
#include "utilities/copy_out_dialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/progress_pacer.h"
#include "utilities/window_controls.h"

namespace utilities {

TCopyOut::TCopyOut(data::Apollo& engine, const QString& programFolder, platform::Ui& ui,
                   platform::Help* help, QWidget* parent)
    : QDialog(parent), copyOut_(engine, ui), ui_(ui), folder_(programFolder) {
  setObjectName("TCopyOut");
  setWindowTitle("Copy Records Out");
  setWhatsThis("Copies the records shown into a new DBF file or a comma-delimited text file.");

  auto* box = new QGroupBox("Copy to", this);
  box->setObjectName("SetupPanel");
  box->setWhatsThis("What kind of file the records are copied into.");
  setup_ = box;
  toDbf_ = radioButton("DbfButton", "Copy to a &DBF file",
                       "A new address file with the records and their memos.", box);
  toText_ = radioButton("AsciiButton", "Copy to an &ASCII file (comma delimited)",
                        "A text file, one line per record, each value in double quotes.", box);
  toDbf_->setChecked(true);
  fileName_ = new QLabel(kNoTarget, box);
  fileName_->setObjectName("FileNameLabel");
  fileName_->setWhatsThis("The file the records are copied to.");
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(toDbf_);
  boxLayout->addWidget(toText_);
  boxLayout->addWidget(fileName_);
  // Switching kind resets the shown target, since checkTarget gave the old name the other kind's
  // extension.
  for (QRadioButton* b : {toDbf_, toText_})
    connect(b, &QRadioButton::toggled, this, [this](bool on) {
      if (on) fileName_->setText(kNoTarget);
    });

  progress_ = new QWidget(this);
  progress_->setObjectName("ProgressPanel");
  progress_->setWhatsThis("How much of the copy is done.");
  status_ = new QLabel(progress_);
  status_->setObjectName("StatusLabel");
  status_->setWhatsThis("The file being written.");
  gauge_ = new QProgressBar(progress_);
  gauge_->setObjectName("Gauge");
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the copy is done.");
  auto* progressLayout = new QVBoxLayout(progress_);
  progressLayout->addWidget(status_);
  progressLayout->addWidget(gauge_);
  progress_->hide();

  saveAs_ = new QPushButton("Save As", this);
  saveAs_->setObjectName("SaveAsButton");
  saveAs_->setDefault(true);
  saveAs_->setWhatsThis("Chooses the file to copy to and copies the records.");
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CancelButton");
  cancel_->setWhatsThis("Closes the window; while copying, stops the copy after asking.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kCopyOutHelpContext, "Opens the help page about copying records out.");
  help_ = helpButtons.help;
  mouseHelp_ = helpButtons.mouseHelp;
  connect(saveAs_, &QPushButton::clicked, this, &TCopyOut::saveAsClick);
  connect(cancel_, &QPushButton::clicked, this, &TCopyOut::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(setup_);
  layout->addWidget(progress_);
  layout->addLayout(buttonRow({mouseHelp_}, {saveAs_, cancel_, help_}));
}

QString TCopyOut::fileName() const {
  return fileName_->text();
}

CopyKind TCopyOut::kind() const {
  return toText_->isChecked() ? CopyKind::kText : CopyKind::kDbf;
}

void TCopyOut::saveAsClick() {
  // Save As is disabled during the copy, and this flag also turns away a click that processEvents
  // might deliver then.
  if (copying_) return;
  const bool dbf = kind() == CopyKind::kDbf;
  const QString ext = dbf ? "DBF" : "TXT";
  const QString chosen =
      ui_.saveFileName("Save As", folder_ + "/*." + ext,
                       dbf ? "DBF files (*.DBF *.dbf)" : "Text files (*.TXT *.txt)");
  // The next Save As starts in the chosen file's folder; an empty choice keeps the old folder.
  if (!chosen.isEmpty()) folder_ = QFileInfo(chosen).absolutePath();
  // checkTarget yields kNoTarget both when nothing was chosen and when the file is refused, so the
  // label shows it and nothing is copied.
  const QString target = copyOut_.checkTarget(kind(), chosen);
  fileName_->setText(target);
  if (target == kNoTarget) return;

  // From here the setup panel, help buttons and Save As give way to the progress panel for the
  // whole copy.
  setup_->hide();
  help_->hide();
  mouseHelp_->hide();
  saveAs_->setEnabled(false);
  progress_->show();
  status_->setText("Copying to " + target);
  copying_ = true;
  cancelConfirmed_ = false;
  // The pacer keeps gauge updates and processEvents to when it is due, so not every record
  // repaints. processEvents is also what lets Cancel reach reject mid-copy.
  ProgressPacer pacer;
  outcome_ = copyOut_.copy(kind(), target, [this, &pacer](int, int percent) {
    if (pacer.due()) {
      gauge_->setValue(percent);
      QCoreApplication::processEvents();
    }
    // Returning false after a confirmed cancel stops the copy once the current record is done.
    return !cancelConfirmed_;
  });
  // The window is accepted whether the copy finished, was cancelled or failed; the caller tells
  // these apart through outcome().
  copying_ = false;
  accept();
}

void TCopyOut::reject() {
  if (copying_) {
    // During a copy the window never closes here; a confirmed Cancel only sets the flag, and
    // saveAsClick accepts once copy returns.
    if (ui_.noYesBox("Cancel copy?", "Cancel")) cancelConfirmed_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace utilities
