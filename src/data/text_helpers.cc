/*
 * Space-only trimming, printer name extraction, and case mapping and storability checks through an
 * xbase::CodePage. mapEach does the work for both case functions: it first tries the whole text in
 * a single encode and falls back to one character at a time. firstUnstorable uses the same
 * whole-text encode first and only then walks the characters one by one.
 */
#include "data/text_helpers.h"

#include <QList>
#include <string>

#include "xbase/codepage.h"

namespace data {

QString trimLeft(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  return text.mid(i);
}

QString trimRight(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == QLatin1Char(' ')) --n;
  return text.left(n);
}

QString trimBoth(const QString& text) {
  return trimRight(trimLeft(text));
}

QString printerDeviceName(const QString& text) {
  // "Laser on LPT1:" gives "Laser"; "Laser" with no " ON " is returned as it is.
  const qsizetype at = text.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
  return at < 0 ? text : text.left(at);
}

namespace {

QString mapEach(const QString& text, const xbase::CodePage& codePage, bool upper) {
  const uint8_t* table = upper ? codePage.upperTable() : codePage.lowerTable();
  // A field's text always fits its code page: one encode, a table look-up per
  // byte and one decode, which matters when a whole file is converted.
  std::string bytes;
  if (codePage.encode(text.toStdString(), &bytes)) {
    for (char& b : bytes) b = static_cast<char>(table[static_cast<uint8_t>(b)]);
    return QString::fromStdString(codePage.decode(bytes));
  }
  QString out;
  out.reserve(text.size());
  std::string byte;
  for (QChar c : text) {
    // A surrogate half, a character the code page cannot encode, or one that encodes to more than
    // one byte takes Qt's own case mapping instead.
    if (c.isSurrogate() || !codePage.encode(QString(c).toStdString(), &byte) || byte.size() != 1) {
      out += upper ? c.toUpper() : c.toLower();
      continue;
    }
    byte[0] = static_cast<char>(table[static_cast<uint8_t>(byte[0])]);
    out += QString::fromStdString(codePage.decode(byte));
  }
  return out;
}

}  // namespace

QString upperInCodePage(const QString& text, const xbase::CodePage& codePage) {
  return mapEach(text, codePage, true);
}

QString lowerInCodePage(const QString& text, const xbase::CodePage& codePage) {
  return mapEach(text, codePage, false);
}

QString firstUnstorable(const QString& text, const xbase::CodePage& codePage) {
  std::string bytes;
  // When the whole text encodes, no character needs checking.
  if (codePage.encode(text.toStdString(), &bytes)) return QString();
  // Working on UCS-4 code points means a surrogate pair is tested, and returned, as one character.
  for (char32_t c : text.toUcs4()) {
    const QString one = QString::fromUcs4(&c, 1);
    if (!codePage.encode(one.toStdString(), &bytes)) return one;
  }
  return QString();
}

}  // namespace data
