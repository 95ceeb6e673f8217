// Small text helpers. "Blank" means the space character only.
#pragma once

#include <QString>

namespace data {

QString trimLeft(const QString& text);
QString trimRight(const QString& text);
QString trimBoth(const QString& text);

// The printer name in a "name on port" text: everything before the first
// " ON " (any case), or the whole text when there is none.
QString printerDeviceName(const QString& text);

}  // namespace data
