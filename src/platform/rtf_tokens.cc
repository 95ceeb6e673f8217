// RtfTokenizer and RtfCodePages (see rtf_tokens.h).
#include "platform/rtf_tokens.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Letters only in the ASCII range; a control word's name is made of these, and its parameter is
// made of digits.
bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The value of one hex digit in either case, or -1, so the caller can reject a \' escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes 0x80-0x9F of Windows-1252; the rest of the upper half is Latin-1.
// The five unassigned bytes decode to the C1 control of the same value.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Returns one token per call and advances pos_. At the end of input, and after a lone trailing
// backslash, the token stays kEnd. CR, LF and NUL between tokens are skipped, and they also end a
// text run, so a line break never lands inside text.
RtfToken RtfTokenizer::next() {
  RtfToken t;
  const qsizetype n = bytes_.size();
  while (pos_ < n) {
    const char c = bytes_[pos_];
    if (c == '\r' || c == '\n' || c == '\0') {
      ++pos_;
      continue;
    }
    if (c == '{') {
      ++pos_;
      t.kind = RtfToken::kGroupOpen;
      return t;
    }
    if (c == '}') {
      ++pos_;
      t.kind = RtfToken::kGroupClose;
      return t;
    }
    // Plain text runs up to the next backslash, brace or line break: input "ab{" yields the text
    // "ab" and leaves the brace for the next call.
    if (c != '\\') {
      const qsizetype start = pos_;
      while (pos_ < n) {
        const char d = bytes_[pos_];
        if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n' || d == '\0') break;
        ++pos_;
      }
      t.kind = RtfToken::kText;
      t.word = bytes_.sliced(start, pos_ - start);
      return t;
    }
    // A backslash.
    ++pos_;
    if (pos_ >= n) return t;  // a lone backslash at the end: nothing more
    const char d = bytes_[pos_];
    // A control word is letters, then an optional parameter. A minus counts only when a digit
    // follows it, so in "\foo-x" the word has no parameter and the '-' starts text.
    if (isLetter(d)) {
      const qsizetype start = pos_;
      while (pos_ < n && isLetter(bytes_[pos_])) ++pos_;
      t.kind = RtfToken::kControlWord;
      t.word = bytes_.sliced(start, pos_ - start);
      bool negative = false;
      if (pos_ + 1 < n && bytes_[pos_] == '-' && isDigit(bytes_[pos_ + 1])) {
        negative = true;
        ++pos_;
      }
      if (pos_ < n && isDigit(bytes_[pos_])) {
        // Files from anywhere may carry absurd numbers: saturate rather
        // than overflow, and still consume every digit.
        long long v = 0;
        while (pos_ < n && isDigit(bytes_[pos_])) {
          // Accumulation stops once v reaches 2^32, well above INT_MAX, so v never overflows long
          // long. For example, \fs99999999999 still clamps to INT_MAX, with all eleven digits
          // consumed.
          if (v < (1LL << 32)) v = v * 10 + (bytes_[pos_] - '0');
          ++pos_;
        }
        // The sign is applied after the digits, so \li-99999999999 clamps to INT_MIN.
        if (negative) v = -v;
        v = std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max());
        t.hasParam = true;
        t.param = static_cast<int>(v);
      }
      if (pos_ < n && bytes_[pos_] == ' ') ++pos_;  // the delimiting space belongs to the word
      return t;
    }
    // Every case below is a one-character escape; pos_ now points past the character after the
    // backslash.
    ++pos_;
    if (d == '\'') {
      const int hi = pos_ < n ? hexValue(bytes_[pos_]) : -1;
      const int lo = pos_ + 1 < n ? hexValue(bytes_[pos_ + 1]) : -1;
      // A malformed \' escape consumes only the backslash and the quote; the loop goes on and
      // reads the following bytes as ordinary input.
      if (hi < 0 || lo < 0) continue;  // a broken escape is dropped
      pos_ += 2;
      t.kind = RtfToken::kHexByte;
      t.param = hi * 16 + lo;
      return t;
    }
    if (d == '\r' || d == '\n') {
      // A backslash before a line break is an old way of writing \par.
      t.kind = RtfToken::kControlWord;
      t.word = "par";
      return t;
    }
    // Any other character, including \, { and }, comes back as a symbol, and the reader decides
    // what it means.
    t.kind = RtfToken::kControlSymbol;
    t.symbol = d;
    return t;
  }
  return t;
}

// Clamped to the remaining length so pos_ never passes the end, even for a huge \bin parameter;
// zero or negative counts do nothing.
void RtfTokenizer::skipBytes(qint64 n) {
  if (n <= 0) return;
  pos_ += static_cast<qsizetype>(std::min<qint64>(n, bytes_.size() - pos_));
}

QChar windows1252Char(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return QChar(kHigh1252[byte - 0x80]);
  return QChar(byte);
}

// ASCII and 0xA0-0xFF map to themselves; anything else is looked up linearly in the 32-entry
// table. The u > 0xFF test keeps C1 entries in the table from matching, so U+0081 returns -1.
int windows1252Byte(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (kHigh1252[i] == u && u > 0xFF) return 0x80 + i;
  return -1;
}

// Charsets not listed, including 0, yield 0, and decode() itself reads code page 0 as
// Windows-1252.
int RtfCodePages::codePageOfCharset(int charset) {
  switch (charset) {
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 130:
      return 1361;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 254:
      return 437;
    case 255:
      return 850;
    default:
      return 0;
  }
}

// Decoders are created on first use and cached per code page, failures included as null entries,
// so each code page is resolved by name at most once.
QStringDecoder* RtfCodePages::decoderFor(int cp) {
  auto it = decoders_.find(cp);
  if (it != decoders_.end()) return it->second.get();
  QByteArray name;
  switch (cp) {
    case 437:
      name = "IBM437";
      break;
    case 850:
      name = "IBM850";
      break;
    case 932:
      name = "Shift_JIS";
      break;
    case 936:
      name = "GBK";
      break;
    case 949:
      name = "windows-949";
      break;
    case 950:
      name = "Big5";
      break;
    case 10000:
      name = "macintosh";
      break;
    case 65001:
      name = "UTF-8";
      break;
    default:
      // Windows code pages 1250-1258 and 874 are named by number; any other code page gets no name
      // and so no decoder.
      if ((cp >= 1250 && cp <= 1258) || cp == 874) name = "windows-" + QByteArray::number(cp);
  }
  std::unique_ptr<QStringDecoder> decoder;
  if (!name.isEmpty()) {
    decoder = std::make_unique<QStringDecoder>(name.constData());
    // A name the platform's converters do not support gives an invalid decoder; it is dropped so
    // that decode() falls back.
    if (!decoder->isValid()) decoder.reset();
  }
  QStringDecoder* result = decoder.get();
  decoders_.emplace(cp, std::move(decoder));  // unknown code pages are remembered as null
  return result;
}

// 1252 and 0 go straight to the table. Other code pages use their cached decoder, and one without
// a decoder falls through to the same byte-by-byte Windows-1252 mapping, one QChar per byte.
QString RtfCodePages::decode(int cp, QByteArrayView bytes) {
  if (cp != 1252 && cp != 0) {
    if (QStringDecoder* d = decoderFor(cp)) return d->decode(bytes);
  }
  QString s;
  s.reserve(bytes.size());
  for (char b : bytes) s.append(windows1252Char(static_cast<unsigned char>(b)));
  return s;
}

// Clears any partial multi-byte sequence held by each cached decoder, so a lead byte left at the
// end of one decode() call no longer combines with the next call's bytes.
void RtfCodePages::reset() {
  for (auto& [cp, d] : decoders_)
    if (d) d->resetState();
}

}  // namespace platform
