// The merge of an address record into a letter: the 25 merge tokens, the
// values each stands for (the full name, the city line and the address
// block are composed from several columns), DoMerge, which replaces one
// token's markers, and ReplaceTokens, which merges a whole record.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QTextDocument;

namespace data {
class RecordCursor;
}

namespace letters {

// The tokens in the order the designer's "Insert field" list offers them.
const QStringList& mergeTokens();
// "[" + token + "]".
QString markerFor(const QString& token);

// A column's text of the current record, trailing blanks removed.
using ColumnReader = std::function<QString(const QString& column)>;

// The full name: prefix, first name, middle initial with a full stop and
// last name, each that is there followed by one blank.
QString fullName(const ColumnReader& read);
// City, state and ZIP with one blank between them, outer blanks removed.
QString cityStateZip(const ColumnReader& read);
// The address block: name, title and organisation, streets, city line and
// country, each line that is there ended by CR LF.
QString NameAndAddress(const ColumnReader& read);

struct MergeValue {
  QString token;
  QString value;
};
// Every token's value for one record, in the order the merge replaces them.
// today gives "Today's Date" (in shortDateFormat) and "Long Date".
QList<MergeValue> mergeValues(const ColumnReader& read, const QDate& today,
                              const QString& shortDateFormat);

// Replaces every marker of token in doc by value, each keeping the character
// format of its own marker; an empty value removes the marker. CR LF in the
// value starts a new line. Returns the number of markers replaced.
int DoMerge(QTextDocument& doc, const QString& token, const QString& value);

// Replaces the markers of all the values at once. Only markers that stand
// in doc before the merge are replaced: a value that itself holds a marker's
// text (a comment reading "[Phone]") stays as it is.
int mergeInto(QTextDocument& doc, const QList<MergeValue>& values);

// Merges the cursor's current record into doc, with today's date from the
// program's clock.
int ReplaceTokens(QTextDocument& doc, const data::RecordCursor& cursor);

}  // namespace letters
