#include "csv.h"

#include <algorithm>
#include <cstring>

namespace xbasetool {

bool CsvReader::fill() {
  buffer_.resize(std::max<size_t>(chunk_, 1));
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  at_ = 0;
  end_ = static_cast<size_t>(in_.gcount());
  return end_ > 0;
}

bool CsvReader::next(std::vector<std::string>* row) {
  if (at_ == end_ && !fill()) return false;
  ++line_;
  // The row's strings are reused from line to line, keeping their memory.
  size_t n = 0;
  auto value = [&]() -> std::string& {
    if (n == row->size()) row->emplace_back();
    return (*row)[n];
  };
  value().clear();
  bool quoted = false, inQuotes = false;
  for (;;) {
    if (at_ == end_ && !fill()) {
      if (inQuotes) {
        error_ = "line " + std::to_string(line_) + ": a quoted value is not closed";
        return false;
      }
      row->resize(n + 1);
      return true;
    }
    const char* from = buffer_.data() + at_;
    const char* end = buffer_.data() + end_;
    if (inQuotes) {
      // Everything up to the next quote is the value's, line ends included.
      const auto* quote = static_cast<const char*>(std::memchr(from, '"', size_t(end - from)));
      const char* stop = quote ? quote : end;
      line_ += std::count(from, stop, '\n');
      value().append(from, size_t(stop - from));
      at_ = size_t(stop - buffer_.data());
      if (!quote) continue;
      ++at_;
      if (peek() == '"') {
        ++at_;
        value().push_back('"');
      } else {
        inQuotes = false;
      }
      continue;
    }
    const char* stop = from;
    while (stop < end && *stop != ',' && *stop != '\n' && *stop != '\r' && *stop != '"') ++stop;
    value().append(from, size_t(stop - from));
    at_ = size_t(stop - buffer_.data());
    if (stop == end) continue;
    const char ch = *stop;
    ++at_;
    switch (ch) {
      case ',':
        ++n;
        value().clear();
        quoted = false;
        break;
      case '\n':
        row->resize(n + 1);
        return true;
      case '\r':
        if (peek() != '\n') value().push_back('\r');  // CR LF ends the line at the LF
        break;
      default:  // a quote: it opens a quoted value only at the value's start
        if (value().empty() && !quoted) {
          quoted = inQuotes = true;
        } else {
          value().push_back('"');
        }
    }
  }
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
