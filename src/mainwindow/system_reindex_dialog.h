// TSystemReindex, "Rebuild System Indexes": packs each of the program's six tables in sysdata
// and builds its one tag anew. A table that is missing or in use is passed
// over without a word; a table that fails midway is closed and the rest go on.
#pragma once

#include <QList>
#include <QString>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "mainwindow/rebuild_dialog.h"
#include "platform/help.h"
#include "platform/ui.h"

namespace mainwindow {

inline constexpr int kSystemReindexHelpContext = 1102;

// One table of the system rebuild, in the order it is done.
struct SystemRebuildStep {
  QString activity;  // shown while the table is rebuilt
  data::SystemTable table;
  QString tagExpression;  // the tag's key as the rebuild writes it
};
const QList<SystemRebuildStep>& systemRebuildSteps();

class TSystemReindex : public RebuildDialog {
  Q_OBJECT

 public:
  // sysdata: the folder of the system tables.
  TSystemReindex(const QString& sysdata, platform::Ui& ui, platform::Help& help,
                 QWidget* parent = nullptr);

  // The "Reindex" button: every table, then the dialog closes (accepted).
  void reindexClick() override;
  // Base names of the tables rebuilt by the last run ("LETTER", ...).
  const QStringList& rebuilt() const { return rebuilt_; }

 private:
  bool rebuildTable(const SystemRebuildStep& step);

  QString sysdata_;
  data::RecordCursor cursor_;
  data::Apollo engine_{&cursor_};
  QStringList rebuilt_;
};

}  // namespace mainwindow
