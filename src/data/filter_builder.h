// Turns the criteria typed into the filter form into one engine expression.
//
// A criterion is a value, optionally led by an operator (>=, >, <=, <, or $
// for "occurs anywhere in"), or a list of criteria: ";" separates
// alternatives, "+" criteria that must all hold, "^" criteria that must hold
// while the following ones do not; ";" binds loosest, then "+", then "^".
// Values are compared upper-cased, blanks included, against the upper-cased
// field. Each value becomes a string literal through quoteLiteral, so that
// nothing typed can end the literal and be read as expression.
#pragma once

#include <QString>

#include "data/filter_values.h"
#include "xbase/codepage.h"

namespace data {

struct FilterExpression {
  QString text;  // empty = no filter
  // Set when a criterion cannot be used; text is then empty. A value that
  // could not be put into a literal is in refusedValue; a character the
  // file's code page cannot hold (no field can contain it, and the engine
  // could not compile it) is in refusedCharacter.
  bool refused = false;
  QString refusedValue;
  QString refusedCharacter;
  int refusedCriterion = -1;  // position in FilterValues::texts, -1 for the tag clause
};

// The clause comparing the expression name with a criterion's text. Empty
// when a value in it contains all three string delimiters; *refusedValue then
// holds that value.
QString buildCriterion(const QString& name, const QString& text, QString* refusedValue = nullptr);

// The filter expression of every criterion that is not blank, in the fixed
// order, joined by " and ", then the tagged-only clause comparing the TAG
// field with globalTagId. codePage is the address file's (Windows-1252 when
// null).
FilterExpression buildQueryString(const FilterValues& values, const QString& globalTagId,
                                  const xbase::CodePage* codePage = nullptr);

// What the user is told when a criterion cannot be used.
QString refusedFilterMessage(const FilterExpression& refused);

}  // namespace data
