// Typed text placed into an engine expression as a string literal.
//
// The expression language has three string delimiters and no escapes: a
// literal opened by " ends at the next ", one opened by ' at the next ', and
// one opened by [ at the next ]. Text that contained its own delimiter would
// end the literal early and the rest would be read as expression, so every
// place that builds an expression from what the user typed goes through here.
#pragma once

#include <QString>

namespace data {

// Encloses value in the first delimiter it does not contain: "...", else
// '...', else [...]. False (and *out untouched) when value contains a ", a '
// and a ] all at once, since no literal can hold it.
bool quoteLiteral(const QString& value, QString* out);

}  // namespace data
