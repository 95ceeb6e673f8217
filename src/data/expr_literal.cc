#include "data/expr_literal.h"

namespace data {

bool quoteLiteral(const QString& value, QString* out) {
  // A [ inside [...] is harmless: only ] ends that literal.
  static constexpr struct {
    QChar open, close;
  } kDelimiters[] = {{u'"', u'"'}, {u'\'', u'\''}, {u'[', u']'}};
  for (const auto& d : kDelimiters) {
    if (value.contains(d.close)) continue;
    *out = d.open + value + d.close;
    return true;
  }
  return false;
}

}  // namespace data
