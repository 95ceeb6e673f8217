#include "mainwindow/rebuild_indexes_dialog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "data/address_file.h"
#include "data/program_folder.h"

namespace mainwindow {

TQPReindex::TQPReindex(data::RecordCursor& cursor, data::Apollo& engine, platform::Ui& ui,
                       platform::Help& help, QWidget* parent)
    : RebuildDialog(
          ui, help, kReindexHelpContext,
          {"Rebuilding the indexes removes the records you have deleted from the file for good "
           "and builds every sort order anew. Use it when the file's index is missing or "
           "damaged, or to reclaim the space deleted records take.",
           "What the rebuild is doing now.", "How far the current step of the rebuild has come.",
           "Closes this window without changing the file.",
           "Opens the help page about rebuilding indexes."},
          parent),
      cursor_(cursor),
      engine_(engine) {
  setObjectName("TQPReindex");
  setWindowTitle("Rebuild indexes for " + QFileInfo(cursor.path()).fileName());
  setWhatsThis(
      "Packs the address file, removing the records you deleted, and builds its indexes anew.");
}

void TQPReindex::reindexClick() {
  if (running_) return;
  bool ok;
  {
    platform::BusyCursor busy(ui_);
    setRunning(true);
    ok = rebuild();
    setRunning(false);
  }
  if (packFailed_) {
    ui_.infoBox("Unable to clean out old deleted records from " +
                QFileInfo(cursor_.path()).fileName() + "\r\n" + packError_);
    ok = false;
  }
  if (ok)
    accept();
  else
    QDialog::reject();
}

bool TQPReindex::rebuild() {
  activity_->setText("Cleaning out old deleted records");
  gaugeBar_->setValue(0);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  // The index goes before the pack so that the pack does not keep 26 tags
  // up to date only for them to be thrown away.
  const QFileInfo table(cursor_.path());
  engine_.closeIndexes();
  const QString cdx = data::findFileNoCase(table.absolutePath(), table.completeBaseName() + ".CDX");
  if (QFileInfo::exists(cdx)) QFile::remove(cdx);

  gauge_.startPacking();
  engine_.setGaugeHook([this](int percent) { return progress(percent); });
  // A failed pack leaves the file as it was (the engine writes a new file and
  // renames it over the old one); the tags are built all the same, since the
  // index is already gone, and the user is told once the window is done.
  packFailed_ = !engine_.pack();
  packError_ = packFailed_ ? QString::fromStdString(engine_.lastError().message()) : QString();
  engine_.setGaugeHook(nullptr);

  activity_->setText("Rebuilding indexes");
  gauge_.startBuilding();
  gaugeBar_->setValue(0);
  engine_.setGaugeHook([this](int percent) { return progress(percent); });
  data::AddressFiles files(ui_);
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
