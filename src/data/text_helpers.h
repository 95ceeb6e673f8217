// Small text helpers. "Blank" means the space character only.
#pragma once

#include <QString>

namespace xbase {
class CodePage;
}

namespace data {

QString trimLeft(const QString& text);
QString trimRight(const QString& text);
QString trimBoth(const QString& text);

// The printer name in a "name on port" text: everything before the first
// " ON " (any case), or the whole text when there is none.
QString printerDeviceName(const QString& text);

// The first character of text that codePage cannot hold; empty when it can
// hold them all.
QString firstUnstorable(const QString& text, const xbase::CodePage& codePage);

}  // namespace data
