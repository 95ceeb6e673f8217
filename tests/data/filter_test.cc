/*
 * Tests the path from typed filter text to the engine filter. buildCriterion turns one field and
 * its text into a clause: a leading comparison operator or $ for contains, ; for or-lists, + for
 * and-lists and ^ for and-not, with values upper-cased and quoted. buildQueryString joins the
 * clauses of a FilterValues in criterion order, adds the tag clause, and refuses values no literal
 * can hold or characters the code page lacks. The FilterInjection fixture evaluates built
 * expressions on real records to show typed text never becomes expression syntax, and ApplyFilter
 * runs Filter::applyFilter over a small indexed address file in a cursor.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "data/address_fields.h"
#include "data/apollo.h"
#include "data/filter_builder.h"
#include "data/filter_values.h"
#include "data/record_cursor.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"
#include "xbase/table.h"

namespace data {
namespace {

using xbase::testing::TestDir;

// The tag id used by tagged-only filters, which compare UPPER(TAG) with it.
const QString kTagId = "QP4711AB";

TEST(FilterBuilder, Criteria) {
  struct Case {
    const char* name;
    QString text;
    QString clause;
  } cases[] = {
      {"LNAME", "jones", R"(UPPER(LNAME)="JONES")"},
      {"CODES", "$C", R"("C"$UPPER(CODES))"},
      {"ZIP", ">=60000", R"(UPPER(ZIP)>="60000")"},
      {"ZIP", ">6", R"(UPPER(ZIP)>"6")"},
      {"ZIP", "<=7", R"(UPPER(ZIP)<="7")"},
      {"ZIP", "<7", R"(UPPER(ZIP)<"7")"},
      {"STATE", "IL;WI", R"(((UPPER(STATE)="IL").or.(UPPER(STATE)="WI")))"},
      {"CITY+STATE", "a;b+c",
       R"(((UPPER(CITY+STATE)="A").or.(((UPPER(CITY+STATE)="B").and.(UPPER(CITY+STATE)="C")))))"},
      {"CODES", "$a^$b", R"((("A"$UPPER(CODES)).and..not.("B"$UPPER(CODES))))"},
      // An empty piece stays a piece; blanks are part of a value.
      {"LNAME", "a;", R"(((UPPER(LNAME)="A").or.(UPPER(LNAME)="")))"},
      {"LNAME", " jo ", R"(UPPER(LNAME)=" JO ")"},
      // Upper-cased a character at a time, as the engine's UPPER does.
      {"LNAME", "stra\u00dfe", "UPPER(LNAME)=\"STRA\u00dfE\""},
      {"LNAME", "\u00b5m \u00ff", "UPPER(LNAME)=\"\u00b5M \u0178\""},
      // A value that holds a double quote goes into another delimiter.
      {"LNAME", "o\"neil", R"(UPPER(LNAME)='O"NEIL')"},
      {"LNAME", "$6\" o'", R"([6" O']$UPPER(LNAME))"},
  };
  // + binds tighter than ;, so "a;b+c" means a, or b and c together; each piece keeps its own
  // operator or $.
  for (const Case& c : cases)
    EXPECT_EQ(buildCriterion(c.name, c.text), c.clause) << c.text.toStdString();
}

TEST(FilterBuilder, ValueAfterAnOperatorIsCutAt99Characters) {
  // After an operator at most 99 characters of value are kept, so 120 x's become 99 X's.
  QString clause = buildCriterion("ZIP", ">=" + QString(120, 'x'));
  EXPECT_EQ(clause, "UPPER(ZIP)>=\"" + QString(99, 'X') + "\"");
  // Without an operator the whole text is the value.
  EXPECT_EQ(buildCriterion("ZIP", QString(120, 'x')), "UPPER(ZIP)=\"" + QString(120, 'X') + "\"");
}

TEST(FilterBuilder, ValueWithAllThreeDelimitersIsRefused) {
  QString refused;
  // The text is split into pieces first, so refused names only the bad piece after $; the accepted
  // "ok" piece is dropped as well, and the result is empty.
  EXPECT_EQ(buildCriterion("LNAME", "ok;$a\"b'c]d", &refused), "");
  EXPECT_EQ(refused, "a\"b'c]d");

  FilterValues values;
  values.texts[kFilterLast] = "jones";
  values.texts[kFilterCodes] = "x\"']";
  // One refused criterion empties the whole query, even though the LNAME criterion on its own
  // would have been accepted.
  FilterExpression e = buildQueryString(values, kTagId);
  EXPECT_TRUE(e.refused);
  EXPECT_EQ(e.text, "");
  EXPECT_EQ(e.refusedValue, "x\"']");
}

TEST(FilterBuilder, CharacterTheCodePageCannotHoldIsRefusedByName) {
  struct Case {
    FilterCriterionId id;
    QString text;
    QString character;  // empty: accepted
  } cases[] = {
      {kFilterCity, QString::fromUtf8("Łódź"), QString::fromUtf8("Ł")},
      {kFilterCodes, QString::fromUtf8("$a;b+😀"), QString::fromUtf8("😀")},
      {kFilterLast, QString::fromUtf8("Müller;Œuvre;€"), QString()},
  };
  // ü, Œ and € can be stored in the code page, but Ł and the emoji cannot; the first such
  // character is reported together with its criterion and full text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    FilterValues values;
    values.texts[kFilterFirst] = "ann";
    values.texts[c.id] = c.text;
    FilterExpression e = buildQueryString(values, kTagId);
    EXPECT_EQ(e.refused, !c.character.isEmpty());
    EXPECT_EQ(e.refusedCharacter, c.character);
    if (c.character.isEmpty()) {
      EXPECT_FALSE(e.text.isEmpty());
      continue;
    }
    EXPECT_EQ(e.text, "");
    EXPECT_EQ(e.refusedCriterion, int(c.id));
    EXPECT_EQ(e.refusedValue, c.text);
  }
}

TEST(FilterBuilder, QueryStrings) {
  struct Case {
    QList<std::pair<int, QString>> texts;
    bool tagged;
    QString expression;
  } cases[] = {
      {{{kFilterLast, "jones"}}, false, R"(UPPER(LNAME)="JONES")"},
      {{{kFilterLast, "jones"}, {kFilterFirst, "j"}},
       false,
       R"(UPPER(LNAME)="JONES" and UPPER(FNAME)="J")"},
      // Clauses follow the criteria's order, not the order they were typed.
      {{{kFilterCodes, "$C"}, {kFilterCity, "x"}},
       false,
       R"(UPPER(CITY+STATE)="X" and "C"$UPPER(CODES))"},
      {{}, true, R"((UPPER(TAG)="QP4711AB"))"},
      {{{kFilterLast, "jones"}}, true, R"(UPPER(LNAME)="JONES" and (UPPER(TAG)="QP4711AB"))"},
      {{{kFilterLast, "   "}, {kFilterZip, "\t"}}, false, ""},
      {{{kFilterLast, "  "}, {kFilterFirst, " j"}}, false, R"(UPPER(FNAME)=" J")"},
      {{}, false, ""},
  };
  // Clauses are joined with " and " in criterion order; texts of whitespace alone are left out,
  // while a text with anything else in it keeps its blanks, as " j" shows.
  for (const Case& c : cases) {
    FilterValues values;
    for (const auto& [id, text] : c.texts) values.texts[id] = text;
    values.taggedOnly = c.tagged;
    FilterExpression e = buildQueryString(values, kTagId);
    EXPECT_FALSE(e.refused);
    EXPECT_EQ(e.text, c.expression);
  }
}

// A table whose LNAME holds the typed text on record 1 and something else on
// record 2.
class FilterInjection : public ::testing::Test {
 protected:
  // Two blank records are posted here, and setRecord fills them for each case.
  void SetUp() override {
    ASSERT_TRUE(
        xbase::Table::create(dir_.file("t.dbf"), {{"LNAME", xbase::FieldType::kCharacter, 80},
                                                  {"CODES", xbase::FieldType::kCharacter, 80}}));
    ASSERT_TRUE(xbase::Table::open(dir_.file("t.dbf"), {}, &table_));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(table_->append());
      ASSERT_TRUE(table_->post());
    }
  }

  // CODES holds the text between << and >>, so a $ test has to find it inside other characters and
  // not only as the whole field.
  void setRecord(uint32_t recno, const QString& lname) {
    ASSERT_TRUE(table_->go(recno));
    ASSERT_TRUE(table_->edit());
    ASSERT_TRUE(table_->setText(0, lname.toStdString()));
    ASSERT_TRUE(table_->setText(1, ("<<" + lname + ">>").toStdString()));
    ASSERT_TRUE(table_->post());
  }

  // The expression's value on a record; fails the test when it does not
  // compile to a logical.
  bool matches(const QString& expr, uint32_t recno) {
    bool result = false;
    EXPECT_TRUE(table_->go(recno));
    // evalLogical evaluates the expression on the record that go() selected; a compile error, or a
    // result that is not logical, fails the test.
    xbase::Status s = table_->evalLogical(expr.toStdString(), &result);
    EXPECT_TRUE(s) << expr.toStdString() << ": " << s.message();
    return result;
  }

  TestDir dir_;
  std::unique_ptr<xbase::Table> table_;
};

TEST_F(FilterInjection, TypedTextIsOnlyEverComparedWithTheField) {
  // Texts that, put between double quotes unchanged, would end the literal
  // and add expression of their own. None starts with an operator or holds a
  // list separator, so each must be one comparison with the field.
  const QString nasty[] = {
      "\"",
      "'",
      "]",
      "[",
      "\"\"",
      "x\" .or. \"y\"=\"y",
      "x\").or.(\"y\"=\"y",
      "\")$(\"",
      "x' .or. 'y'='y",
      "x] .or. [y]=[y",
      "\".or..t..or.\"",
      "a\" .or. .not. \"b",
      "(\"",
      ")",
      "'\"",
      "[\"]",
      "o'neil \"junior\"",
      "x\" .or. LNAME=LNAME .or. \"",
      "\" .and. .f. .or. \"",
      "}{\"",
      // Letters whose upper case the engine takes from the file's code page.
      "\u00b5m \u0161\u00ff\u00e9 stra\u00dfe",
  };
  // Record 2 holds other text, so every expression has to be false there; a text that broke out of
  // its literal and added something like .or. with a true operand would match record 2 as well.
  for (const QString& text : nasty) {
    SCOPED_TRACE(text.toStdString());
    setRecord(1, text);
    setRecord(2, "zz other");
    FilterValues values;
    values.texts[kFilterLast] = text;
    FilterExpression e = buildQueryString(values, kTagId);
    ASSERT_FALSE(e.refused);
    EXPECT_TRUE(matches(e.text, 1));
    EXPECT_FALSE(matches(e.text, 2));
    // The same text looked for anywhere in another field.
    QString contains = buildCriterion("CODES", "$" + text);
    EXPECT_TRUE(matches(contains, 1)) << contains.toStdString();
    EXPECT_FALSE(matches(contains, 2)) << contains.toStdString();
  }
}

TEST_F(FilterInjection, ListPiecesAreQuotedEachOnTheirOwn) {
  setRecord(1, "a\"b");
  setRecord(2, "c'd");
  // Each piece is quoted on its own: a"b goes in single quotes and c'd in double quotes, so either
  // record matches the or-list.
  QString either = buildCriterion("LNAME", "a\"b;c'd");
  EXPECT_TRUE(matches(either, 1));
  EXPECT_TRUE(matches(either, 2));
  // The and-list needs both a double and a single quote in LNAME, which neither record has until
  // record 1 is set to hold both.
  QString both = buildCriterion("LNAME", "$\"+$'");
  EXPECT_FALSE(matches(both, 1));
  EXPECT_FALSE(matches(both, 2));
  setRecord(1, "\"'");
  EXPECT_TRUE(matches(both, 1));
}

// A small address file with its tags, open in a record cursor as the main
// window keeps it.
class ApplyFilter : public ::testing::Test {
 protected:
  // Logical fields are created one character wide; every address tag is built, so the cursor opens
  // the file as an indexed address file.
  void SetUp() override {
    xbase::FieldList fields;
    for (const StoredField& f : addressStoredFields())
      fields.push_back({f.name, static_cast<xbase::FieldType>(f.type),
                        static_cast<uint16_t>(f.type == 'L' ? 1 : f.defaultWidth)});
    std::string path = dir_.file("add0001.dbf");
    ASSERT_TRUE(xbase::Table::create(path, fields));
    {
      std::unique_ptr<xbase::Table> t;
      ASSERT_TRUE(xbase::Table::open(path, {}, &t));
      struct Row {
        const char* lname;
        const char* fname;
        const char* zip;
        const char* state;
        const char* codes;
        const char* tag;
        bool deleted;
      } rows[] = {
          {"Jones", "John", "60601", "IL", "AC", "QP4711AB", false},
          {"Jonas", "Mary", "53703", "WI", "B", "", false},
          {"O\"Neil", "Sean", "10001", "NY", "C", "QP4711AB", false},
          {"Smith", "Jo", "94110", "CA", "", "", false},
          {"Jones", "Old", "60602", "IL", "C", "QP4711AB", true},
      };
      for (const Row& r : rows) {
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->setText(t->fieldIndex("LNAME"), r.lname));
        ASSERT_TRUE(t->setText(t->fieldIndex("FNAME"), r.fname));
        ASSERT_TRUE(t->setText(t->fieldIndex("ZIP"), r.zip));
        ASSERT_TRUE(t->setText(t->fieldIndex("STATE"), r.state));
        ASSERT_TRUE(t->setText(t->fieldIndex("CODES"), r.codes));
        ASSERT_TRUE(t->setText(t->fieldIndex("TAG"), r.tag));
        ASSERT_TRUE(t->setLogical(t->fieldIndex("ISDEL"), r.deleted));
        ASSERT_TRUE(t->post());
        // Only the fifth row is deleted, with ISDEL set and the record marked, which leaves four
        // live records.
        if (r.deleted) ASSERT_TRUE(t->markDeleted());
      }
      for (const TagDef& tag : addressTags()) {
        int order = 0;
        ASSERT_TRUE(t->indexTag(tag.name, tag.expression, &order)) << tag.name;
      }
      ASSERT_TRUE(t->close());
    }
    ASSERT_TRUE(cursor_.openPath(QString::fromStdString(path)));
  }

  // applyFilter returns the number of matching records.
  uint32_t apply() { return filter_.applyFilter(apollo_, ui_, kTagId); }

  TestDir dir_;
  RecordCursor cursor_;
  Apollo apollo_{&cursor_};
  platform::ScriptedUi ui_;
  Filter filter_;
};

TEST_F(ApplyFilter, MatchesSetTheViewAndAreCounted) {
  struct Case {
    QList<std::pair<int, QString>> texts;
    bool tagged;
    uint32_t count;
    QString view;
  } cases[] = {
      {{{kFilterLast, "jones"}}, false, 1, R"(UPPER(LNAME)="JONES".and. !ISDEL)"},
      {{{kFilterLast, "jo"}}, false, 2, R"(UPPER(LNAME)="JO".and. !ISDEL)"},
      {{{kFilterCodes, "$C"}}, false, 2, R"("C"$UPPER(CODES).and. !ISDEL)"},
      {{{kFilterZip, ">=60000"}}, false, 2, R"(UPPER(ZIP)>="60000".and. !ISDEL)"},
      {{{kFilterState, "IL;WI"}},
       false,
       2,
       R"(((UPPER(STATE)="IL").or.(UPPER(STATE)="WI")).and. !ISDEL)"},
      {{{kFilterLast, "jones"}, {kFilterFirst, "j"}},
       false,
       1,
       R"(UPPER(LNAME)="JONES" and UPPER(FNAME)="J".and. !ISDEL)"},
      {{}, true, 2, R"((UPPER(TAG)="QP4711AB").and. !ISDEL)"},
      {{{kFilterLast, "o\"n"}}, false, 1, R"(UPPER(LNAME)='O"N'.and. !ISDEL)"},
  };
  // Each case starts from cleared values; "jo" counts 2 because Jones and Jonas match and the
  // deleted Jones is left out, and the typed values have to come through the apply unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view.toStdString());
    filter_.clearQueryVars();
    for (const auto& [id, text] : c.texts) filter_.values.texts[id] = text;
    filter_.values.taggedOnly = c.tagged;
    FilterValues typed = filter_.values;
    EXPECT_EQ(apply(), c.count);
    EXPECT_EQ(apollo_.dbFilter(), c.view);
    EXPECT_EQ(apollo_.queryRecCount(), c.count);
    EXPECT_EQ(filter_.values, typed);
    EXPECT_EQ(filter_.expression + ".and. !ISDEL", c.view);
  }
  EXPECT_TRUE(ui_.shown.isEmpty());
  EXPECT_EQ(ui_.busyDepth, 0);
  // ui_ counts one busy period per applyFilter call, 8 for the 8 cases, and busyDepth 0 shows each
  // period was ended.
  EXPECT_EQ(ui_.busyCount, 8);
}

TEST_F(ApplyFilter, NoCriteriaShowsEveryRecordNotDeleted) {
  filter_.values.texts[kFilterLast] = "  ";
  // A blank criterion gives no expression and a return of 0, yet the view still shows the four
  // live records.
  EXPECT_EQ(apply(), 0u);
  EXPECT_EQ(apollo_.dbFilter(), "!ISDEL");
  EXPECT_EQ(apollo_.queryRecCount(), 4u);
  EXPECT_EQ(filter_.expression, "");
  EXPECT_TRUE(ui_.shown.isEmpty());
}

TEST_F(ApplyFilter, NoMatchDropsTheFilterSilently) {
  filter_.values.texts[kFilterLast] = "nobody";
  filter_.values.taggedOnly = true;
  EXPECT_EQ(apply(), 0u);
  EXPECT_EQ(apollo_.dbFilter(), "!ISDEL");
  // A filter that matches nothing resets the typed values and the expression, and shows no
  // message.
  EXPECT_EQ(filter_.values, FilterValues());
  EXPECT_EQ(filter_.expression, "");
  EXPECT_TRUE(ui_.shown.isEmpty());
  EXPECT_EQ(ui_.busyDepth, 0);
}

// Each clause is UPPER(field)<= plus the quoted value: 16+99, 16+87 and 14+n characters, with two
// 5-character " and " joins, making 242+n; so zip 1 gives 243 and zip 2 gives 244. Upper-cased z's
// sort after every live value, so all four records match.
TEST_F(ApplyFilter, FilterOf243CharactersIsAppliedAnd244IsTooComplex) {
  // Three "<=" clauses that every live record meets: 16+99, 16+87 and 14+n
  // characters with two " and " between them.
  for (int zip : {1, 2}) {
    SCOPED_TRACE(zip);
    ui_.clear();
    filter_.clearQueryVars();
    filter_.values.texts[kFilterLast] = "<=" + QString(99, 'z');
    filter_.values.texts[kFilterFirst] = "<=" + QString(87, 'z');
    filter_.values.texts[kFilterZip] = "<=" + QString(zip, 'z');
    ASSERT_EQ(buildQueryString(filter_.values, kTagId).text.size(), 242 + zip);
    uint32_t count = apply();
    if (zip == 1) {
      EXPECT_EQ(count, 4u);
      EXPECT_EQ(filter_.expression.size(), 243);
      EXPECT_EQ(apollo_.dbFilter(), filter_.expression + ".and. !ISDEL");
      EXPECT_TRUE(ui_.shown.isEmpty());
    } else {
      EXPECT_EQ(count, 0u);
      // Past 243 characters the message is shown and everything is reset, leaving only !ISDEL.
      EXPECT_EQ(ui_.infoTexts(), QStringList{"Sorry - filter is too complex.Please simplify it."});
      EXPECT_EQ(apollo_.dbFilter(), "!ISDEL");
      EXPECT_EQ(filter_.values, FilterValues());
      EXPECT_EQ(filter_.expression, "");
    }
  }
}

TEST_F(ApplyFilter, ValueNoLiteralCanHoldIsRefusedAndNoFilterApplied) {
  filter_.values.texts[kFilterLast] = "jones";
  // A working filter is set first, to show that the refused one replaces it and does not leave it
  // in place.
  ASSERT_EQ(apply(), 1u);
  filter_.values.texts[kFilterOrg] = "Bob's \"Big\" [Barn]";
  EXPECT_EQ(apply(), 0u);
  EXPECT_EQ(ui_.infoTexts(),
            QStringList{"The value Bob's \"Big\" [Barn] cannot be used in a filter because it "
                        "contains all three of the characters \", ' and ]."});
  EXPECT_EQ(apollo_.dbFilter(), "!ISDEL");
  // The earlier "jones" view is gone, so all four live records are visible.
  EXPECT_EQ(apollo_.queryRecCount(), 4u);
  EXPECT_EQ(filter_.values, FilterValues());
  EXPECT_EQ(filter_.expression, "");
  EXPECT_EQ(ui_.busyDepth, 0);
}

TEST_F(ApplyFilter, CharacterTheFileCannotHoldIsRefusedWithItsName) {
  filter_.values.texts[kFilterLast] = "jones";
  ASSERT_EQ(apply(), 1u);
  EXPECT_FALSE(filter_.refused);
  filter_.values.texts[kFilterCity] = QString::fromUtf8("Łódź");
  EXPECT_EQ(apply(), 0u);
  EXPECT_EQ(ui_.infoTexts(),
            QStringList{QString::fromUtf8(
                "The character \"Ł\" cannot be stored in this address file, so no record can "
                "hold it. Please change the criterion \"Łódź\".")});
  EXPECT_TRUE(filter_.refused);
  // refusedCriterion holds the id of the criterion that was refused.
  EXPECT_EQ(filter_.refusedCriterion, int(kFilterCity));
  EXPECT_EQ(apollo_.dbFilter(), "!ISDEL");
  EXPECT_EQ(filter_.expression, "");
  EXPECT_EQ(ui_.busyDepth, 0);

  // The next filter that can be used clears the refusal.
  filter_.values.texts[kFilterLast] = "jones";
  EXPECT_EQ(apply(), 1u);
  EXPECT_FALSE(filter_.refused);
  EXPECT_EQ(filter_.refusedCriterion, -1);
}

}  // namespace
}  // namespace data
