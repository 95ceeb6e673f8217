#include "mainwindow/tags.h"

#include <QCheckBox>

#include "data/clock.h"
#include "data/placement.h"
#include "data/record_tags.h"
#include "data/tag_id.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "recordviews/tag_all_records.h"

namespace mainwindow {

namespace {

void applyFilter(TAddressMain& window) {
  window.filter().applyFilter(window.apollo1(), *window.services().ui, window.globalTagId());
}

}  // namespace

void toggleTag(TAddressMain& window) {
  data::RecordCursor& c = window.tableQPW();
  if (!c.isOpen() || !c.hasRecord()) return;
  // Outside an edit the toggle's own edit and save are not a user's edit for
  // the window to follow; inside one the change belongs to that edit.
  const bool wasEditing = c.state() != xbase::EditState::kBrowse;
  const bool tagging = c.text("TAG") != window.globalTagId();
  if (!wasEditing) window.setTrackTableEvents(false);
  const xbase::Status s = data::toggleTag(c, window.globalTagId());
  if (!wasEditing) window.setTrackTableEvents(true);
  if (!s) {
    // The record is as it was, and so is the box.
    window.recordView()->tagged()->setChecked(c.logical("Tagged"));
    window.services().ui->infoBox(
        QStringLiteral("The record could not be %1: ").arg(tagging ? "tagged" : "untagged") +
        QString::fromStdString(s.message()));
    return;
  }
  // Inside an edit the record view is not reloaded until Save; the box shows
  // the edit buffer's tag meanwhile.
  window.recordView()->tagged()->setChecked(c.logical("Tagged"));
  if (window.apollo1().queryRecCount() == 0) {
    applyFilter(window);
    c.first();
  }
  window.setButtons();
}

QString nextTagId(const QString& current) {
  QDateTime when = data::Clock::now();
  QString id = data::newTagId(when);
  while (id == current) {
    when = when.addSecs(1);
    id = data::newTagId(when);
  }
  return id;
}

void saveTagPref(TAddressMain& window) {
  data::Settings s = window.settings();
  window.runTagId().save(s, window.globalTagId());
}

void clearTags(TAddressMain& window) {
  window.setGlobalTagId(nextTagId(window.globalTagId()));
  saveTagPref(window);
  data::RecordCursor& c = window.tableQPW();
  if (c.isOpen()) {
    applyFilter(window);
    c.notifyDataChanged();
  }
  window.setButtons();
}

void tagAllFilterMatches(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  if (!window.tableQPW().isOpen() || window.filter().expression.isEmpty()) return;
  if (!s.ui->yesNoBox("Tag all records matching filter?", "TAG ALL")) return;
  HandOverSteps steps;
  steps.trackingOff = true;
  steps.suspendUpdates = true;
  steps.firstRecordAfter = true;
  steps.setButtonsAfter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    recordviews::TTagAllRecords dialog(window.tableQPW(), window.globalTagId(), *s.ui, s.help,
                                       &window);
    data::centerForm(&dialog, &window);
    dialog.exec();
  }
  handOver.after();
}

}  // namespace mainwindow
