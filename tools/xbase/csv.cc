#include "csv.h"

namespace xbasetool {

bool CsvReader::next(std::vector<std::string>* row) {
  row->clear();
  int c = in_.get();
  if (c == EOF) return false;
  ++line_;
  std::string value;
  bool quoted = false, inQuotes = false, any = false;
  for (;; c = in_.get()) {
    if (c == EOF) {
      if (inQuotes) {
        error_ = "line " + std::to_string(line_) + ": a quoted value is not closed";
        return false;
      }
      row->push_back(std::move(value));
      return true;
    }
    any = true;
    char ch = static_cast<char>(c);
    if (inQuotes) {
      if (ch == '"') {
        if (in_.peek() == '"') {
          in_.get();
          value.push_back('"');
        } else {
          inQuotes = false;
        }
      } else {
        if (ch == '\n') ++line_;
        value.push_back(ch);
      }
      continue;
    }
    if (ch == ',') {
      row->push_back(std::move(value));
      value.clear();
      quoted = false;
      continue;
    }
    if (ch == '\r' && in_.peek() == '\n') continue;
    if (ch == '\n') {
      row->push_back(std::move(value));
      return true;
    }
    if (ch == '"' && value.empty() && !quoted) {
      quoted = inQuotes = true;
      continue;
    }
    value.push_back(ch);
  }
  (void)any;
}

std::string csvQuote(const std::string& value, char separator) {
  if (value.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos) return value;
  if (separator == '\t') {
    // TSV has no quoting: tabs and line breaks become blanks.
    std::string v = value;
    for (auto& c : v)
      if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return v;
  }
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

}  // namespace xbasetool
