/*
 * Checks quoteLiteral, which wraps a text value as an expression literal using a delimiter the
 * value does not contain: double quotes first, then single quotes, then brackets. Each result is
 * compiled and evaluated by the xbase engine in the Windows-1252 code page, and the text it yields
 * has to equal the original value. engineValue returns the compile error, or "not text", when that
 * is what the engine gives.
 */
#include "data/expr_literal.h"

#include <gtest/gtest.h>

#include "xbase/codepage.h"
#include "xbase/expr.h"

namespace data {
namespace {

// What the engine reads back from a literal: the value it stands for, or the
// compile error.
QString engineValue(const QString& literal) {
  std::unique_ptr<xbase::Expression> e;
  xbase::Status s =
      xbase::Expression::compile(literal.toStdString(), {}, xbase::CodePage::windows1252(), &e);
  if (!s) return "error: " + QString::fromStdString(s.message());
  if (e->type() != xbase::ValueType::kCharacter) return "not text";
  return QString::fromStdString(xbase::CodePage::windows1252().decode(e->evalText({})));
}

TEST(ExprLiteral, PicksADelimiterTheValueLacksAndTheEngineReadsItBack) {
  struct Case {
    QString value;
    QString quoted;
  } cases[] = {
      {"", "\"\""},
      {"Jones", "\"Jones\""},
      {"O'Brien", "\"O'Brien\""},
      {"6\" ruler", "'6\" ruler'"},
      {"say \"it's\"", "[say \"it's\"]"},
      {"[x\" y'", "[[x\" y']"},
      {"a\"b'c[d", "[a\"b'c[d]"},
      {"\").or.(\"", "'\").or.(\"'"},
      {"Stra\u00dfe ]", "\"Stra\u00dfe ]\""},
  };
  for (const Case& c : cases) {
    QString quoted;
    ASSERT_TRUE(quoteLiteral(c.value, &quoted)) << c.value.toStdString();
    EXPECT_EQ(quoted, c.quoted) << c.value.toStdString();
    EXPECT_EQ(engineValue(quoted), c.value) << quoted.toStdString();
  }
}

TEST(ExprLiteral, RefusesAValueHoldingAllThreeClosingDelimiters) {
  // Each of these values holds ", ' and ], so no delimiter can enclose it; quoteLiteral returns
  // false and leaves out as it was.
  for (QString value : {"\"'']", "a]b'c\"", "[\"']"}) {
    QString out = "untouched";
    EXPECT_FALSE(quoteLiteral(value, &out)) << value.toStdString();
    EXPECT_EQ(out, "untouched");
  }
}

}  // namespace
}  // namespace data
