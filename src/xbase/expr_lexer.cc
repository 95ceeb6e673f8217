/*
 * Turns expression text into a token vector in one left-to-right pass. run skips blanks and
 * records each token's byte offset. It then lets scan dispatch on the first character to the name,
 * number, string, dotted-word or date scanner, or to the operator switch. Every token's text is a
 * view into the source, so the source must outlive the tokens, and a kEnd token closes every
 * successful result. charPosition and atPosition turn byte offsets into the 1-based character
 * positions that error messages quote.
 */
#include "xbase/expr_lexer.h"

#include <charconv>
#include <cstdio>

#include "xbase/expr_value.h"

namespace xbase::expr {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isAlpha(char c) {
  // ASCII letters and underscore only; any other byte that starts no token ends in the
  // unexpected-character error.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool equalsUpper(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (upperAscii(word[i]) != upper[i]) return false;
  return true;
}

// The character at offset for an error message: itself when it is printable
// UTF-8, otherwise its byte value.
std::string describeChar(std::string_view src, size_t offset) {
  unsigned char c = static_cast<unsigned char>(src[offset]);
  // The lead byte gives the sequence length; a byte that cannot lead one, a control byte or DEL,
  // or a cut-off or malformed sequence is shown as its hex value instead, e.g. "byte 0x01".
  size_t len = c < 0x80             ? 1
               : (c & 0xE0) == 0xC0 ? 2
               : (c & 0xF0) == 0xE0 ? 3
               : (c & 0xF8) == 0xF0 ? 4
                                    : 0;
  bool valid = len > 0 && offset + len <= src.size() && (c >= 0x20 && c != 0x7F);
  for (size_t i = 1; valid && i < len; ++i)
    valid = (static_cast<unsigned char>(src[offset + i]) & 0xC0) == 0x80;
  if (valid) return std::string(src.substr(offset, len));
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", c);
  return std::string("byte ") + hex;
}

class Lexer {
 public:
  explicit Lexer(std::string_view src) : src_(src) {}

  Status run(std::vector<Token>* out) {
    out->clear();
    for (;;) {
      while (pos_ < src_.size() && isSpace(src_[pos_])) ++pos_;
      Token t;
      t.offset = static_cast<uint32_t>(pos_);
      // The end token's offset is the source length, so "Unexpected end" errors point just past
      // the last character.
      if (pos_ >= src_.size()) {
        out->push_back(t);
        return Status::ok();
      }
      Status s = scan(&t);
      if (!s) return s;
      t.text = src_.substr(t.offset, pos_ - t.offset);
      // Every string delimiter is one byte, so dropping one byte at each end leaves the contents:
      // 'abc' gives abc.
      if (t.kind == Tok::kString) t.text = t.text.substr(1, t.text.size() - 2);
      out->push_back(t);
    }
  }

 private:
  // Returns '\0' past the end so lookahead needs no bounds check; '\0' matches no case in the
  // scanners.
  char at(size_t i) const { return i < src_.size() ? src_[i] : '\0'; }

  Status error(const std::string& what, size_t offset) const {
    return Status::syntax(what + atPosition(src_, static_cast<uint32_t>(offset)));
  }

  Status scan(Token* t) {
    char c = src_[pos_];
    if (isAlpha(c)) return scanName(t);
    // A dot starts a number only before a digit, so .5 is numeric while .T. and .AND. go to
    // scanDotted.
    if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) return scanNumber(t);
    switch (c) {
      case '"':
      case '\'':
        return scanString(t, c);
      case '[':
        return scanString(t, ']');
      case '.':
        return scanDotted(t);
      case '{':
        return scanDate(t);
    }
    size_t start = pos_;
    ++pos_;
    char next = at(pos_);
    // Consumes the second character of a two-character operator such as <=, <> or ** and returns
    // its kind.
    auto two = [&](Tok kind) {
      ++pos_;
      return kind;
    };
    switch (c) {
      case '(':
        t->kind = Tok::kLParen;
        break;
      case ')':
        t->kind = Tok::kRParen;
        break;
      case ',':
        t->kind = Tok::kComma;
        break;
      case '+':
        t->kind = Tok::kPlus;
        break;
      case '-':
        t->kind = Tok::kMinus;
        break;
      case '*':
        t->kind = next == '*' ? two(Tok::kPower) : Tok::kStar;
        break;
      case '/':
        t->kind = Tok::kSlash;
        break;
      case '%':
        t->kind = Tok::kPercent;
        break;
      case '^':
        t->kind = Tok::kPower;
        break;
      case '=':
        t->kind = next == '=' ? two(Tok::kExactEq) : Tok::kEq;
        break;
      case '<':
        t->kind = next == '=' ? two(Tok::kLe) : next == '>' ? two(Tok::kNe) : Tok::kLt;
        break;
      case '>':
        t->kind = next == '=' ? two(Tok::kGe) : Tok::kGt;
        break;
      case '#':
        t->kind = Tok::kNe;
        break;
      case '!':
        t->kind = next == '=' ? two(Tok::kNe) : Tok::kNot;
        break;
      case '$':
        t->kind = Tok::kDollar;
        break;
      default:
        return error("Unexpected character " + describeChar(src_, start), start);
    }
    return Status::ok();
  }

  Status scanName(Token* t) {
    size_t start = pos_;
    while (pos_ < src_.size() && (isAlpha(src_[pos_]) || isDigit(src_[pos_]))) ++pos_;
    std::string_view word = src_.substr(start, pos_ - start);
    // Bare AND, OR and NOT are operators, so no field can be called that.
    if (equalsUpper(word, "AND"))
      t->kind = Tok::kAnd;
    else if (equalsUpper(word, "OR"))
      t->kind = Tok::kOr;
    else if (equalsUpper(word, "NOT"))
      t->kind = Tok::kNot;
    else
      t->kind = Tok::kName;
    return Status::ok();
  }

  Status scanNumber(Token* t) {
    size_t start = pos_;
    while (isDigit(at(pos_))) ++pos_;
    // "1.AND." is 1 followed by .AND., so a dot belongs to the number only
    // when a digit follows it.
    if (at(pos_) == '.' && isDigit(at(pos_ + 1))) {
      ++pos_;
      while (isDigit(at(pos_))) ++pos_;
    }
    t->kind = Tok::kNumber;
    // Fixed format reads no exponent, and the span holds only digits and at most one dot; an
    // out-of-range value, or a parse that stops short of the span, is reported as too large.
    auto r = std::from_chars(src_.data() + start, src_.data() + pos_, t->number,
                             std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != src_.data() + pos_) return error("Number too large", start);
    return Status::ok();
  }

  Status scanString(Token* t, char close) {
    size_t start = pos_;
    // There are no escapes: the string ends at the first closing delimiter, so one kind of quote
    // can hold the others, as in [it's].
    size_t end = src_.find(close, pos_ + 1);
    if (end == std::string_view::npos) return error("Unterminated string starting", start);
    pos_ = end + 1;
    t->kind = Tok::kString;
    return Status::ok();
  }

  // .T. .F. .Y. .N. .AND. .OR. .NOT.
  Status scanDotted(Token* t) {
    size_t start = pos_;
    size_t end = start + 1;
    while (end < src_.size() && isAlpha(src_[end])) ++end;
    std::string_view word = src_.substr(start + 1, end - start - 1);
    // The letters must be closed by a dot and match a word in any case, e.g. .t. gives true; .X.
    // or a lone dot is an error.
    if (at(end) == '.') {
      struct Dotted {
        const char* word;
        Tok kind;
        bool value;
      };
      static constexpr Dotted kWords[] = {
          {"T", Tok::kLogical, true},  {"Y", Tok::kLogical, true}, {"F", Tok::kLogical, false},
          {"N", Tok::kLogical, false}, {"AND", Tok::kAnd, false},  {"OR", Tok::kOr, false},
          {"NOT", Tok::kNot, false},
      };
      for (const Dotted& d : kWords) {
        if (equalsUpper(word, d.word)) {
          t->kind = d.kind;
          t->logical = d.value;
          pos_ = end + 1;
          return Status::ok();
        }
      }
    }
    return error("Unexpected character .", start);
  }

  // {} is the empty date, {^YYYY-MM-DD} a date; the parts may also be split by / or .
  Status scanDate(Token* t) {
    size_t start = pos_;
    // The date ends at the first }, and spaces inside the braces are trimmed, so { } is the empty
    // date with value 0.
    size_t end = src_.find('}', pos_);
    if (end == std::string_view::npos) return error("Unterminated date starting", start);
    pos_ = end + 1;
    t->kind = Tok::kDate;
    std::string_view body = src_.substr(start + 1, end - start - 1);
    while (!body.empty() && body.front() == ' ') body.remove_prefix(1);
    while (!body.empty() && body.back() == ' ') body.remove_suffix(1);
    if (body.empty()) return Status::ok();
    int parts[3] = {0, 0, 0};
    size_t i = 1;
    // A dated body must start with ^ and hold three groups of one to four digits, split by -, / or
    // a dot.
    bool ok = body[0] == '^';
    for (int p = 0; ok && p < 3; ++p) {
      if (p > 0) {
        ok = i < body.size() && (body[i] == '-' || body[i] == '/' || body[i] == '.');
        ++i;
      }
      int digits = 0;
      // A fifth digit stops the group early, and the leftover digit then fails the separator or
      // end-of-body check.
      while (ok && i < body.size() && isDigit(body[i]) && digits < 4) {
        parts[p] = parts[p] * 10 + (body[i++] - '0');
        ++digits;
      }
      ok = ok && digits > 0;
    }
    if (ok && i == body.size()) t->date = julianFromYmd(parts[0], parts[1], parts[2]);
    // Any syntax mismatch leaves date at 0, as does a zero from julianFromYmd, and both give this
    // error.
    if (t->date == 0) return error("Invalid date (write {^YYYY-MM-DD})", start);
    return Status::ok();
  }

  std::string_view src_;
  size_t pos_ = 0;
};

}  // namespace

Status tokenize(std::string_view src, std::vector<Token>* out) {
  return Lexer(src).run(out);
}

uint32_t charPosition(std::string_view src, uint32_t offset) {
  uint32_t pos = 1;
  // Counts the bytes before offset that are not UTF-8 continuation bytes: in text starting with a
  // two-byte letter, offset 2 is position 2.
  for (size_t i = 0; i < offset && i < src.size(); ++i)
    if ((static_cast<unsigned char>(src[i]) & 0xC0) != 0x80) ++pos;
  return pos;
}

std::string atPosition(std::string_view src, uint32_t offset) {
  return " at position " + std::to_string(charPosition(src, offset));
}

}  // namespace xbase::expr
