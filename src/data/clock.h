// The current time and the short date format come from here and nowhere
// else, so that tests can pin both.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace data {

class Clock {
 public:
  static QDateTime now();
  static QDate today() { return now().date(); }

  // The system locale's short date format with a four-digit year ("d/M/yy"
  // becomes "d/M/yyyy"). Read once per run and kept.
  static QString shortDateFormat();

  // An invalid time or an empty format returns to the real ones.
  static void setNowForTests(const QDateTime& now);
  static void setShortDateFormatForTests(const QString& format);
};

// A Qt date format with every year field made four digits; quoted literal
// text is left alone.
QString withFourDigitYear(const QString& format);

}  // namespace data
