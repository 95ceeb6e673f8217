/*
 * Builds the windows that append another DBF table to the address file. DbfImportWindow owns the
 * open source table, the file row, the status label, the gauge and the shared buttons; each
 * subclass wires Select and Import to its own handlers and lays those widgets out. Select opens
 * the source through openSource, and TImportOlder also checks the version, while TDBFImport needs
 * pairs accepted in TDBFMatch before Import is enabled. Import hands runImport a loop; runImport
 * drops the index, runs the loop with a step that reads the cancel flag, reports and rebuilds
 * through ImportDestination, then closes the window with accept.
 */
#include "utilities/dbf_import_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/file_identity.h"
#include "platform/help_buttons.h"
#include "utilities/dbf_match_dialog.h"
#include "utilities/progress_pacer.h"
#include "utilities/window_controls.h"

namespace utilities {

namespace {

// Shown in the file name label whenever no source is open; clearSource puts it back.
const char* const kNone = "(none)";
const char* const kDbfFilter = "DBF Files (*.DBF *.dbf)";

}  // namespace

// --- DbfImportWindow

DbfImportWindow::DbfImportWindow(data::Apollo& engine, platform::Ui& ui, platform::Help* help,
                                 int helpContext, const QString& helpText, QWidget* parent)
    : QDialog(parent), engine_(engine), ui_(ui) {
  fileRow_ = new QWidget(this);
  fileRow_->setObjectName("FilePanel");
  fileRow_->setWhatsThis("The file whose records are added.");
  auto* caption = new QLabel("DBF File Name", fileRow_);
  caption->setObjectName("FileNameCaption");
  caption->setWhatsThis("The file whose records are added.");
  fileName_ = new QLabel(kNone, fileRow_);
  fileName_->setObjectName("FileNameLabel");
  fileName_->setWhatsThis("The file whose records are added, or (none) before one is chosen.");
  auto* fileLayout = new QHBoxLayout(fileRow_);
  fileLayout->addWidget(caption);
  fileLayout->addWidget(fileName_, 1);

  status_ = new QLabel(this);
  status_->setObjectName("StatusLabel");
  status_->setWhatsThis("What the import is doing.");
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("Gauge");
  gauge_->setRange(0, 100);
  gauge_->setWhatsThis("How much of the import is done.");
  // Stays hidden until runImport starts a run, and is hidden again once the rebuild ends.
  gauge_->hide();

  select_ =
      pushButton("SelectButton", "Select DBF File", "Chooses the DBF file to import from.", this);
  import_ =
      pushButton("ImportButton", "Import", "Adds the file's records to the address file.", this);
  // Enabled only by a subclass, once a source is open (and, for TDBFImport, once pairs are
  // accepted).
  import_->setEnabled(false);
  cancel_ =
      pushButton("CancelButton", "Cancel",
                 "Closes the window; during the import, stops it after the current record.", this);
  const platform::HelpButtons helpButtons =
      platform::makeHelpButtons(this, help, helpContext, helpText);
  help_ = helpButtons.help;
  mouseHelp_ = helpButtons.mouseHelp;
  // Goes through the overridden reject, so what Cancel does depends on the phase of the run.
  connect(cancel_, &QPushButton::clicked, this, &DbfImportWindow::reject);
}

void DbfImportWindow::reject() {
  if (rebuilding_) return;
  if (importing_) {
    // Only a flag: the step callback returns false after the current record, the loop stops, and
    // runImport still reports and rebuilds the index.
    cancelRequested_ = true;
    return;
  }
  QDialog::reject();
}

QString DbfImportWindow::chooseFile(const QString& filter) const {
  const QString chosen = ui_.openFileName("Open", QDir::currentPath(), filter);
  // An empty name from the dialog means it was cancelled; path_ is returned instead, so callers
  // get an empty string only when no file was open before.
  return chosen.isEmpty() ? path_ : chosen;
}

void DbfImportWindow::clearSource() {
  source_.reset();
  path_.clear();
  fileName_->setText(kNone);
}

bool DbfImportWindow::openSource(const QString& path) {
  // The old table is released first, so a refused file never leaves the previous source open.
  source_.reset();
  path_ = path;
  fileName_->setText(path);
  QString refusal;
  // Compared against the engine cursor's path, so the address file cannot be its own source.
  if (data::sameFile(path, engine_.cursor()->path())) {
    refusal = "Cannot import a file to itself";
  } else if (!openImportSource(path, &source_)) {
    refusal = "Unable to open the file " + path;
  } else if (source_->recordCount() == 0) {
    refusal = "There are no records in " + path;
  }
  if (refusal.isEmpty()) return true;
  ui_.infoBox(refusal);
  clearSource();
  return false;
}

void DbfImportWindow::runImport(const std::function<ImportOutcome(const ImportStep&)>& loop) {
  // Also guards against a second click arriving through processEvents while a run is already going
  // on.
  if (!source_ || importing_) return;
  importing_ = true;
  cancelRequested_ = false;
  fileRow_->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{select_, import_, help_, mouseHelp_}) w->hide();
  // Found by object name because only TDBFImport has a Match button.
  for (QPushButton* b : findChildren<QPushButton*>("MatchButton")) b->hide();
  gauge_->setValue(0);
  gauge_->show();

  ImportDestination destination(*engine_.cursor(), engine_, ui_);
  // Must run before the first record: it drops the index and suspends display updates.
  destination.begin();
  status_->setText("Importing records");
  ProgressPacer pacer;
  outcome_ = loop([this, &pacer](int percent) {
    // The gauge and event processing are paced, but cancelRequested_ is read after every record.
    if (pacer.due()) {
      gauge_->setValue(percent);
      QCoreApplication::processEvents();
    }
    return !cancelRequested_;
  });
  // Cleared before finish, so a reject during the rebuild is decided by rebuilding_ alone.
  importing_ = false;

  // The closing message comes first; the status tells of the rebuild only
  // once it runs, not behind that message.
  status_->clear();
  // The rebuild cannot be stopped: its callback always returns true.
  cancel_->hide();
  rebuilding_ = true;
  destination.finish(outcome_, [this](int percent) {
    if (status_->text().isEmpty()) status_->setText("Rebuilding Indexes ");
    gauge_->setValue(percent);
    QCoreApplication::processEvents();
    return true;
  });
  rebuilding_ = false;
  gauge_->setValue(0);
  gauge_->hide();
  cancel_->show();
  source_.reset();
  // Accepted even after a cancel or failure; outcome() still holds how the loop ended.
  accept();
}

// --- TDBFImport

TDBFImport::TDBFImport(data::Apollo& engine, platform::Ui& ui, platform::Help* help,
                       QWidget* parent)
    : DbfImportWindow(engine, ui, help, kDbfImportHelpContext,
                      "Opens the help page about importing from a DBF file.", parent),
      helpViewer_(help) {
  setObjectName("TDBFImport");
  setWindowTitle("DBF File Import");
  setWhatsThis("Adds the records of another DBF table to the address file.");
  match_ = pushButton("MatchButton", "Match Fields",
                      "Chooses which field of the DBF file goes into which address field.", this);
  match_->setEnabled(false);
  connect(select_, &QPushButton::clicked, this, &TDBFImport::selectClick);
  connect(match_, &QPushButton::clicked, this, &TDBFImport::matchClick);
  connect(import_, &QPushButton::clicked, this, &TDBFImport::importClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileRow_);
  layout->addWidget(status_);
  layout->addWidget(gauge_);
  layout->addLayout(buttonRow({mouseHelp_, select_, match_, import_}, {cancel_, help_}));
}

void TDBFImport::selectClick() {
  const QString chosen = chooseFile(kDbfFilter);
  if (chosen.isEmpty()) {
    clearSource();
    match_->setEnabled(false);
  } else {
    // Match is enabled only if the file opened and passed every check in openSource.
    match_->setEnabled(openSource(chosen));
    if (!source_) import_->setEnabled(false);
  }
  // Disabled after every selection, even of the same file, until Match's Ok yields at least one
  // pair.
  import_->setEnabled(false);
  status_->clear();
  // A new file starts without pairs.
  pairing_ =
      source_ ? DbfPairing(source_->fields(), importTargets(*engine_.cursor())) : DbfPairing();
}

void TDBFImport::matchClick() {
  if (!source_) return;
  // The match window edits a copy of the rows; pairing_ changes only below, on Ok.
  TDBFMatch match(*source_, pairing_, QFileInfo(path_).fileName(), helpViewer_, this);
  if (match.exec() != QDialog::Accepted) return;
  // accept returns the number of pairs, so an Ok with every row empty leaves Import disabled.
  import_->setEnabled(pairing_.accept(match.rows()) > 0);
}

void TDBFImport::importClick() {
  runImport([this](const ImportStep& step) {
    return importDbf(*source_, pairing_, *engine_.cursor(), step);
  });
}

// --- TImportOlder

TImportOlder::TImportOlder(OlderVersion version, data::Apollo& engine, platform::Ui& ui,
                           platform::Help* help, QWidget* parent)
    : DbfImportWindow(engine, ui, help, kImportOlderHelpContext,
                      "Opens the help page about importing older address files.", parent),
      version_(version) {
  setObjectName("TImportOlder");
  setWindowTitle(version == OlderVersion::k1x ? "Import Quillpost 1.x DBF"
                                              : "Import Quillpost 2.x DBF");
  setWhatsThis("Adds the records of an address file of an older Quillpost version.");
  connect(select_, &QPushButton::clicked, this, &TImportOlder::selectClick);
  connect(import_, &QPushButton::clicked, this, &TImportOlder::importClick);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileRow_);
  layout->addWidget(status_);
  layout->addWidget(gauge_);
  layout->addLayout(buttonRow({mouseHelp_, select_, import_}, {cancel_, help_}));
}

void TImportOlder::selectClick() {
  const QString chosen = chooseFile(kDbfFilter);
  // Empty only when the dialog is cancelled with no file open; with one open, that file is
  // reopened and checked again.
  if (chosen.isEmpty()) return;
  bool ok = openSource(chosen);
  if (ok) {
    // Checked after the engine has opened the file, since the check reads the table's fields.
    const QString mismatch = olderVersionMismatch(*source_, version_, chosen);
    if (!mismatch.isEmpty()) {
      ui_.infoBox(mismatch);
      clearSource();
      ok = false;
    }
  }
  import_->setEnabled(ok);
}

void TImportOlder::importClick() {
  runImport([this](const ImportStep& step) {
    return importOlder(*source_, version_, *engine_.cursor(), step);
  });
}

}  // namespace utilities
