#include "csv.h"

namespace xbasetool {

bool CsvReader::fill() {
  buffer_.resize(1 << 20);
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  at_ = 0;
  end_ = static_cast<size_t>(in_.gcount());
  return end_ > 0;
}

bool CsvReader::next(std::vector<std::string>* row) {
  row->clear();
  int c = get();
  if (c == -1) return false;
  ++line_;
  std::string value;
  bool quoted = false, inQuotes = false, any = false;
  for (;; c = get()) {
    if (c == -1) {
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
        if (peek() == '"') {
          get();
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
    if (ch == '\r' && peek() == '\n') continue;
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
