// Case conversion without its window: the three conversions over the file's
// code page, and the walk that writes them (which records, which columns,
// cancel, a record the engine refuses, the view and record put back).
#include "utilities/case_conversion.h"

#include <gtest/gtest.h>

#include "utilities/case_fixture.h"
#include "xbase/codepage.h"

namespace utilities {
namespace {

TEST(ConvertCase, EveryLetterOfTheCodePageAndOnlyTheBlankStartsAWord) {
  struct Case {
    CaseKind kind;
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {CaseKind::kUpper, "josé müller", "JOSÉ MÜLLER"},
      {CaseKind::kUpper, "straße 1a", "STRAßE 1A"},  // no capital ß in the code page
      // A character outside the code page cannot come from a field; it
      // takes the usual case and leaves the others to the code page.
      {CaseKind::kUpper, "ω é ß", "Ω É ß"},
      {CaseKind::kLower, "MÜLLER-ÉCOLE", "müller-école"},
      {CaseKind::kFirstCapital, "NEW  YORK", "New  York"},
      {CaseKind::kFirstCapital, "émile zola", "Émile Zola"},
      {CaseKind::kFirstCapital, "MCDONALD", "Mcdonald"},
      {CaseKind::kFirstCapital, "O'BRIEN", "O'brien"},
      {CaseKind::kFirstCapital, "BAKER-JONES", "Baker-jones"},
      {CaseKind::kFirstCapital, "1ST AVE", "1st Ave"},
      {CaseKind::kFirstCapital, " ann", " Ann"},
      {CaseKind::kFirstCapital, "", ""},
  };
  for (const Case& k : cases)
    EXPECT_EQ(convertCase(QString::fromUtf8(k.in), k.kind, xbase::CodePage::windows1252()),
              QString::fromUtf8(k.out))
        << k.in;
}

class CaseConversionTest : public CaseFileTest {
 protected:
  CaseConversion conversion{engine, ui};
};

TEST_F(CaseConversionTest, RecordChoicesTouchExactlyTheirRecords) {
  struct Case {
    CaseRecords records;
    QString view;
    QStringList last;
    int converted;
    const char* file;
  };
  const Case cases[] = {
      {CaseRecords::kCurrent, "", {"jones", "SMITH", "gone", "brown"}, 1, "C1.DBF"},
      {CaseRecords::kAll, "", {"JONES", "SMITH", "gone", "BROWN"}, 3, "C2.DBF"},
      {CaseRecords::kFilter, "LNAME = \"b\"", {"jones", "smith", "gone", "BROWN"}, 1, "C3.DBF"},
  };
  for (const Case& k : cases) {
    makeFile(k.file);
    ASSERT_TRUE(engine.query(k.view));
    cursor.goTo(k.view.isEmpty() ? 2 : 4);
    const uint32_t here = cursor.recNo();
    const auto out = conversion.run({"LNAME"}, CaseKind::kUpper, k.records);
    EXPECT_EQ(out.converted, k.converted);
    EXPECT_FALSE(out.cancelled);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(engine.dbFilter(), k.view);
    EXPECT_EQ(cursor.recNo(), here);
    ASSERT_TRUE(engine.query(""));
    EXPECT_EQ(column("LNAME"), k.last);
    EXPECT_EQ(column("FNAME"), (QStringList{"ann", "bob", "gus", "cy"}));  // not ticked
  }
}

TEST_F(CaseConversionTest, ColumnsInOneRecordAndProgressThatStops) {
  int calls = 0;
  QList<int> percents;
  const auto out =
      conversion.run({"LNAME", "CITY"}, CaseKind::kFirstCapital, CaseRecords::kAll, [&](int p) {
        percents << p;
        return ++calls < 2;  // a cancel after the second record
      });
  EXPECT_TRUE(out.cancelled);
  EXPECT_EQ(out.converted, 2);
  EXPECT_EQ(percents, (QList<int>{33, 66}));
  EXPECT_EQ(column("LNAME"), (QStringList{"Jones", "Smith", "gone", "brown"}));
  EXPECT_EQ(column("CITY"), (QStringList{"New York", "New York", "new york", "new york"}));
}

TEST_F(CaseConversionTest, ARefusedRecordIsToldStopsTheRunAndStaysAsItWas) {
  int posts = 0;
  cursor.beforePost = [&posts] { return ++posts < 2; };
  const auto out = conversion.run({"LNAME"}, CaseKind::kUpper, CaseRecords::kAll);
  EXPECT_TRUE(out.failed);
  EXPECT_EQ(out.converted, 1);
  EXPECT_EQ(ui.infoTexts(), QStringList{"The record could not be converted: post refused"});
  cursor.beforePost = nullptr;
  EXPECT_EQ(column("LNAME"), (QStringList{"JONES", "smith", "gone", "brown"}));
  EXPECT_EQ(cursor.state(), xbase::EditState::kBrowse);
}

}  // namespace
}  // namespace utilities
