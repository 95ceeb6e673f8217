/*
 * Runs the rebuild of the open address file as a modal dialog. The constructor lays out the
 * controls and keeps the gauge hidden. reindexClick marks the dialog running and calls rebuild,
 * which drops the index file, packs the table and then builds the tags. The engine reports each
 * phase's progress through a hook to progress, which moves the bar and repaints. While running_ is
 * set, Cancel, F1, closing and a second click all do nothing, so the run always finishes before
 * the dialog ends, accepted or rejected by the tag build's result.
 */
#include "mainwindow/tqp_reindex.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "data/address_file.h"
#include "data/program_folder.h"

namespace mainwindow {

// cursor, engine, ui and help are held as references, so each must outlive the dialog.
TQPReindex::TQPReindex(data::RecordCursor& cursor, data::Apollo& engine, platform::Ui& ui,
                       platform::Help& help, QWidget* parent)
    : QDialog(parent), cursor_(cursor), engine_(engine), ui_(ui), help_(help) {
  setObjectName("TQPReindex");
  setWindowTitle("Rebuild indexes for " + QFileInfo(cursor.path()).fileName());
  setWhatsThis(
      "Packs the address file, removing the records you deleted, and builds its indexes anew.");

  auto* intro = new QLabel(
      "Rebuilding the indexes removes the records you have deleted from the file for good and "
      "builds every sort order anew. Use it when the file's index is missing or damaged, or to "
      "reclaim the space deleted records take.",
      this);
  intro->setObjectName("IntroLabel");
  intro->setWordWrap(true);

  activity_ = new QLabel(this);
  activity_->setObjectName("ActivityLabel");
  activity_->setWhatsThis("What the rebuild is doing now.");

  gaugeBar_ = new QProgressBar(this);
  gaugeBar_->setObjectName("Gauge");
  gaugeBar_->setRange(0, 100);
  gaugeBar_->setValue(0);
  gaugeBar_->setWhatsThis("How far the current step of the rebuild has come.");
  // It stays hidden until setRunning(true) shows it for the rebuild.
  gaugeBar_->hide();

  reindexButton_ = new QPushButton("&Reindex", this);
  reindexButton_->setObjectName("ReindexButton");
  reindexButton_->setDefault(true);
  reindexButton_->setWhatsThis(
      "Starts the rebuild. It cannot be stopped once started; the window closes when done.");
  cancelButton_ = new QPushButton("Cancel", this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setWhatsThis("Closes this window without changing the file.");
  helpButton_ = new QPushButton("&Help", this);
  helpButton_->setObjectName("HelpButton");
  helpButton_->setWhatsThis("Opens the help page about rebuilding indexes.");
  mouseHelpButton_ = new QToolButton(this);
  mouseHelpButton_->setObjectName("MouseHelpButton");
  mouseHelpButton_->setText("?");
  mouseHelpButton_->setWhatsThis("Click here, then on any control, to read what it does.");

  connect(reindexButton_, &QPushButton::clicked, this, &TQPReindex::reindexClick);
  connect(cancelButton_, &QPushButton::clicked, this, &TQPReindex::reject);
  connect(helpButton_, &QPushButton::clicked, this,
          [this] { help_.showContext(kReindexHelpContext); });
  connect(mouseHelpButton_, &QToolButton::clicked, this, [] { QWhatsThis::enterWhatsThisMode(); });
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  // The Help buttons are hidden during a run, and this check keeps F1 from opening help
  // mid-rebuild as well.
  connect(f1, &QShortcut::activated, this, [this] {
    if (!running_) help_.showContext(kReindexHelpContext);
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(mouseHelpButton_);
  buttons->addStretch();
  buttons->addWidget(reindexButton_);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(helpButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(activity_);
  layout->addWidget(gaugeBar_);
  layout->addLayout(buttons);
  setMinimumWidth(420);
}

void TQPReindex::reject() {
  // Nothing may close the window while the file is half rebuilt.
  if (running_) return;
  QDialog::reject();
}

void TQPReindex::reindexClick() {
  // A second click while a rebuild is under way is ignored.
  if (running_) return;
  bool ok;
  {
    // The busy cursor is scoped to the rebuild alone, so it is gone before the dialog closes.
    platform::BusyCursor busy(ui_);
    setRunning(true);
    ok = rebuild();
    setRunning(false);
  }
  // A failure goes to QDialog::reject directly, past this class's reject override.
  if (ok)
    accept();
  else
    QDialog::reject();
}

// While running, only the activity text, the bar and the disabled Reindex button stay in view.
void TQPReindex::setRunning(bool running) {
  running_ = running;
  gaugeBar_->setVisible(running);
  reindexButton_->setEnabled(!running);
  cancelButton_->setVisible(!running);
  helpButton_->setVisible(!running);
  mouseHelpButton_->setVisible(!running);
}

bool TQPReindex::rebuild() {
  activity_->setText("Cleaning out old deleted records");
  gaugeBar_->setValue(0);
  // Paints the new activity text before the long pack blocks the event loop.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  // The index goes before the pack so that the pack does not keep 26 tags
  // up to date only for them to be thrown away.
  const QFileInfo table(cursor_.path());
  engine_.closeIndexes();
  // The index is looked up by name without regard to case: for /data/ADDR.DBF it is ADDR.CDX in
  // /data.
  const QString cdx = data::findFileNoCase(table.absolutePath(), table.completeBaseName() + ".CDX");
  if (QFileInfo::exists(cdx)) QFile::remove(cdx);

  // The gauge is switched to the packing phase before the hook is set, so every percent the engine
  // reports is counted against that phase.
  gauge_.startPacking();
  engine_.setGaugeHook([this](int percent) { return progress(percent); });
  // A failed pack leaves the file as it was (the engine writes a new file and
  // renames it over the old one); the tags are built all the same, since the
  // index is already gone.
  engine_.pack();
  // The hook captures this, so it is cleared after each phase and the engine cannot call back into
  // the dialog once the phase is over.
  engine_.setGaugeHook(nullptr);

  activity_->setText("Rebuilding indexes");
  gauge_.startBuilding();
  gaugeBar_->setValue(0);
  engine_.setGaugeHook([this](int percent) { return progress(percent); });
  data::AddressFiles files(ui_);
  // Only the tag build decides the result; the pack's outcome does not.
  const bool ok = files.buildAddressTags(cursor_, engine_);
  engine_.setGaugeHook(nullptr);
  return ok;
}

bool TQPReindex::progress(int percent) {
  gaugeBar_->setValue(gauge_.report(percent));
  // Repaint while the engine works; user input waits, as no button may act
  // before the rebuild ends.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return true;
}

}  // namespace mainwindow
