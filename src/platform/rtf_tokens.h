// RtfTokenizer: splits RTF bytes into groups, control words, control
// symbols, hex escapes and text; RtfCodePages: the single- and multi-byte
// code pages RTF text is stored in. Shared by the RTF reader and writer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <map>
#include <memory>

namespace platform {

struct RtfToken {
  enum Kind {
    kEnd,            // no more input
    kGroupOpen,      // {
    kGroupClose,     // }
    kControlWord,    // \word or \wordN
    kControlSymbol,  // \~ \- \_ \* \{ \} \\ and the like; symbol holds the character
    kHexByte,        // \'hh; param holds the byte
    kText,           // a run of plain bytes (line breaks are not text in RTF)
  };
  Kind kind = kEnd;
  QByteArrayView word;  // control word name, or the text run
  bool hasParam = false;
  int param = 0;  // numeric parameter, saturated to the int range
  char symbol = 0;
};

class RtfTokenizer {
 public:
  explicit RtfTokenizer(QByteArrayView bytes) : bytes_(bytes) {}
  RtfToken next();
  // Steps over n raw bytes (the data of \binN), never past the end.
  void skipBytes(qint64 n);
  qsizetype position() const { return pos_; }
  bool atEnd() const { return pos_ >= bytes_.size(); }

 private:
  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

// Windows-1252, the code page of the RTF this program writes: the character
// of a byte, and the byte of a character (-1 when the code page has none).
QChar windows1252Char(unsigned char byte);
int windows1252Byte(QChar c);

// Decoders for the code pages an RTF file names (\ansicpgN, a font's
// \fcharsetN). A code page the platform cannot decode reads as Windows-1252,
// so that text still loads rather than the whole file failing.
class RtfCodePages {
 public:
  // Bytes of code page cp, decoded. Multi-byte code pages keep a partial
  // character between calls until reset().
  QString decode(int cp, QByteArrayView bytes);
  void reset();
  // The code page of a font's \fcharset; 0 when the charset means "the
  // document's code page".
  static int codePageOfCharset(int charset);

 private:
  QStringDecoder* decoderFor(int cp);
  std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

}  // namespace platform
