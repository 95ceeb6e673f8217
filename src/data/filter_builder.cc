/*
 * Builds engine filter expressions from the filter form's text. buildCriterion splits a criterion
 * at the loosest separator it holds and recurses on each piece. comparison turns each piece into
 * an upper-cased field test. buildQueryString joins the criteria and adds the tagged-only clause.
 * A value that cannot be quoted, or a character the code page cannot store, refuses the whole
 * filter and leaves its text empty. refusedFilterMessage words that refusal for the user.
 */
#include "data/filter_builder.h"

#include <QStringList>

#include "data/expr_literal.h"
#include "data/text_helpers.h"
#include "xbase/codepage.h"

namespace data {

namespace {

// Upper case as the engine's UPPER makes it of the field (Windows-1252).
QString upperEach(const QString& s) {
  return upperInCodePage(s, xbase::CodePage::windows1252());
}

struct Operator {
  const char* lead;
  QString op;  // empty for "$"
};

// Longer leads first, so that ">=" is not read as ">" followed by "=".
const Operator kOperators[] = {
    {">=", ">="}, {">", ">"}, {"<=", "<="}, {"<", "<"}, {"$", QString()},
};

// Typed text after an operator is used up to this many characters.
constexpr int kMaxOperand = 99;

QString comparison(const QString& name, const QString& text, QString* refusedValue) {
  QString op = "=";
  QString value = text;
  bool contains = false;
  for (const Operator& o : kOperators) {
    QLatin1StringView lead(o.lead);
    // Only a lead at the very start counts, so "a>b" is an equality test on the whole text. Text
    // after a lead is cut to kMaxOperand characters; plain text without a lead is not cut.
    if (!text.startsWith(lead)) continue;
    value = text.mid(lead.size(), kMaxOperand);
    op = o.op;
    contains = o.op.isEmpty();
    break;
  }
  QString literal;
  if (!quoteLiteral(upperEach(value), &literal)) {
    if (refusedValue) *refusedValue = value;
    return QString();
  }
  QString field = "UPPER(" + name + ")";
  // For $ the literal comes first, as the engine's "is contained in": "$smi" on LNAME gives
  // "SMI"$UPPER(LNAME).
  return contains ? literal + "$" + field : field + op + literal;
}

}  // namespace

QString buildCriterion(const QString& name, const QString& text, QString* refusedValue) {
  QChar separator;
  QString joiner;
  // Separators are tried loosest first, so "a;b+c" splits at ";" and the piece "b+c" recurses into
  // an .and. clause.
  if (text.contains(u';')) {
    separator = u';';
    joiner = ".or.";
  } else if (text.contains(u'+')) {
    separator = u'+';
    joiner = ".and.";
  } else if (text.contains(u'^')) {
    separator = u'^';
    joiner = ".and..not.";
  } else {
    return comparison(name, text, refusedValue);
  }
  QString clause = "(";
  bool first = true;
  for (const QString& piece : text.split(separator)) {
    QString inner = buildCriterion(name, piece, refusedValue);
    // Empty only on refusal, since even an empty piece quotes to "". The refusal propagates up and
    // abandons the whole criterion.
    if (inner.isEmpty()) return QString();
    if (!first) clause += joiner;
    clause += "(" + inner + ")";
    first = false;
  }
  return clause + ")";
}

FilterExpression buildQueryString(const FilterValues& values, const QString& globalTagId,
                                  const xbase::CodePage* codePage) {
  const xbase::CodePage& cp = codePage ? *codePage : xbase::CodePage::windows1252();
  FilterExpression result;
  QString separator;
  auto refuse = [&](int criterion, const QString& value, const QString& character) {
    result.text.clear();
    result.refused = true;
    result.refusedValue = value;
    result.refusedCharacter = character;
    result.refusedCriterion = criterion;
    return result;
  };
  for (int i = 0; i < kFilterCriterionCount; ++i) {
    const QString& text = values.texts[i];
    // Blank boxes add nothing. Other text is used untrimmed, so its blanks take part in the
    // comparison.
    if (text.trimmed().isEmpty()) continue;
    // A character the file's code page cannot store refuses the criterion before any clause is
    // built.
    const QString character = firstUnstorable(text, cp);
    if (!character.isEmpty()) return refuse(i, text, character);
    QString refused;
    QString clause = buildCriterion(kFilterCriteria[i].expression, text, &refused);
    if (clause.isEmpty()) return refuse(i, refused, QString());
    result.text += separator + clause;
    separator = " and ";
  }
  if (values.taggedOnly) {
    QString literal;
    // The tag id is quoted like typed text, and a refusal here is reported as criterion -1.
    if (!quoteLiteral(globalTagId, &literal)) return refuse(-1, globalTagId, QString());
    result.text += separator + "(UPPER(TAG)=" + literal + ")";
  }
  return result;
}

QString refusedFilterMessage(const FilterExpression& refused) {
  if (!refused.refusedCharacter.isEmpty()) {
    return "The character \"" + refused.refusedCharacter +
           "\" cannot be stored in this address file, so no record can hold it. Please change "
           "the criterion \"" +
           refused.refusedValue + "\".";
  }
  return "The value " + refused.refusedValue +
         " cannot be used in a filter because it contains all three of the characters \", ' "
         "and ].";
}

}  // namespace data
