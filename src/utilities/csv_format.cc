#include "utilities/csv_format.h"

#include <utility>

namespace utilities {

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
    if (value.isEmpty()) {
      values.append(QByteArray(line.constData() + i, end - i));
    } else {
      value.append(QByteArrayView(line).sliced(i, end - i));
      values.append(std::move(value));
    }
    if (comma < 0) break;
    i = comma + 1;
  }
  return values;
}

bool csvLineOpen(const QByteArray& line) {
  const qsizetype n = line.size();
  qsizetype i = 0;
  for (;;) {
    if (i < n && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= n) return true;
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
    }
    const qsizetype comma = line.indexOf(',', i);
    if (comma < 0) return false;
    i = comma + 1;
  }
}

}  // namespace utilities
