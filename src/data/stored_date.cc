/*
 * Converts between stored dates (yyyyMMdd text) and QDate values, and between stored dates and the
 * system locale's short date format. storedDateToDate is the only check for a valid stored date;
 * each of the other functions builds on it.
 */
#include "data/stored_date.h"

#include <QLocale>

#include "data/clock.h"

namespace data {

QDate storedDateToDate(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  QDate date;
  bool digits = t.size() == 8;
  for (QChar c : t) digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
  // A month or day out of range makes QDate invalid, so *ok comes out false.
  if (digits) date = QDate(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
  if (ok) *ok = date.isValid();
  return date;
}

bool storedDateValid(const QString& text) {
  bool ok = false;
  storedDateToDate(text, &ok);
  return ok;
}

QString storedDateToDisplay(const QString& text) {
  bool ok = false;
  const QDate date = storedDateToDate(text, &ok);
  if (!ok) return QString();
  return QLocale::system().toString(date, Clock::shortDateFormat());
}

QString dateToStored(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QString();
  // Text already in stored form passes through unchanged, before any locale parsing is tried.
  if (storedDateValid(t)) return t;
  // A failed parse gives an invalid date, which dateToStoredText turns into blank.
  return dateToStoredText(QLocale::system().toDate(t, Clock::shortDateFormat()));
}

QString dateToStoredText(const QDate& date) {
  return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

}  // namespace data
