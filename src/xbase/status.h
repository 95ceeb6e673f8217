// Typed results of engine operations. The engine never shows anything; callers
// turn a Status into the program's own message.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace xbase {

enum class Code {
  kOk = 0,
  kNotFound,         // file, field or tag does not exist
  kInUse,            // another process holds the file exclusively
  kCorrupt,          // the bytes on disk do not form a valid file
  kIoError,          // the operating system refused a read, write or sync
  kInvalidArgument,  // the caller asked for something impossible
  kNotSupported,     // a valid file feature this engine does not write
  kEncoding,         // text the table's code page cannot hold
  kSyntax,           // malformed expression
  kReadOnly,         // writing to a file or field type that is read-only here
  kState,            // wrong state: no record, not in edit mode, file closed
};

class Status {
 public:
  Status() = default;
  Status(Code code, std::string message) : code_(code), message_(std::move(message)) {}

  static Status ok() { return {}; }
  static Status notFound(std::string m) { return {Code::kNotFound, std::move(m)}; }
  static Status inUse(std::string m) { return {Code::kInUse, std::move(m)}; }
  static Status corrupt(std::string m) { return {Code::kCorrupt, std::move(m)}; }
  static Status ioError(std::string m) { return {Code::kIoError, std::move(m)}; }
  static Status invalid(std::string m) { return {Code::kInvalidArgument, std::move(m)}; }
  static Status notSupported(std::string m) { return {Code::kNotSupported, std::move(m)}; }
  static Status encoding(std::string m) { return {Code::kEncoding, std::move(m)}; }
  static Status syntax(std::string m) { return {Code::kSyntax, std::move(m)}; }
  static Status readOnly(std::string m) { return {Code::kReadOnly, std::move(m)}; }
  static Status state(std::string m) { return {Code::kState, std::move(m)}; }

  bool isOk() const { return code_ == Code::kOk; }
  explicit operator bool() const { return isOk(); }
  Code code() const { return code_; }
  const std::string& message() const { return message_; }
  // "Corrupt: header length 12 is shorter than the field list"
  std::string toString() const;

 private:
  Code code_ = Code::kOk;
  std::string message_;
};

const char* codeName(Code code);

}  // namespace xbase
