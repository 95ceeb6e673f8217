// "Rebuild Indexes": packs the open address file, dropping the records marked
// deleted, and builds its 26 tags anew. Runs once and closes itself; while it
// works its buttons are hidden or disabled, so it cannot be stopped midway.
#pragma once

#include <QDialog>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "mainwindow/rebuild_gauge.h"
#include "platform/help.h"
#include "platform/ui.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace mainwindow {

inline constexpr int kReindexHelpContext = 1101;

class TQPReindex : public QDialog {
  Q_OBJECT

 public:
  // cursor and engine: the main window's open address file, lent for the run.
  TQPReindex(data::RecordCursor& cursor, data::Apollo& engine, platform::Ui& ui,
             platform::Help& help, QWidget* parent = nullptr);

  // The "Reindex" button: the whole rebuild. The dialog ends accepted when
  // the tags were built, rejected when they were not.
  void reindexClick();

  const RebuildGauge& gauge() const { return gauge_; }

 public slots:
  void reject() override;

 private:
  bool rebuild();
  bool progress(int percent);
  void setRunning(bool running);

  data::RecordCursor& cursor_;
  data::Apollo& engine_;
  platform::Ui& ui_;
  platform::Help& help_;
  RebuildGauge gauge_;
  bool running_ = false;

  QLabel* activity_ = nullptr;
  QProgressBar* gaugeBar_ = nullptr;
  QPushButton* reindexButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace mainwindow
