// The shared pieces of the design lists: see design_list.h.
#include "printing/design_list.h"

#include <QFile>
#include <QFileInfo>

#include "data/layout_names.h"
#include "data/record_cursor.h"
#include "platform/ui.h"

namespace printing {

QString deleteQuestion(const QString& description) {
  return QStringLiteral("Delete \"") + description + QStringLiteral("\"?");
}

QString cloneQuestion(const QString& description) {
  return QStringLiteral("Clone \"") + description + QStringLiteral("\"?");
}

// The cut comes after the prefix is added, so the prefix stays and the end of the name is lost:
// width 20 and "Winter sale" give "Clone of :Winter sal".
QString cloneDescription(const QString& description, int width) {
  return (QStringLiteral("Clone of :") + description).left(width);
}

bool storeDesignRow(data::RecordCursor& rows, bool append,
                    const std::function<xbase::Status()>& write, platform::Ui& ui,
                    const QString& what) {
  // Each step runs only if the one before it succeeded, and the first failing status is the one
  // shown.
  xbase::Status s = append ? rows.append() : rows.edit();
  if (s) s = write();
  if (s) s = rows.post();
  if (s) return true;
  // Cancelling drops the half-written append or edit, so the cursor is not left in edit mode.
  rows.cancel();
  ui.infoBox(QStringLiteral("Unable to save the ") + what + QStringLiteral(":\r\n") +
             QString::fromStdString(s.toString()));
  return false;
}

bool deleteDesignRow(data::RecordCursor& rows, const QString& description, platform::Ui& ui,
                     const QString& what) {
  // Answering No returns false without touching the row.
  if (!ui.yesNoBox(deleteQuestion(description), QStringLiteral("DELETE"))) return false;
  const xbase::Status s = rows.deleteRecord();
  if (!s) {
    ui.infoBox(QStringLiteral("Unable to delete the ") + what + QStringLiteral(":\r\n") +
               QString::fromStdString(s.toString()));
    return false;
  }
  // The view hides the marked row; stand on a row it still shows.
  rows.first();
  return true;
}

// The stored folder always ends in a slash, whichever way it was given.
DesignFiles::DesignFiles(const QString& sysdata, QChar kind)
    : sysdata_(sysdata.endsWith('/') ? sysdata : sysdata + '/'), kind_(kind) {}

QString DesignFiles::existingFile(const QString& name) const {
  const QString path = pathOf(name);
  return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QString DesignFiles::pathOf(const QString& name) const {
  return data::layoutFilePath(sysdata_, name);
}

QString DesignFiles::nextName() const {
  return data::nextLayoutFileName(sysdata_, kind_);
}

bool DesignFiles::remove(const QString& name) const {
  const QString path = existingFile(name);
  // A name with no existing file counts as removed; false comes only from a failed QFile::remove.
  return path.isEmpty() || QFile::remove(path);
}

}  // namespace printing
