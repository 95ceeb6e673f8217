// Stored dates: 8 characters, year (4), month (2) and day (2), no
// separators, as the DATE field of an address file holds them. Shown to the
// user in the short date format (Clock::shortDateFormat).
#pragma once

#include <QDate>
#include <QString>

namespace data {

// The date of a stored date; *ok false (and an invalid date) when the text is
// not exactly 8 digits forming a real date. Blanks around it are ignored.
QDate storedDateToDate(const QString& text, bool* ok = nullptr);
bool storedDateValid(const QString& text);
// Blank in, blank out; a text that is no date also gives blank.
QString storedDateToDisplay(const QString& text);
// Blank in, blank out; a stored date stays as it is; a date in the short date
// format becomes its stored form; anything else becomes blank.
QString dateToStored(const QString& text);
// The stored form of a date ("" for an invalid one).
QString dateToStoredText(const QDate& date);

}  // namespace data
