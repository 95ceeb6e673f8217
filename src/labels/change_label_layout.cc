#include "labels/change_label_layout.h"

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "labels/choose_label_layout_dialog.h"
#include "labels/label_edit_dialog.h"
#include "labels/select_label_dialog.h"

namespace labels {

LayoutChange changeLabelLayout(LabelDefinition& def, const StockWindows& windows, QWidget* parent) {
  TChooseLabelLayout choose(windows.help, parent);
  if (choose.exec() != QDialog::Accepted) return LayoutChange::kNone;
  if (choose.choice() == TChooseLabelLayout::Choice::kTemplate) {
    // The catalogue is opened in a cursor of the window's own and closed
    // with it.
    data::RecordCursor templates;
    data::Apollo engine(&templates);
    if (!data::SystemTables(windows.sysdata, *windows.ui).openTemplateTable(templates, engine))
      return LayoutChange::kNone;
    engine.setOrder(data::systemTableTag(data::SystemTable::kTemplate));
    TSelectLabel select(templates, engine, def, windows.help, parent);
    if (select.exec() != QDialog::Accepted || !select.chosen()) return LayoutChange::kNone;
    LabelDefinition taken = def;
    takeTemplate(taken, *select.chosen());
    // The catalogue is data the user may have edited; a stock that could
    // not print is not taken.
    const QString problem = stockProblem(taken);
    if (!problem.isEmpty()) {
      windows.ui->infoBox(problem);
      return LayoutChange::kNone;
    }
    def = taken;
    return LayoutChange::kTemplate;
  }
  TLabelEdit edit(def, *windows.ui, windows.help, parent);
  if (edit.exec() != QDialog::Accepted) return LayoutChange::kNone;
  def = edit.result();
  makeUserDefined(def);
  return LayoutChange::kUserDefined;
}

}  // namespace labels
