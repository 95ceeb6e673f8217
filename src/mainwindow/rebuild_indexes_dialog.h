// TQPReindex, "Rebuild Indexes": packs the open address file, dropping the records marked
// deleted, and builds its 26 tags anew. Runs once and closes itself; while it
// works its buttons are hidden or disabled, so it cannot be stopped midway.
#pragma once

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "mainwindow/rebuild_dialog.h"
#include "mainwindow/rebuild_gauge.h"
#include "platform/help.h"
#include "platform/ui.h"

namespace mainwindow {

inline constexpr int kReindexHelpContext = 1101;

class TQPReindex : public RebuildDialog {
  Q_OBJECT

 public:
  // cursor and engine: the main window's open address file, lent for the run.
  TQPReindex(data::RecordCursor& cursor, data::Apollo& engine, platform::Ui& ui,
             platform::Help& help, QWidget* parent = nullptr);

  // The "Reindex" button: the whole rebuild. The dialog ends accepted when
  // the file was packed and the tags were built, rejected when either failed
  // (a failed pack is reported; the tags are built all the same).
  void reindexClick() override;

  const RebuildGauge& gauge() const { return gauge_; }

 private:
  bool rebuild();
  bool progress(int percent);

  data::RecordCursor& cursor_;
  data::Apollo& engine_;
  RebuildGauge gauge_;
  bool packFailed_ = false;
  QString packError_;  // the engine's reason when the pack failed
};

}  // namespace mainwindow
