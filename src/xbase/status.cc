/*
 * Turns a Code into its display name, and a Status into the text callers show, joining the name
 * and any message with ": ".
 */
#include "xbase/status.h"

namespace xbase {

const char* codeName(Code code) {
  switch (code) {
    case Code::kOk: return "OK";
    case Code::kNotFound: return "Not found";
    case Code::kInUse: return "In use";
    case Code::kCorrupt: return "Corrupt";
    case Code::kIoError: return "I/O error";
    case Code::kInvalidArgument: return "Invalid argument";
    case Code::kNotSupported: return "Not supported";
    case Code::kEncoding: return "Encoding";
    case Code::kSyntax: return "Syntax error";
    case Code::kReadOnly: return "Read-only";
    case Code::kState: return "Invalid state";
  }
  // Reached only by a value outside the listed enumerators, such as one cast from an integer.
  return "Unknown";
}

std::string Status::toString() const {
  if (isOk()) return "OK";
  std::string s = codeName(code_);
  // With no message only the name is returned, so a bare corrupt status reads "Corrupt", not
  // "Corrupt: ".
  if (!message_.empty()) {
    s += ": ";
    s += message_;
  }
  return s;
}

}  // namespace xbase
