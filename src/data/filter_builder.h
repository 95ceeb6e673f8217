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

namespace data {

struct FilterExpression {
  QString text;  // empty = no filter
  // Set when a value could not be put into a literal; text is then empty.
  bool refused = false;
  QString refusedValue;
};

// The clause comparing the expression name with a criterion's text. Empty
// when a value in it contains all three string delimiters; *refusedValue then
// holds that value.
QString buildCriterion(const QString& name, const QString& text, QString* refusedValue = nullptr);

// The filter expression of every criterion that is not blank, in the fixed
// order, joined by " and ", then the tagged-only clause comparing the TAG
// field with globalTagId.
FilterExpression buildQueryString(const FilterValues& values, const QString& globalTagId);

// What the user is told when a value cannot be used.
QString refusedFilterValueMessage(const QString& value);

}  // namespace data
