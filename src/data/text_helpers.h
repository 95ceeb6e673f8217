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

// Upper or lower case as the engine's UPPER( and LOWER( make it of a field:
// one character at a time through codePage's own mapping, so that "é" and
// "É" pair up, "ß" stays "ß" rather than becoming "SS" and "µ" stays "µ"
// rather than becoming a letter the file cannot hold. Characters outside the
// code page cannot be in a field either; they take Qt's case.
QString upperInCodePage(const QString& text, const xbase::CodePage& codePage);
QString lowerInCodePage(const QString& text, const xbase::CodePage& codePage);

// The first character of text that codePage cannot hold; empty when it can
// hold them all.
QString firstUnstorable(const QString& text, const xbase::CodePage& codePage);

}  // namespace data
