// The recently used address files: up to four full paths in [MRU], newest
// first.
#pragma once

#include <QStringList>

#include "data/settings.h"

namespace mainwindow {

inline constexpr int kMruSize = 4;

// Item1..Item4, the non-empty ones in order.
QStringList getMruList(const data::Settings& settings);
// path first, then up to three older entries that differ from it (exactly).
QStringList updatedMruList(const QStringList& old, const QString& path);
// Writes Item1 up to Item4 for the entries given.
bool putMruList(data::Settings& settings, const QStringList& list);

}  // namespace mainwindow
