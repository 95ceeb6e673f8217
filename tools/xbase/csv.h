// Comma-separated input for the xbase tool: RFC 4180 quoting ("" inside a
// quoted value), CR LF or LF line ends, quoted values may span lines.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace xbasetool {

class CsvReader {
 public:
  // chunk: how much is read from the stream at a time.
  explicit CsvReader(std::istream& in, size_t chunk = size_t{1} << 20) : in_(in), chunk_(chunk) {}
  // Reads one row; false at end of input. Stray quotes inside an unquoted
  // value are kept as they are; an unterminated quote is reported through
  // error() and ends the input.
  bool next(std::vector<std::string>* row);
  const std::string& error() const { return error_; }
  long line() const { return line_; }

 private:
  // The input read in large pieces, and runs of plain characters taken a
  // run at a time: a stream's get() per character cost more than the rest
  // of an append.
  int peek() {
    if (at_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  bool fill();

  std::istream& in_;
  size_t chunk_;
  std::string buffer_;
  size_t at_ = 0, end_ = 0;
  std::string error_;
  long line_ = 0;
};

// Quotes a value for CSV output when it needs it.
std::string csvQuote(const std::string& value, char separator);

}  // namespace xbasetool
