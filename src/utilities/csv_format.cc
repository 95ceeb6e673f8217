/*
 * Writes and reads single comma-separated lines of raw bytes. joinCsvLine quotes every value, and
 * splitCsvLine undoes that quoting while also taking unquoted and loosely quoted values.
 * csvLineOpen walks the same grammar without copying to tell whether a line ends inside a quoted
 * value.
 */
#include "utilities/csv_format.h"

#include <cstring>
#include <utility>

namespace utilities {

// Example: the values a and say "hi" become "a","say ""hi""".
QByteArray joinCsvLine(const QList<QByteArray>& values) {
  QByteArray out;
  for (qsizetype i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    for (char ch : values[i]) {
      if (ch == '"') out += '"';
      out += ch;
    }
    out += '"';
  }
  return out;
}

QList<QByteArray> splitCsvLine(const QByteArray& line) {
  QList<QByteArray> values;
  // Commas inside quotes only make this reservation larger than needed.
  values.reserve(line.count(',') + 1);
  const qsizetype n = line.size();
  qsizetype i = 0;
  for (;;) {
    QByteArray value;
    if (i < n && line[i] == '"') {
      ++i;
      for (;;) {
        const qsizetype quote = line.indexOf('"', i);
        if (quote < 0) {  // left open: the rest of the line
          value += line.mid(i);
          i = n;
          break;
        }
        value += QByteArrayView(line).sliced(i, quote - i);
        // A doubled quote is one literal quote and the scan goes on; a single quote closes the
        // value.
        if (quote + 1 < n && line[quote + 1] == '"') {
          value += '"';
          i = quote + 2;
          continue;
        }
        i = quote + 1;  // past the closing quote
        break;
      }
    }
    // An unquoted value, or what follows a closing quote, runs to the comma.
    const qsizetype comma = line.indexOf(',', i);
    const qsizetype end = comma < 0 ? n : comma;
    // Text after a closing quote is appended: "ab"x,c gives abx, then c.
    if (value.isEmpty()) {
      values.append(QByteArray(line.constData() + i, end - i));
    } else {
      value.append(QByteArrayView(line).sliced(i, end - i));
      values.append(std::move(value));
    }
    // A trailing comma loops once more with i at n, which yields the empty last value.
    if (comma < 0) break;
    i = comma + 1;
  }
  return values;
}

namespace {

// The first ch in [p, end), or null.
const char* findIn(const char* p, const char* end, char ch) {
  return p < end ? static_cast<const char*>(std::memchr(p, ch, size_t(end - p))) : nullptr;
}

}  // namespace

// This is splitCsvLine's scan without building values. "a,"b gives false; x,"ab gives true.
bool csvLineOpen(QByteArrayView line) {
  const char* p = line.data();
  const char* const end = p + line.size();
  for (;;) {
    if (p < end && *p == '"') {
      ++p;
      for (;;) {
        const char* quote = findIn(p, end, '"');
        if (!quote) return true;
        if (quote + 1 < end && quote[1] == '"') {
          p = quote + 2;
          continue;
        }
        p = quote + 1;
        break;
      }
    }
    const char* comma = findIn(p, end, ',');
    if (!comma) return false;
    p = comma + 1;
  }
}

}  // namespace utilities
