// Merge tokens, merge values, DoMerge and ReplaceTokens: see letter_merge.h.
#include "letters/letter_merge.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "data/clock.h"
#include "data/record_cursor.h"

namespace letters {

namespace {

// Blanks at the start removed (a column's own leading blanks included).
QString withoutLeadingBlanks(const QString& text) {
  // Only plain spaces count as blanks, so a tab stays. An all-blank text becomes empty, which is
  // how an empty column adds nothing to a full name.
  int i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  return text.mid(i);
}

// Only the two ends are trimmed and inner runs of blanks stay, so a city line with no state keeps
// its double blank: "Boston  02101".
QString withoutOuterBlanks(const QString& text) {
  QString s = withoutLeadingBlanks(text);
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

// One found marker: its position and length in document characters, and the text that takes its
// place.
struct Marker {
  int start;
  int length;
  QString value;
};

// A merge value as text of the document: its CR LF pairs (and lone CR or LF)
// break the line without ending the paragraph, so the paragraph's indents
// and spacing apply to every line of an address block.
QString asDocumentText(const QString& value) {
  QString text = value;
  // The CR LF pair is replaced first. Replacing the lone CR and LF first would turn "Main
  // St\r\nSuite 4" into two separators and an empty line instead of one break.
  text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
  text.replace(QLatin1Char('\r'), QChar::LineSeparator);
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

// Replaces the markers from the end of the document backwards, so that no
// replacement moves a marker still to be replaced.
int replaceMarkers(QTextDocument& doc, std::vector<Marker>& markers) {
  // Each marker comes from a find that starts past the one before, so markers never overlap, and
  // sorting by start alone keeps every later position valid.
  std::sort(markers.begin(), markers.end(),
            [](const Marker& a, const Marker& b) { return a.start > b.start; });
  QTextCursor cursor(&doc);
  // One edit block makes the whole merge a single undo step.
  cursor.beginEditBlock();
  for (const Marker& m : markers) {
    // The marker's own format is that of its opening bracket.
    cursor.setPosition(m.start);
    cursor.setPosition(m.start + 1, QTextCursor::KeepAnchor);
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(m.start);
    // The selection is widened to the whole marker only after the format is read, so the value
    // takes the bracket's font rather than the format at the marker's end.
    cursor.setPosition(m.start + m.length, QTextCursor::KeepAnchor);
    if (m.value.isEmpty()) {
      // An empty value deletes the marker outright, so a line holding only "[Street 2]" is left
      // empty instead of showing the marker.
      cursor.removeSelectedText();
    } else {
      cursor.insertText(asDocumentText(m.value), format);
    }
  }
  cursor.endEditBlock();
  // Every marker found is replaced, so the count is the number found.
  return int(markers.size());
}

// Every marker of the given tokens in doc, with the value it takes.
std::vector<Marker> findMarkers(const QTextDocument& doc, const QList<MergeValue>& values) {
  std::vector<Marker> out;
  // With no values the pattern would be "\[()\]" and would match "[]"; returning early avoids
  // that.
  if (values.isEmpty()) return out;
  QStringList alternatives;
  // Tokens are escaped because some hold regular-expression characters, such as the "+" of
  // "City+State+Zip".
  for (const MergeValue& v : values) alternatives << QRegularExpression::escape(v.token);
  // A token that is a prefix of another still matches the right one, because the closing bracket
  // must follow: "[Street 2]" fails as "Street" and falls through to "Street 2".
  const QRegularExpression pattern(QStringLiteral("\\[(") + alternatives.join('|') +
                                   QStringLiteral(")\\]"));
  QTextCursor found(const_cast<QTextDocument*>(&doc));
  while (true) {
    // Each search starts at the previous match's cursor, so the loop only moves forward and ends
    // when find returns a null cursor. The search is case-sensitive, so "[first]" is not a marker.
    found = doc.find(pattern, found, QTextDocument::FindCaseSensitively);
    if (found.isNull()) break;
    // The two brackets are stripped to get the token back. If values hold the same token twice,
    // the first one wins.
    const QString token = found.selectedText().mid(1, found.selectedText().size() - 2);
    for (const MergeValue& v : values) {
      if (v.token == token) {
        out.push_back(
            {found.selectionStart(), found.selectionEnd() - found.selectionStart(), v.value});
        break;
      }
    }
  }
  return out;
}

}  // namespace

const QStringList& mergeTokens() {
  // Built once on the first call and then shared by reference.
  static const QStringList tokens = {"Full Name",
                                     "Name and Address",
                                     "First",
                                     "Last",
                                     "Middle",
                                     "Prefix",
                                     "Title",
                                     "Organization",
                                     "Street",
                                     "Street 2",
                                     "City+State+Zip",
                                     "City",
                                     "State",
                                     "Province",
                                     "Zip",
                                     "Postal Code",
                                     "Country",
                                     "Phone",
                                     "Phone 2",
                                     "Fax",
                                     "E-Mail",
                                     "Today's Date",
                                     "Long Date",
                                     "Comment 1",
                                     "Comment 2"};
  return tokens;
}

QString markerFor(const QString& token) {
  return QLatin1Char('[') + token + QLatin1Char(']');
}

QString fullName(const ColumnReader& read) {
  // Any non-empty middle gets a full stop, whatever its length: "B" becomes "B." and "Ann" becomes
  // "Ann.".
  QString middle = read(QStringLiteral("MIDDLE"));
  if (!middle.isEmpty()) middle += QLatin1Char('.');
  QString out;
  for (const QString& piece : {read(QStringLiteral("PREFIX")), read(QStringLiteral("FNAME")), middle,
                              read(QStringLiteral("LNAME"))}) {
    // A blank is appended to each piece and the result left-trimmed, so an empty piece adds
    // nothing and a present one keeps one trailing blank: "Dr", "Ann", "B.", "Lee" give "Dr Ann B.
    // Lee " with a blank at the end.
    out += withoutLeadingBlanks(piece + QLatin1Char(' '));
  }
  return out;
}

QString cityStateZip(const ColumnReader& read) {
  // Only the outer blanks are trimmed. City "Boston", no state and ZIP "02101" give "Boston
  // 02101", and all three empty give "".
  return withoutOuterBlanks(read(QStringLiteral("CITY")) + QLatin1Char(' ') +
                            read(QStringLiteral("STATE")) + QLatin1Char(' ') +
                            read(QStringLiteral("ZIP")));
}

QString NameAndAddress(const ColumnReader& read) {
  const QString crlf = QStringLiteral("\r\n");
  QString block;
  const QString name = fullName(read);
  // fullName's trailing blank stays at the end of the first line, before the CR LF.
  if (!name.isEmpty()) block += name + crlf;
  const QString title = read(QStringLiteral("TITLE"));
  const QString org = read(QStringLiteral("ORG"));
  if (!title.isEmpty() && !org.isEmpty()) {
    // When both are present they are joined by a comma and two blanks. When only one is present,
    // concatenating it with the empty other puts it on the line alone.
    block += title + QStringLiteral(",  ") + org + crlf;
  } else if (!title.isEmpty() || !org.isEmpty()) {
    block += title + org + crlf;
  }
  for (const char* column : {"STREET", "STREET2"}) {
    const QString street = read(QLatin1String(column));
    if (!street.isEmpty()) block += street + crlf;
  }
  const QString city = read(QStringLiteral("CITY"));
  const QString state = read(QStringLiteral("STATE"));
  const QString zip = read(QStringLiteral("ZIP"));
  // s carries its own blank, so "Boston", "MA", "02101" give "Boston MA  02101" with two blanks
  // before the ZIP. Without a state this gives "Boston  02101".
  const QString s = state.isEmpty() ? QString() : state + QLatin1Char(' ');
  // The test uses the parts without the added blanks, so a record with no city, state or ZIP gets
  // no city line at all.
  if (!(city + s + zip).isEmpty()) {
    block += withoutOuterBlanks(city + QLatin1Char(' ') + s + QLatin1Char(' ') + zip) + crlf;
  }
  const QString country = read(QStringLiteral("COUNTRY"));
  if (!country.isEmpty()) block += country + crlf;
  return block;
}

QList<MergeValue> mergeValues(const ColumnReader& read, const QDate& today,
                              const QString& shortDateFormat) {
  auto col = [&read](const char* name) { return read(QLatin1String(name)); };
  // "Province" and "Postal Code" read the same STATE and ZIP columns as "State" and "Zip". "Long
  // Date" uses the default QLocale with "MMM d, yyyy": an abbreviated month, a day without a
  // leading zero and a four-digit year.
  return {
      {"Full Name", fullName(read)},
      {"First", col("FNAME")},
      {"Last", col("LNAME")},
      {"Middle", col("MIDDLE")},
      {"Prefix", col("PREFIX")},
      {"Title", col("TITLE")},
      {"Organization", col("ORG")},
      {"Street", col("STREET")},
      {"Street 2", col("STREET2")},
      {"City+State+Zip", cityStateZip(read)},
      {"City", col("CITY")},
      {"State", col("STATE")},
      {"Province", col("STATE")},
      {"Zip", col("ZIP")},
      {"Postal Code", col("ZIP")},
      {"Country", col("COUNTRY")},
      {"Phone", col("PHONE")},
      {"Phone 2", col("PHONE2")},
      {"Fax", col("FAX")},
      {"E-Mail", col("EMAIL")},
      {"Today's Date", today.toString(shortDateFormat)},
      {"Long Date", QLocale().toString(today, QStringLiteral("MMM d, yyyy"))},
      {"Name and Address", NameAndAddress(read)},
      {"Comment 1", col("USER1")},
      {"Comment 2", col("USER2")},
  };
}

int DoMerge(QTextDocument& doc, const QString& token, const QString& value) {
  // A one-entry list goes through the same find-and-replace path as a full merge.
  std::vector<Marker> markers = findMarkers(doc, {{token, value}});
  return replaceMarkers(doc, markers);
}

int mergeInto(QTextDocument& doc, const QList<MergeValue>& values) {
  // All markers are found before any is replaced, which is why a value holding marker text is not
  // merged again.
  std::vector<Marker> markers = findMarkers(doc, values);
  return replaceMarkers(doc, markers);
}

int ReplaceTokens(QTextDocument& doc, const data::RecordCursor& cursor) {
  // The reader borrows the cursor by reference and is used only within this call.
  const ColumnReader read = [&cursor](const QString& column) { return cursor.text(column); };
  // Both dates come from data::Clock.
  return mergeInto(doc, mergeValues(read, data::Clock::today(), data::Clock::shortDateFormat()));
}

}  // namespace letters
