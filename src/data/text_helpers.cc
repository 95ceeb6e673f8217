#include "data/text_helpers.h"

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
  const qsizetype at = text.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
  return at < 0 ? text : text.left(at);
}

}  // namespace data
