// LabelDesigns: see label_designs.h.
#include "labels/label_designs.h"

#include <QFile>

#include "data/record_cursor.h"
#include "labels/label_template_lookup.h"
#include "layout/design.h"
#include "platform/ui.h"

namespace labels {

namespace {
// Shown when the layout file that a clone would copy is not found.
const QString kRemovedLayout =
    QStringLiteral("Label definition file has been removed from the sysdata directory");
}

// Keeps references to the cursor, the design and the ui, so all three must outlive this object.
LabelDesigns::LabelDesigns(data::RecordCursor& labels, layout::Design& design,
                           const QString& sysdata, platform::Ui& ui, LabelScreenHooks hooks)
    : labels_(labels), design_(design), files_(sysdata, 'L'), ui_(ui), hooks_(std::move(hooks)) {}

// A usable row needs an open table, a position not past its end, and a current record.
bool LabelDesigns::hasRow() const {
  return labels_.isOpen() && !labels_.eof() && labels_.hasRecord();
}

// With no row a fresh definition is returned.
LabelDefinition LabelDesigns::read() const {
  return hasRow() ? readLabelDefinition(labels_) : newLabelDefinition();
}

// An empty name means no free file name was found; the user is told, and true stops the caller.
bool LabelDesigns::noFreeName(const QString& name) {
  if (!name.isEmpty()) return false;
  ui_.infoBox(QStringLiteral("Every label definition file name in the sysdata directory is taken"));
  return true;
}

bool LabelDesigns::newDesign(QWidget* parent) {
  LabelDefinition def = newDefinitionOnItsTemplate(files_.folder(), ui_);
  // The template's description is cleared here; edit then gives the design the placeholder <New
  // Label>.
  def.description.clear();
  return edit(def, true, parent);
}

bool LabelDesigns::modify(QWidget* parent) {
  if (!hasRow()) return false;
  return edit(read(), false, parent);
}

// A new design, or one whose layout file is gone, gets a fresh file name. The designer hook then
// edits it, and only an accepted design is stored, appended when new. Without a hook nothing is
// edited.
bool LabelDesigns::edit(LabelDefinition def, bool isNew, QWidget* parent) {
  platform::BusyCursor busy(ui_);
  if (isNew) {
    def.description = QStringLiteral("<New Label>");
    def.binary = files_.nextName();
  } else if (files_.existingFile(def.binary).isEmpty()) {
    // The layout has vanished (or the row names no layout file): the design
    // starts empty under a file name of its own.
    def.binary = files_.nextName();
  }
  if (noFreeName(def.binary)) return false;
  if (!hooks_.design || !hooks_.design(def, files_.pathOf(def.binary), isNew, parent)) return false;
  return store(def, isNew);
}

bool LabelDesigns::store(const LabelDefinition& def, bool append) {
  return printing::storeDesignRow(
      labels_, append, [&] { return writeLabelDefinition(labels_, def); }, ui_,
      QStringLiteral("label definition"));
}

// The row is deleted first, and the layout file is removed only after that succeeds, so a refused
// delete keeps both.
bool LabelDesigns::remove() {
  if (!hasRow()) return false;
  const LabelDefinition def = read();
  if (!printing::deleteDesignRow(labels_, def.description, ui_, QStringLiteral("label definition")))
    return false;
  files_.remove(def.binary);
  return true;
}

// Copies the layout through design_, loading the source and saving it under a new name, then
// appends the row. If storing fails, the new file is removed so no file is left that no row names.
bool LabelDesigns::clone() {
  if (!hasRow()) return false;
  LabelDefinition def = read();
  if (!ui_.yesNoBox(printing::cloneQuestion(def.description), QStringLiteral("CLONE")))
    return false;
  design_.clear();
  const QString from = files_.existingFile(def.binary);
  if (from.isEmpty()) {
    ui_.infoBox(kRemovedLayout);
    return false;
  }
  // A layout that cannot be read would give an empty clone.
  QString error;
  if (!design_.load(from, &error, def.description)) {
    ui_.infoBox(error);
    return false;
  }
  def.binary = files_.nextName();
  if (noFreeName(def.binary)) return false;
  def.description = printing::cloneDescription(def.description, kLabelDescriptionWidth);
  // The file first: a row never names a layout that was not written.
  const QString to = files_.pathOf(def.binary);
  if (!design_.save(to, &error)) {
    ui_.infoBox(error);
    return false;
  }
  if (!store(def, true)) {
    QFile::remove(to);
    return false;
  }
  return true;
}

}  // namespace labels
