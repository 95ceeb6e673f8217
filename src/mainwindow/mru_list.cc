/*
 * Reads, updates and writes the recently used file list, stored in [MRU] as Item1 to Item4.
 */
#include "mainwindow/mru_list.h"

namespace mainwindow {

QStringList getMruList(const data::Settings& settings) {
  QStringList out;
  for (int i = 1; i <= kMruSize; ++i) {
    QString item = settings.readString("MRU", QString("Item%1").arg(i));
    if (!item.isEmpty()) out << item;
  }
  return out;
}

// For example, old {A,B,C,D} with path C gives {C,A,B,D}; with a new path E it gives {E,A,B,C},
// and D drops off.
QStringList updatedMruList(const QStringList& old, const QString& path) {
  QStringList out{path};
  for (const QString& item : old) {
    if (out.size() == kMruSize) break;
    if (item != path) out << item;
  }
  return out;
}

// Key numbers follow list positions, so the first entry is always Item1; entries beyond four are
// ignored.
bool putMruList(data::Settings& settings, const QStringList& list) {
  QList<data::Settings::KeyValue> values;
  for (int i = 0; i < list.size() && i < kMruSize; ++i)
    values.append({QString("Item%1").arg(i + 1), list[i]});
  return settings.writeValues("MRU", values);
}

}  // namespace mainwindow
