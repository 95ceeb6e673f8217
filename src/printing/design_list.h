// What every list of stored designs (labels, envelopes, reports) shares:
// the Delete and Clone questions, the clone's name, and DesignFiles, the
// layout files of one kind in sysdata (the file of a row, the next free
// name, copying and removing them).
#pragma once

#include <QChar>
#include <QString>

namespace printing {

// "Delete "name"?" and "Clone "name"?", asked with the captions "DELETE"
// and "CLONE".
QString deleteQuestion(const QString& description);
QString cloneQuestion(const QString& description);
// "Clone of :" and the old name, cut to the width of the name column.
QString cloneDescription(const QString& description, int width);

class DesignFiles {
 public:
  // sysdata: the folder of the layout files (with or without the final
  // slash); kind: 'L', 'E' or 'R'.
  DesignFiles(const QString& sysdata, QChar kind);

  const QString& folder() const { return sysdata_; }
  // The existing layout file a row's name refers to; empty when the name is
  // not a layout file name or no such file exists.
  QString existingFile(const QString& name) const;
  // The path a layout file name stands for (empty for a bad name).
  QString pathOf(const QString& name) const;
  // The first free name; empty when all are taken.
  QString nextName() const;
  // Removes the layout file of a name when it exists; false when it stays.
  bool remove(const QString& name) const;

 private:
  QString sysdata_;
  QChar kind_;
};

}  // namespace printing
