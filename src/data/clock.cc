/*
 * Serves the current time and the short date format, each replaceable by a pinned value that an
 * invalid time or an empty format clears again. withFourDigitYear widens every unquoted year field
 * while copying quoted text as it stands.
 */
#include "data/clock.h"

#include <QLocale>

namespace data {

namespace {

QDateTime& pinnedNow() {
  static QDateTime value;
  return value;
}

QString& pinnedFormat() {
  static QString value;
  return value;
}

}  // namespace

QDateTime Clock::now() {
  const QDateTime& pinned = pinnedNow();
  return pinned.isValid() ? pinned : QDateTime::currentDateTime();
}

QString Clock::shortDateFormat() {
  if (!pinnedFormat().isEmpty()) return pinnedFormat();
  // Computed on the first call made while no format is pinned, then kept for the whole run.
  static const QString systemFormat =
      withFourDigitYear(QLocale::system().dateFormat(QLocale::ShortFormat));
  return systemFormat;
}

void Clock::setNowForTests(const QDateTime& now) {
  pinnedNow() = now;
}

void Clock::setShortDateFormatForTests(const QString& format) {
  pinnedFormat() = format;
}

QString withFourDigitYear(const QString& format) {
  QString out;
  bool quoted = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = format[i];
    if (c == QLatin1Char('\'')) {
      quoted = !quoted;
      out += c;
      ++i;
      continue;
    }
    // A run of y of any length becomes one "yyyy", so "d/M/yy" gives "d/M/yyyy", and scanning
    // resumes after the run.
    if (!quoted && c == QLatin1Char('y')) {
      qsizetype j = i;
      while (j < format.size() && format[j] == QLatin1Char('y')) ++j;
      out += QLatin1String("yyyy");
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace data
