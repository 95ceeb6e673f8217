// Search and replace without its window: the question put to the user, the
// conditions, replacing the matching text, the records walked (deleted ones
// never changed, the filter's only), a typed value that tries to be an
// expression, and a record the engine refuses.
#include "utilities/search_replace.h"

#include <gtest/gtest.h>

#include "utilities/records_fixture.h"
#include "xbase/codepage.h"

namespace utilities {
namespace {

// Every replaceText case uses the Windows-1252 code page.
const xbase::CodePage& codePage() {
  return xbase::CodePage::windows1252();
}

// Builds a request whose caption is the field name. The filter is left at its default, so callers
// that need one set r.filter themselves.
ReplaceRequest request(const QString& field, bool exact, const QString& find, bool cs, bool whole,
                       const QString& with) {
  ReplaceRequest r;
  r.field = field;
  r.caption = field;
  r.exact = exact;
  r.findValue = find;
  r.caseSensitive = cs;
  r.wholeField = whole;
  r.replaceValue = with;
  return r;
}

TEST(ReplaceConfirmation, SaysWhatWillHappenInThreeLines) {
  struct Case {
    bool exact;
    QString find;
    bool cs, whole;
    QString with;
    QString text;
  };
  // The two spaces before "(case sensitive)" against one before "(not case sensitive)", and the
  // trailing spaces after "is empty" and the delete lines, are part of the expected text.
  const Case cases[] = {
      {true, "", true, true, "",
       "Find records where field Last Name\nis empty \nand delete the entire field "},
      {true, "Smith", true, true, "Smyth",
       "Find records where field Last Name\nexactly matches: \"Smith\"  (case sensitive)\n"
       "and replace the entire field with \"Smyth\""},
      {false, "ST", false, false, "Street",
       "Find records where field Last Name\ncontains: \"ST\" (not case sensitive)\n"
       "and replace only the matching text with \"Street\""},
      {false, "x", true, false, "",
       "Find records where field Last Name\ncontains: \"x\"  (case sensitive)\n"
       "and delete the matching text "},
  };
  for (const Case& k : cases) {
    ReplaceRequest r = request("LNAME", k.exact, k.find, k.cs, k.whole, k.with);
    // The question names the column by its caption, not by its field name.
    r.caption = "Last Name";
    EXPECT_EQ(replaceConfirmation(r), k.text);
  }
}

TEST(ReplaceText, ReplacesEveryOccurrenceAndGoesOnAfterEach) {
  struct Case {
    QString value, find, with;
    bool cs;
    QString out;
  };
  // "aaa" becomes six a's because the search resumes after each inserted "aa". In the 60-character
  // case only 51 a's are replaced, so nine untouched a's remain at the end. An empty find value
  // leaves the text unchanged.
  const Case cases[] = {
      {"First St", "ST", "Street", false, "FirStreet Street"},
      {"Main st", "ST", "Street", false, "Main Street"},
      {"Main st", "ST", "Street", true, "Main st"},
      {"aaa", "a", "aa", true, "aaaaaa"},  // no occurrence is read twice
      {"Smithson", "Smith", "", true, "son"},
      {QString(60, 'a'), "a", "b", true, QString(51, 'b') + QString(9, 'a')},
      {"abc", "", "x", true, "abc"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(replaceText(k.value, k.find, k.with, k.cs, codePage()), k.out)
        << k.value.toStdString();
}

class SearchReplaceTest : public RecordsFileTest {
 protected:
  void SetUp() override {
    RecordsFileTest::SetUp();
    makeRecords("REPL.DBF", rows());
  }
  // The fourth is flagged deleted.
  static QList<AddressRow> rows() {
    // Row 3 has a lower-case last name and a blank street; row 4 is deleted, so its "Smith" must
    // never change.
    return {{"Smith", "ann", "NY", "10001", "First St"},
            {"Smithson", "bob", "NY", "10002", "Main st"},
            {"smith", "cy", "NJ", "07001", ""},
            {"Smith", "dee", "NY", "10003", "First St", true},
            {"Jones", "eve", "NY", "10004", "Elm Road"}};
  }
  SearchReplace replace{engine, ui};
};

TEST_F(SearchReplaceTest, ChangesExactlyTheRecordsTheConditionChooses) {
  struct Case {
    ReplaceRequest r;
    QString filter;
    const char* field;
    QStringList after;
    int replaced;
  };
  // The counts come from the rows: case-blind "SMITH" matches Smith and smith (2). A partial
  // "mith" matches Smith, Smithson and smith (3), or 2 under the NY filter, which drops cy in NJ.
  // An exact empty value matches only cy's blank street (1).
  const Case cases[] = {
      {request("LNAME", true, "Smith", true, true, "Smyth"),
       "",
       "LNAME",
       {"Smyth", "Smithson", "smith", "Smith", "Jones"},
       1},
      {request("LNAME", true, "SMITH", false, true, "Smyth"),
       "",
       "LNAME",
       {"Smyth", "Smithson", "Smyth", "Smith", "Jones"},
       2},
      {request("LNAME", false, "mith", true, true, "X"),
       "",
       "LNAME",
       {"X", "X", "X", "Smith", "Jones"},
       3},
      {request("STREET", false, "ST", false, false, "Street"),
       "",
       "STREET",
       {"FirStreet Street", "Main Street", "", "First St", "Elm Road"},
       2},
      {request("STREET", true, "", true, true, "none"),
       "",
       "STREET",
       {"First St", "Main st", "none", "First St", "Elm Road"},
       1},
      {request("LNAME", false, "mith", true, true, "X"),
       "STATE = \"NY\"",
       "LNAME",
       {"X", "X", "smith", "Smith", "Jones"},
       2},
      // A value that would close the quotes of a pasted expression and make
      // it true for every record matches nothing and changes nothing.
      {request("LNAME", false, "x\"$LNAME.or.LNAME=LNAME.or.\"x", true, true, ""),
       "",
       "LNAME",
       {"Smith", "Smithson", "smith", "Smith", "Jones"},
       0},
  };
  // Each case runs on a freshly made file (R0.DBF, R1.DBF and so on), so one case's replacements
  // never carry over to the next.
  int n = 0;
  for (Case k : cases) {
    makeRecords(QString("R%1.DBF").arg(n++).toLatin1().constData(), rows());
    k.r.filter = k.filter;
    // The order, the filter and the current record are set before the run and checked after it.
    // run() must leave all three as it found them; record 9 is the last one, the fixture's four
    // plus five rows.
    engine.setOrder("LNAME");
    ASSERT_TRUE(engine.query(k.filter));
    cursor.goTo(9);
    const SearchReplace::Outcome out = replace.run(k.r);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.replaced, k.replaced) << k.r.findValue.toStdString();
    EXPECT_EQ(engine.dbFilter(), k.filter);
    EXPECT_EQ(engine.tagName(engine.indexOrd()), "LNAME");
    EXPECT_EQ(cursor.recNo(), 9u);
    EXPECT_EQ(values(k.field), k.after) << k.r.findValue.toStdString();
  }
  // No case puts a question or a message, because run() itself asks nothing.
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(SearchReplaceTest, ABadFilterIsReportedAndChangesNothing) {
  ReplaceRequest r = request("LNAME", true, "Smith", true, true, "Smyth");
  // "LNAME = " has no right operand, so the filter cannot be used.
  r.filter = "LNAME = ";
  const SearchReplace::Outcome out = replace.run(r);
  EXPECT_TRUE(out.failed);
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts()[0].startsWith("The filter cannot be used: "));
  EXPECT_EQ(values("LNAME"), (QStringList{"Smith", "Smithson", "smith", "Smith", "Jones"}));
}

TEST_F(SearchReplaceTest, ARecordTheEngineRefusesStopsTheRunAndIsReported) {
  int posts = 0;
  // beforePost allows only the first post. Smith therefore becomes X, and the refusal on Smithson
  // ends the run after one replacement.
  cursor.beforePost = [&posts] { return ++posts < 2; };
  const SearchReplace::Outcome out = replace.run(request("LNAME", false, "mith", true, true, "X"));
  cursor.beforePost = nullptr;
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.replaced, 1);
  EXPECT_EQ(ui.infoTexts(), QStringList{"The record could not be changed: post refused"});
  EXPECT_EQ(values("LNAME"), (QStringList{"X", "Smithson", "smith", "Smith", "Jones"}));
  // After the refusal the cursor is back in browse state rather than left editing.
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
}

}  // namespace
}  // namespace utilities
