/*
 * Rebuilds the indexes of the system tables from a RebuildDialog. reindexClick goes through
 * systemRebuildSteps in order. For each step it shows the step's text, drives the gauge through a
 * hook on the dialog's own Apollo engine and calls rebuildTable. rebuildTable opens the table on
 * the dialog's private cursor, closes its indexes, deletes the CDX file, packs the table and
 * writes the tag anew. The cursor is closed after every step, whatever the outcome, so each table
 * opens on a closed cursor.
 */
#include "mainwindow/system_reindex_dialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include "data/program_folder.h"

namespace mainwindow {

const QList<SystemRebuildStep>& systemRebuildSteps() {
  using data::SystemTable;
  static const QList<SystemRebuildStep> steps = {
      {"Rebuilding Letters File indexes", SystemTable::kLetter, "UPPER(DESCRIPT)"},
      {"Rebuilding Label File indexes", SystemTable::kLabel, "UPPER(DESCRIPT)"},
      {"Rebuilding State/Province File indexes", SystemTable::kCsz, "UPPER(STATE)"},
      {"Rebuilding Label Setup File indexes", SystemTable::kTemplate, "UPPER(descript)"},
      {"Rebuilding Envelope File indexes", SystemTable::kEnvelope, "UPPER(descript)"},
      {"Rebuilding Report File indexes", SystemTable::kReport, "UPPER(descript)"},
  };
  return steps;
}

TSystemReindex::TSystemReindex(const QString& sysdata, platform::Ui& ui, platform::Help& help,
                               QWidget* parent)
    : RebuildDialog(
          ui, help, kSystemReindexHelpContext,
          {"Rebuilds the indexes of the program's own files: your letter, label, envelope and "
           "report lists, the label stock list and the state and province list. Use it when one "
           "of these lists shows its entries out of order or not at all.",
           "The file being rebuilt now.", "How far the rebuild of the current file has come.",
           "Closes this window without changing anything.",
           "Opens the help page about rebuilding the system indexes."},
          parent),
      sysdata_(sysdata) {
  // The trailing separator is added once here, so every lookup in the folder gets the same form.
  if (!sysdata_.endsWith('/')) sysdata_ += '/';
  setObjectName("TSystemReindex");
  setWindowTitle("Rebuild System Indexes");
  setWhatsThis(
      "Packs the program's own tables (letters, labels, label stock, states, envelopes and "
      "reports) and builds their indexes anew.");
}

void TSystemReindex::reindexClick() {
  // running_, kept by RebuildDialog, makes a second click during a run do nothing.
  if (running_) return;
  rebuilt_.clear();
  {
    platform::BusyCursor busy(ui_);
    setRunning(true);
    // The engine's percent is clamped to the bar's 0 to 100 range. Excluding user input lets the
    // bar repaint while clicks and keys wait until the run ends.
    engine_.setGaugeHook([this](int percent) {
      gaugeBar_->setValue(std::clamp(percent, 0, 100));
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      return true;
    });
    for (const SystemRebuildStep& step : systemRebuildSteps()) {
      activity_->setText(step.activity);
      gaugeBar_->setValue(0);
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      if (rebuildTable(step))
        rebuilt_.append(QFileInfo(data::systemTableFileName(step.table)).completeBaseName());
      // Closed after a success or a failure alike, so a table left open midway is not carried into
      // the next step.
      cursor_.close();
    }
    // The hook captures this, so it is removed before the run ends and the dialog can be
    // destroyed.
    engine_.setGaugeHook(nullptr);
    gaugeBar_->setValue(0);
    setRunning(false);
  }
  // The dialog is accepted even when some or all tables were passed over. rebuilt() tells which
  // ones were done.
  accept();
}

bool TSystemReindex::rebuildTable(const SystemRebuildStep& step) {
  const QString fileName = data::systemTableFileName(step.table);
  const QString path = data::findFileNoCase(sysdata_, fileName);
  // Missing, in use or unreadable: nothing to rebuild, and nothing to say.
  if (!QFileInfo(path).isFile() || !cursor_.openPath(path, true).isOk()) return false;

  // The tag may be missing: a lost tag is exactly what this rebuild mends, so
  // failing to select it is no reason to pass the table over.
  const QString tag = data::systemTableTag(step.table);
  engine_.setOrder(tag);

  // The indexes are closed before their file is deleted.
  if (!engine_.closeIndexes()) return false;
  const QString cdx =
      data::findFileNoCase(sysdata_, QFileInfo(fileName).completeBaseName() + ".CDX");
  // A missing CDX file is fine. One that exists but cannot be removed stops this table.
  if (QFileInfo::exists(cdx) && !QFile::remove(cdx)) return false;
  if (!engine_.pack()) return false;
  // Only a non-zero result from indexTag counts as rebuilt.
  return engine_.indexTag(QString(), tag, step.tagExpression) != 0;
}

}  // namespace mainwindow
