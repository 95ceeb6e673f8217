/*
 * Runs the text-file import window on top of AsciiImport. "Select" samples a file and may take its
 * first line as field names. "Match" lets TAsciiMatch set the pairing. "Import" runs the import
 * and then rebuilds the index tags. The flags importing_, rebuilding_ and cancelRequested_ are
 * shared between importClick and reject. The progress callbacks call processEvents, so Cancel and
 * Escape clicks arrive during a run and set cancelRequested_ or are ignored, depending on the
 * phase.
 */
#include "utilities/ascii_import_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "utilities/ascii_match_dialog.h"
#include "utilities/window_controls.h"

namespace utilities {

// Every button is wired to its handler, and Cancel goes through the reject override below. The
// closing showPath call leaves Match and Import disabled until a file has been sampled.
TAsciiImport::TAsciiImport(data::Apollo& engine, platform::Ui& ui, platform::Help* help,
                           QWidget* parent)
    : QDialog(parent), import_(engine, ui), engine_(engine), ui_(ui), help_(help) {
  setObjectName("TAsciiImport");
  setWindowTitle("ASCII File Import");
  setWhatsThis("Adds the lines of a comma-separated text file as new records.");

  select_ = new QPushButton("Select ASCII File", this);
  select_->setObjectName("SelectButton");
  select_->setWhatsThis("Chooses the text file and reads a sample of its lines.");
  match_ = new QPushButton("Match Fields", this);
  match_->setObjectName("MatchButton");
  match_->setWhatsThis("Pairs the address fields with the columns of the file.");
  importButton_ = new QPushButton("Import", this);
  importButton_->setObjectName("ImportButton");
  importButton_->setWhatsThis("Adds one record per line of the file, then rebuilds the indexes.");
  auto* nameTitle = new QLabel("ASCII File Name", this);
  nameTitle->setObjectName("FileNameTitle");
  nameTitle->setWhatsThis("The file the records come from.");
  fileName_ = new QLabel(this);
  fileName_->setObjectName("FileNameLabel");
  fileName_->setWhatsThis("The file the records come from.");
  status_ = new QLabel(this);
  status_->setObjectName("StatusLabel");
  status_->setWhatsThis("What the import is doing.");
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("Gauge1");
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the import is done.");
  gauge_->hide();
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("CancelButton");
  cancel_->setWhatsThis("Closes the window; during the import it stops after the current record.");
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kAsciiImportHelpContext, "Opens the help page about importing text files.");
  helpButton_ = helpButtons.help;
  mouseHelpButton_ = helpButtons.mouseHelp;

  connect(select_, &QPushButton::clicked, this, &TAsciiImport::selectClick);
  connect(match_, &QPushButton::clicked, this, &TAsciiImport::matchClick);
  connect(importButton_, &QPushButton::clicked, this, &TAsciiImport::importClick);
  connect(cancel_, &QPushButton::clicked, this, &TAsciiImport::reject);

  auto* names = new QGridLayout;
  names->addWidget(nameTitle, 0, 0);
  names->addWidget(fileName_, 0, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttonRow({select_, match_, importButton_}, {}));
  layout->addLayout(names);
  layout->addWidget(status_);
  layout->addWidget(gauge_);
  layout->addLayout(buttonRow({mouseHelpButton_}, {cancel_, helpButton_}));
  showPath();
}

// Import needs both a sample and at least one paired column, so a sampled file with no pairing
// still cannot be imported.
void TAsciiImport::showPath() {
  const bool any = import_.sampled();
  fileName_->setText(import_.path().isEmpty() ? "(none)" : import_.path());
  match_->setEnabled(any);
  importButton_->setEnabled(any && import_.pairCount() > 0);
}

void TAsciiImport::selectClick() {
  // The working directory is saved before the file dialog and restored on every path out, whether
  // the user cancels or picks a file.
  const QString remembered = QDir::currentPath();
  const QString chosen = ui_.openFileName("Select ASCII File", folder_,
                                          "Text files, CSV Files (*.txt *.TXT *.csv "
                                          "*.CSV);;Address cards (*.vcf *.VCF);;All files (*)");
  if (chosen.isEmpty()) {
    QDir::setCurrent(remembered);
    return;  // Cancel keeps the file chosen before
  }
  folder_ = QFileInfo(chosen).absolutePath();
  // When sample fails it has already shown its message and cleared the pairing, so the showPath
  // call below disables Match and Import.
  if (import_.sample(chosen)) {
    // A first line of field names: offered to leave it out and pair by it.
    const QStringList named = import_.headerPairs();
    // Accepting the header both skips line one and replaces the pairing with the labels it names;
    // declining keeps the pairing sample left.
    if (!named.isEmpty() &&
        ui_.yesNoBox("The first line of this file looks like field names.\nLeave it out and "
                     "pair the fields by these names?",
                     "ASCII File Import")) {
      import_.setSkipFirstLine(true);
      import_.setPairs(named);
    }
  }
  showPath();
  status_->clear();
  QDir::setCurrent(remembered);
}

void TAsciiImport::matchClick() {
  if (!import_.sampled()) return;
  QStringList labels;
  for (const PairingDestination& d : importDestinations(*engine_.cursor())) labels << d.label;
  // The earlier pairing is handed to the match window only when one exists; otherwise it gets an
  // empty list.
  TAsciiMatch dialog(import_.sampleRows(), import_.longest(), labels,
                     import_.pairsExist() ? import_.pairs() : QStringList(),
                     QFileInfo(import_.path()).fileName(), help_, this);
  // This optional hook sees the window before its modal loop starts.
  if (onMatchShown) onMatchShown(dialog);
  if (dialog.exec() != QDialog::Accepted) return;
  import_.setPairs(dialog.pairs());
  showPath();
}

void TAsciiImport::importClick() {
  // processEvents inside the callbacks could deliver another click, so a run already under way, or
  // one with nothing paired, is refused.
  if (importing_ || import_.pairCount() == 0) return;
  importing_ = true;
  cancelRequested_ = false;
  gauge_->setValue(0);
  gauge_->show();
  // These buttons are hidden for the whole run so no other action can start while events are being
  // processed; they are not shown again, because the window closes at the end.
  for (QWidget* w : {static_cast<QWidget*>(select_), static_cast<QWidget*>(match_),
                     static_cast<QWidget*>(importButton_), static_cast<QWidget*>(helpButton_),
                     static_cast<QWidget*>(mouseHelpButton_)})
    w->hide();
  outcome_ = import_.run(
      [this](int percent) {
        gauge_->setValue(percent);
        QCoreApplication::processEvents();
        // Returning false here is what stops the run; reject sets the flag when Cancel is clicked.
        return !cancelRequested_;
      },
      [this](const QString& text) {
        status_->setText(text);
        QCoreApplication::processEvents();
      });
  importing_ = false;
  ui_.infoBox(AsciiImport::message(outcome_));
  // The index tags are built again however the import ended.
  status_->setText("Rebuilding Indexes ");
  // Cancel is hidden and rebuilding_ is set, so reject ignores Escape. The gauge callback always
  // returns true, so the rebuild runs to its end.
  cancel_->hide();
  rebuilding_ = true;
  gauge_->setValue(0);
  import_.rebuildIndexes([this](int percent) {
    // The rebuild's percent is clamped into the bar's 0..100 range.
    gauge_->setValue(std::clamp(percent, 0, 100));
    QCoreApplication::processEvents();
    return true;
  });
  rebuilding_ = false;
  gauge_->reset();
  gauge_->hide();
  cancel_->show();
  // The window closes as Accepted whether the run completed, was cancelled or failed.
  accept();
}

// During the rebuild, closing is ignored. During the import, it only asks the run to stop after
// the current record. Otherwise the window closes normally.
void TAsciiImport::reject() {
  if (rebuilding_) return;
  if (importing_) {
    cancelRequested_ = true;
    return;
  }
  QDialog::reject();
}

}  // namespace utilities
