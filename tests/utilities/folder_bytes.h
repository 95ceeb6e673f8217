// Every file of a folder with its bytes, to show that a refused or declined
// run left each one as it was and added none.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>

namespace utilities {

inline QMap<QString, QByteArray> folderBytes(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
    QFile f(folder + "/" + name);
    files[name] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
  }
  return files;
}

}  // namespace utilities
