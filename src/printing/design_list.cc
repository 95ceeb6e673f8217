// The shared pieces of the design lists: see design_list.h.
#include "printing/design_list.h"

#include <QFile>
#include <QFileInfo>

#include "data/layout_names.h"

namespace printing {

QString deleteQuestion(const QString& description) {
  return QStringLiteral("Delete \"") + description + QStringLiteral("\"?");
}

QString cloneQuestion(const QString& description) {
  return QStringLiteral("Clone \"") + description + QStringLiteral("\"?");
}

QString cloneDescription(const QString& description, int width) {
  return (QStringLiteral("Clone of :") + description).left(width);
}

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
  return path.isEmpty() || QFile::remove(path);
}

}  // namespace printing
