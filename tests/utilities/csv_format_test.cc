// The comma-separated line format: splitting lines the import's way and
// writing them the export's way, and the round trip between the two.
#include <gtest/gtest.h>

#include "utilities/csv_format.h"

namespace utilities {
namespace {

struct SplitCase {
  const char* line;
  QList<QByteArray> values;
};

TEST(CsvFormat, SplitsLinesByTheImportRules) {
  const SplitCase cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"Smith,\"Main St, Apt 4\",Boston", {"Smith", "Main St, Apt 4", "Boston"}},
      {"\"5\"\" disk\",\"x\"", {"5\" disk", "x"}},
      {"\"\"\"quoted\"\"\"", {"\"quoted\""}},
      {"\"M\xfcller\",Z\xfcrich", {"M\xfcller", "Z\xfcrich"}},
      {"M\xc3\xbcller,\"\xc3\x89lise\"", {"M\xc3\xbcller", "\xc3\x89lise"}},
      {"", {""}},
      {"a,b,", {"a", "b", ""}},
      {",,", {"", "", ""}},
      {"\"\",x", {"", "x"}},
      // Unquoted values keep their quotes as they are.
      {"5\" disk,x", {"5\" disk", "x"}},
      {"ab\"c\"d,e", {"ab\"c\"d", "e"}},
      {" \"a\",b", {" \"a\"", "b"}},
      // Text after a closing quote stays with its value.
      {"\"ab\"cd,e", {"abcd", "e"}},
      // A quote left open takes the rest of the line.
      {"\"open, value", {"open, value"}},
      // A line break inside quotes belongs to the value.
      {"\"two\nlines\",x", {"two\nlines", "x"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(splitCsvLine(QByteArray(c.line)), c.values) << c.line;
}

TEST(CsvFormat, JoinsEveryValueQuotedWithInnerQuotesDoubled) {
  EXPECT_EQ(joinCsvLine({"a", "5\" disk", "", "x,y"}), "\"a\",\"5\"\" disk\",\"\",\"x,y\"");
  EXPECT_EQ(joinCsvLine({}), "");
}

TEST(CsvFormat, WrittenLinesReadBackValueForValue) {
  const QList<QList<QByteArray>> rows = {
      {"Smith, Jr.", "\"Bud\"", "", "Caf\xe9 \xabRue\xbb", "\"\"", ",", "a\"\"b"},
      {"", ""},
      {"one"},
  };
  for (const QList<QByteArray>& row : rows) EXPECT_EQ(splitCsvLine(joinCsvLine(row)), row);
}

TEST(CsvFormat, TellsWhenAQuotedValueGoesOnInTheNextLine) {
  EXPECT_TRUE(csvLineOpen("a,\"first line"));
  EXPECT_TRUE(csvLineOpen("\"a\"\""));
  EXPECT_FALSE(csvLineOpen("a,\"closed\",b"));
  EXPECT_FALSE(csvLineOpen("5\" disk,x"));
  EXPECT_FALSE(csvLineOpen("\"a\"\"\""));
}

}  // namespace
}  // namespace utilities
