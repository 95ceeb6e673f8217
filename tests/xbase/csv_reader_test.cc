// The xbase tool's CSV reader: RFC 4180 quoting, line ends, stray quotes,
// and the same rows whatever size of piece the input is read in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "csv.h"

namespace xbasetool {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every row of text, or the error that ended it.
Rows readAll(const std::string& text, size_t chunk, std::string* error) {
  std::istringstream in(text);
  CsvReader reader(in, chunk);
  Rows rows;
  // The row starts with leftover values, so a reader that appended instead of replacing would give
  // wrong rows.
  std::vector<std::string> row{"left", "from", "before"};
  while (reader.next(&row)) rows.push_back(row);
  *error = reader.error();
  return rows;
}

TEST(CsvReader, ReadsTheSameRowsInPiecesOfAnySize) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
    bool error;
  };
  const Case cases[] = {
      {"plain, CR LF and a last line without an end", "a,b,c\r\nd,,f\ng,h",
       {{"a", "b", "c"}, {"d", "", "f"}, {"g", "h"}}, false},
      {"a quoted comma, a doubled quote and a line break inside quotes",
       "\"x, y\",\"5\"\" disk\",\"two\r\nlines\"\nz\n",
       {{"x, y", "5\" disk", "two\r\nlines"}, {"z"}}, false},
      {"a stray quote inside an unquoted value stays", "O\"Brien,a\"b\"\n",
       {{"O\"Brien", "a\"b\""}}, false},
      {"text after a closing quote joins the value", "\"ab\"cd,\"\"\"\"\n",
       {{"abcd", "\""}}, false},
      {"a lone CR is data", "a\rb,c\n", {{"a\rb", "c"}}, false},
      {"a blank line is one empty value", "a\n\nb\n", {{"a"}, {""}, {"b"}}, false},
      {"accents pass as bytes", "Jos\xE9,M\xFCller\n", {{"Jos\xE9", "M\xFCller"}}, false},
      {"an unclosed quote ends the input", "a,b\n\"never closed,c\n", {{"a", "b"}}, true},
  };
  for (const Case& c : cases) {
    // Pieces of 1, 2, 3 and 7 bytes split CR LF pairs, doubled quotes and quoted line breaks
    // across reads; 1 << 20 reads each text at once.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{1} << 20}) {
      std::string error;
      EXPECT_EQ(readAll(c.text, chunk, &error), c.rows) << c.name << ", pieces of " << chunk;
      // Only whether an error was set is compared; the rows before an unclosed quote still come
      // back.
      EXPECT_EQ(!error.empty(), c.error) << c.name << ", pieces of " << chunk;
    }
  }
}

TEST(CsvReader, CountsLinesInsideQuotedValues) {
  std::istringstream in("a\n\"b\nc\nd\"\n\"e");
  // Reads of 4 bytes split the quoted value across pieces.
  CsvReader reader(in, 4);
  std::vector<std::string> row;
  ASSERT_TRUE(reader.next(&row));
  ASSERT_TRUE(reader.next(&row));
  EXPECT_EQ(reader.line(), 4);
  EXPECT_FALSE(reader.next(&row));
  EXPECT_EQ(reader.error(), "line 5: a quoted value is not closed");
}

}  // namespace
}  // namespace xbasetool
