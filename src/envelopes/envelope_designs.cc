/*
 * Converts envelope definition rows to and from EnvelopeDefinition and carries out the New,
 * Modify, Delete and Clone commands on the envelope table. Each row holds a description, a size
 * code and the name of its layout file in sysdata, where files_ hands out and finds 'E' file
 * names. New and Modify choose a file name, call the design hook on its path, and only after it
 * returns true store the row. Delete removes the row before the file, while Clone copies the file
 * before appending its row.
 */
#include "envelopes/envelope_designs.h"

#include <QFile>

#include "data/record_cursor.h"
#include "envelopes/envelope_sizes.h"
#include "platform/ui.h"

namespace envelopes {

double EnvelopeDefinition::width() const {
  return envelopeWidth(code);
}

double EnvelopeDefinition::height() const {
  return envelopeHeight(code);
}

EnvelopeDefinition readEnvelopeDefinition(const data::RecordCursor& c) {
  EnvelopeDefinition def;
  def.description = c.text(QStringLiteral("DESCRIPT"));
  // The size code is stored as text; a blank or non-numeric value gives 0.
  def.code = c.text(QStringLiteral("NUMBER")).trimmed().toInt();
  def.binary = c.text(QStringLiteral("BINARY")).trimmed();
  return def;
}

xbase::Status writeEnvelopeDefinition(data::RecordCursor& c, const EnvelopeDefinition& def) {
  // Each later field is written only if the previous one succeeded, and the first failing status
  // is returned.
  xbase::Status s =
      c.setText(QStringLiteral("DESCRIPT"), def.description.left(kEnvelopeDescriptionWidth));
  if (s) s = c.setText(QStringLiteral("NUMBER"), QString::number(def.code));
  if (s) s = c.setText(QStringLiteral("BINARY"), def.binary);
  return s;
}

EnvelopeDesigns::EnvelopeDesigns(data::RecordCursor& envelopes, const QString& sysdata,
                                 platform::Ui& ui, EnvelopeDesignHooks hooks)
    : envelopes_(envelopes), files_(sysdata, 'E'), ui_(ui), hooks_(std::move(hooks)) {}

bool EnvelopeDesigns::hasRow() const {
  // A row exists only when the table is open, the cursor is not past the end and a record is
  // current.
  return envelopes_.isOpen() && !envelopes_.eof() && envelopes_.hasRecord();
}

EnvelopeDefinition EnvelopeDesigns::read() const {
  return hasRow() ? readEnvelopeDefinition(envelopes_) : EnvelopeDefinition();
}

bool EnvelopeDesigns::noFreeName(const QString& name) {
  // An empty name from nextName means no free name was found; the user is told and the caller
  // stops.
  if (!name.isEmpty()) return false;
  ui_.infoBox(
      QStringLiteral("Every envelope definition file name in the sysdata directory is taken"));
  return true;
}

bool EnvelopeDesigns::newDesign(const EnvelopeDefinition& working, QWidget* parent) {
  // The current definition's size is offered as the starting choice; without a chooseSize hook New
  // does nothing.
  int code = working.code;
  if (!hooks_.chooseSize || !hooks_.chooseSize(&code, parent)) return false;
  EnvelopeDefinition def;
  def.code = code;
  return edit(def, true, parent);
}

bool EnvelopeDesigns::modify(QWidget* parent) {
  if (!hasRow()) return false;
  return edit(read(), false, parent);
}

bool EnvelopeDesigns::edit(EnvelopeDefinition def, bool isNew, QWidget* parent) {
  // A new design gets the default description and a fresh file name.
  if (isNew) {
    def.description = kNewEnvelopeDescription;
    def.binary = files_.nextName();
  } else if (files_.existingFile(def.binary).isEmpty()) {
    // The layout has vanished, or the row names no layout file: the design
    // starts empty under a file name of its own.
    def.binary = files_.nextName();
  }
  if (noFreeName(def.binary)) return false;
  if (!hooks_.design || !hooks_.design(def, files_.pathOf(def.binary), isNew, parent)) return false;
  // The row is appended for a new design and rewritten otherwise, and only after the design hook
  // has reported a successful save.
  return store(def, isNew);
}

bool EnvelopeDesigns::store(const EnvelopeDefinition& def, bool append) {
  return printing::storeDesignRow(
      envelopes_, append, [&] { return writeEnvelopeDefinition(envelopes_, def); }, ui_,
      QStringLiteral("envelope definition"));
}

bool EnvelopeDesigns::remove() {
  if (!hasRow()) return false;
  const EnvelopeDefinition def = read();
  // If the row cannot be deleted, the layout file is kept.
  if (!printing::deleteDesignRow(envelopes_, def.description, ui_,
                                 QStringLiteral("envelope definition")))
    return false;
  files_.remove(def.binary);
  return true;
}

bool EnvelopeDesigns::clone() {
  if (!hasRow()) return false;
  EnvelopeDefinition def = read();
  if (!ui_.yesNoBox(printing::cloneQuestion(def.description), QStringLiteral("CLONE")))
    return false;
  // The source file is looked up before def.binary is replaced with the new name.
  const QString from = files_.existingFile(def.binary);
  def.binary = files_.nextName();
  if (noFreeName(def.binary)) return false;
  def.description = (QStringLiteral("Clone of ") + def.description).left(kEnvelopeDescriptionWidth);
  // The file first, byte for byte: a row never names a layout that was not
  // written. A definition whose layout has vanished is cloned without one.
  const QString to = files_.pathOf(def.binary);
  if (!from.isEmpty() && from != to && !QFile::copy(from, to)) {
    ui_.infoBox(QStringLiteral("Unable to copy the envelope definition file to \"%1\".").arg(to));
    return false;
  }
  if (!store(def, true)) {
    // If the row cannot be stored, the copied file is deleted so no unreferenced layout is left
    // behind.
    if (!from.isEmpty()) QFile::remove(to);
    return false;
  }
  return true;
}

}  // namespace envelopes
