// The merge of a record into a letter: the composed values (full name, city
// line, address block), markers keeping their own formats, and values that
// are never merged a second time.
#include <gtest/gtest.h>

#include <QMap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "letters/letter_merge.h"

namespace letters {
namespace {

// Wraps a column map as a ColumnReader that looks each name up in the map; QMap::value yields an
// empty string for a missing name, so each case lists only the columns it fills.
ColumnReader reader(const QMap<QString, QString>& columns) {
  return [columns](const QString& name) { return columns.value(name); };
}

// The token list holds exactly 25 names, and the test pins four positions of it; markerFor puts
// square brackets around a token, so "Zip" becomes "[Zip]".
TEST(MergeTokens, TwentyFiveInTheDesignersOrder) {
  ASSERT_EQ(mergeTokens().size(), 25);
  EXPECT_EQ(mergeTokens().first(), "Full Name");
  EXPECT_EQ(mergeTokens()[1], "Name and Address");
  EXPECT_EQ(mergeTokens()[14], "Zip");
  EXPECT_EQ(mergeTokens().last(), "Comment 2");
  EXPECT_EQ(markerFor("Zip"), "[Zip]");
}

// Per the table, a middle initial gets a period, a full name ends in a blank, and leading blanks
// of LNAME are dropped ("  Lee" gives "Lee "). A missing STATE leaves two blanks between city and
// zip, and a lone ZIP stands alone. No columns at all give empty strings for both.
TEST(MergeValues, FullNameAndCityLine) {
  struct Case {
    QMap<QString, QString> columns;
    QString fullName;
    QString cityLine;
  } cases[] = {
      {{{"PREFIX", "Mr."}, {"FNAME", "John"}, {"MIDDLE", "Q"}, {"LNAME", "Smith"}},
       "Mr. John Q. Smith ",
       ""},
      {{{"FNAME", "Ann"}, {"MIDDLE", "J"}, {"LNAME", "Lee"}}, "Ann J. Lee ", ""},
      {{{"FNAME", "Ann"}, {"LNAME", "Lee"}}, "Ann Lee ", ""},
      {{{"LNAME", "  Lee"}}, "Lee ", ""},
      {{}, "", ""},
      {{{"CITY", "Boston"}, {"STATE", "MA"}, {"ZIP", "02110"}}, "", "Boston MA 02110"},
      {{{"CITY", "Boston"}, {"ZIP", "02110"}}, "", "Boston  02110"},
      {{{"ZIP", "02110"}}, "", "02110"},
  };
  // Each failure message carries the expected text, which tells the cases apart.
  for (const Case& c : cases) {
    EXPECT_EQ(fullName(reader(c.columns)), c.fullName) << c.fullName.toStdString();
    EXPECT_EQ(cityStateZip(reader(c.columns)), c.cityLine) << c.cityLine.toStdString();
  }
}

// Lines are joined and ended with CR LF, and empty lines are dropped. TITLE and ORG share a line
// joined by a comma and two blanks, but either alone stands by itself. The city line here has two
// blanks before the zip ("Boston MA  02110"), not the one cityStateZip uses. No columns give an
// empty block.
TEST(MergeValues, AddressBlockLines) {
  struct Case {
    QMap<QString, QString> columns;
    QString block;
  } cases[] = {
      {{{"FNAME", "Ann"},
        {"LNAME", "Lee"},
        {"TITLE", "Director"},
        {"ORG", "Acme"},
        {"STREET", "1 Main St"},
        {"STREET2", "Suite 4"},
        {"CITY", "Boston"},
        {"STATE", "MA"},
        {"ZIP", "02110"},
        {"COUNTRY", "USA"}},
       "Ann Lee \r\nDirector,  Acme\r\n1 Main St\r\nSuite 4\r\nBoston MA  02110\r\nUSA\r\n"},
      {{{"ORG", "Acme"}, {"CITY", "Boston"}, {"ZIP", "02110"}}, "Acme\r\nBoston  02110\r\n"},
      {{{"TITLE", "Director"}, {"STATE", "MA"}}, "Director\r\nMA\r\n"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameAndAddress(reader(c.columns)), c.block);
}

// With the format "M/d/yyyy", 5 March 2026 gives "3/5/2026". Long Date uses the default locale
// with "MMM d, yyyy". Province and Postal Code read the STATE and ZIP columns. The 25 values carry
// distinct tokens, but Name and Address sits at index 22 here rather than index 1 as in
// mergeTokens.
TEST(MergeValues, DatesAndTheOrderOfTheMerge) {
  const QList<MergeValue> values =
      mergeValues(reader({{"STATE", "ON"}, {"ZIP", "K1A"}}), QDate(2026, 3, 5), "M/d/yyyy");
  ASSERT_EQ(values.size(), 25);
  QMap<QString, QString> byToken;
  for (const MergeValue& v : values) byToken[v.token] = v.value;
  EXPECT_EQ(byToken.size(), 25);
  EXPECT_EQ(byToken["Today's Date"], "3/5/2026");
  EXPECT_EQ(byToken["Long Date"], QLocale().toString(QDate(2026, 3, 5), "MMM d, yyyy"));
  EXPECT_EQ(byToken["Province"], "ON");
  EXPECT_EQ(byToken["Postal Code"], "K1A");
  EXPECT_EQ(values.first().token, "Full Name");
  EXPECT_EQ(values[22].token, "Name and Address");
}

// Builds a character format from a single font family, a point size and a bold or normal weight,
// so each run of text gets a font that can be told apart.
QTextCharFormat fontFormat(const QString& family, double size, bool bold) {
  QTextCharFormat f;
  f.setFontFamilies({family});
  f.setFontPointSize(size);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  return f;
}

// The format of the text at [at, at + 1).
QTextCharFormat formatAt(QTextDocument& doc, int at) {
  // QTextCursor::charFormat reports the character just before the cursor's position, which after
  // the KeepAnchor move is the character at `at`.
  QTextCursor c(&doc);
  c.setPosition(at);
  c.setPosition(at + 1, QTextCursor::KeepAnchor);
  return c.charFormat();
}

TEST(DoMerge, EachMarkerKeepsItsOwnFont) {
  QTextDocument doc;
  QTextCursor c(&doc);
  c.insertText("Dear ", fontFormat("Liberation Sans", 10, false));
  c.insertText("[First]", fontFormat("Liberation Serif", 14, true));
  c.insertText(", yes ", fontFormat("Liberation Sans", 10, false));
  c.insertText("[First]", fontFormat("Liberation Mono", 9, false));
  c.insertText("!", fontFormat("Liberation Sans", 10, false));

  // Two markers are replaced, each in its own run's format rather than that of the text around it.
  EXPECT_EQ(DoMerge(doc, "First", "Johanna"), 2);
  EXPECT_EQ(doc.toPlainText(), "Dear Johanna, yes Johanna!");
  // "Dear " is 5 characters, so the first value starts at 5. "Dear Johanna, yes " is 5 + 7 + 6 =
  // 18, so the second starts at 18. Each value "Johanna" is 7 characters long, which matches the
  // loop bound. Index 4 is the blank before the first value and index 25 is the "!".
  const int first = 5, second = 18;
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(formatAt(doc, first + i).fontFamilies().toStringList(),
              QStringList{"Liberation Serif"});
    EXPECT_EQ(formatAt(doc, first + i).fontPointSize(), 14);
    EXPECT_EQ(formatAt(doc, first + i).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatAt(doc, second + i).fontFamilies().toStringList(),
              QStringList{"Liberation Mono"});
    EXPECT_EQ(formatAt(doc, second + i).fontPointSize(), 9);
  }
  EXPECT_EQ(formatAt(doc, 4).fontFamilies().toStringList(), QStringList{"Liberation Sans"});
  EXPECT_EQ(formatAt(doc, 25).fontPointSize(), 10);
}

// An empty value removes only the marker's text. The blank on each side stays, which leaves two
// blanks, and the line break is kept, so there are still 2 blocks.
TEST(DoMerge, EmptyValueRemovesTheMarkerAndKeepsTheLine) {
  QTextDocument doc;
  doc.setPlainText("Phone: [Phone] (day)\nnext line");
  EXPECT_EQ(DoMerge(doc, "Phone", ""), 1);
  EXPECT_EQ(doc.toPlainText(), "Phone:  (day)\nnext line");
  EXPECT_EQ(doc.blockCount(), 2);
}

// Each CR LF in the value becomes a QChar::LineSeparator inside the marker's own paragraph,
// including the trailing one. The block count therefore stays at 3.
TEST(DoMerge, AddressBlockBreaksLinesInsideItsParagraph) {
  QTextDocument doc;
  doc.setPlainText("To:\n[Name and Address]\nDear Sir");
  EXPECT_EQ(DoMerge(doc, "Name and Address", "Ann Lee \r\nBoston\r\n"), 1);
  EXPECT_EQ(doc.blockCount(), 3);
  const QString block = doc.findBlockByNumber(1).text();
  EXPECT_EQ(block, QString("Ann Lee ") + QChar::LineSeparator + "Boston" + QChar::LineSeparator);
}

// Matching is case-sensitive and needs the exact bracketed token, so "[zip]", "[Zip ]" and a bare
// "Zip" are left alone. The two adjacent markers are both replaced, giving a count of 2.
TEST(DoMerge, OnlyExactMarkersAreReplaced) {
  QTextDocument doc;
  doc.setPlainText("[zip] [Zip ] Zip [Zip][Zip]");
  EXPECT_EQ(DoMerge(doc, "Zip", "02110"), 2);
  EXPECT_EQ(doc.toPlainText(), "[zip] [Zip ] Zip 0211002110");
}

// The values apply in list order, and inserted text is not searched again. Street puts in "[Street
// 2]" first, and the later Street 2 value replaces only the marker that was already in the letter.
// Comment 1 comes after Phone, so the "[Phone]" it brings stays as typed. Four markers are
// replaced.
TEST(MergeInto, ValuesAreNeverMergedAgain) {
  QTextDocument doc;
  doc.setPlainText("[Comment 1] / [Phone] / [Street 2] / [Street]");
  const QList<MergeValue> values = {{"Street", "[Street 2]"},
                                    {"Street 2", "Apt 2"},
                                    {"Phone", "555"},
                                    {"Comment 1", "call [Phone] first"}};
  EXPECT_EQ(mergeInto(doc, values), 4);
  EXPECT_EQ(doc.toPlainText(), "call [Phone] first / 555 / Apt 2 / [Street 2]");
}

// None of the 25 merged tokens matches "[not a marker]", and "[ First]" fails because of its
// leading blank. The count is 0 and the text is unchanged.
TEST(MergeInto, LetterWithoutMarkersIsUnchanged) {
  QTextDocument doc;
  doc.setPlainText("Dear friend,\n[not a marker] and [ First]");
  const QList<MergeValue> values =
      mergeValues(reader({{"FNAME", "Ann"}}), QDate(2026, 1, 1), "d/M/yyyy");
  EXPECT_EQ(mergeInto(doc, values), 0);
  EXPECT_EQ(doc.toPlainText(), "Dear friend,\n[not a marker] and [ First]");
}

}  // namespace
}  // namespace letters
