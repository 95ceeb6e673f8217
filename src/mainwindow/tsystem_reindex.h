// "Rebuild System Indexes": packs each of the program's six tables in sysdata
// and builds its one tag anew. A table that is missing or in use is passed
// over without a word; a table that fails midway is closed and the rest go on.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "platform/help.h"
#include "platform/ui.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace mainwindow {

inline constexpr int kSystemReindexHelpContext = 1102;

// One table of the system rebuild, in the order it is done.
struct SystemRebuildStep {
  QString activity;  // shown while the table is rebuilt
  data::SystemTable table;
  QString tagExpression;  // the tag's key as the rebuild writes it
};
const QList<SystemRebuildStep>& systemRebuildSteps();

class TSystemReindex : public QDialog {
  Q_OBJECT

 public:
  // sysdata: the folder of the system tables.
  TSystemReindex(const QString& sysdata, platform::Ui& ui, platform::Help& help,
                 QWidget* parent = nullptr);

  // The "Reindex" button: every table, then the dialog closes (accepted).
  void reindexClick();
  // Base names of the tables rebuilt by the last run ("LETTER", ...).
  const QStringList& rebuilt() const { return rebuilt_; }

 public slots:
  void reject() override;

 private:
  bool rebuildTable(const SystemRebuildStep& step);
  void setRunning(bool running);

  QString sysdata_;
  platform::Ui& ui_;
  platform::Help& help_;
  data::RecordCursor cursor_;
  data::Apollo engine_{&cursor_};
  bool running_ = false;
  QStringList rebuilt_;

  QLabel* activity_ = nullptr;
  QProgressBar* gaugeBar_ = nullptr;
  QPushButton* reindexButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace mainwindow
