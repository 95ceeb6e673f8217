/*
 * Reads and writes the tagged byte stream that designs are kept in. LayoutWriter appends tagged
 * values to a byte array and records the first text it cannot encode. LayoutReader walks a byte
 * array by position; its first failure records a message and moves the position to the end, so
 * every later read fails quietly and callers can check ok() once after a run of reads. Each object
 * record is the four-byte signature, the class name, the object name, property path/value pairs
 * and two End tags; a registry of lower-cased class names builds the objects. TGLabelObjectFiler
 * puts records into design lists, files, clones, pastes and reports, and pictures get their own
 * framing of class name and length.
 */
#include "layout/layout_stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "layout/graphic_control.h"
#include "xbase/codepage.h"

namespace layout {

// The messages readers record; readRecord replaces the %s of kClassNotFound with the class name it
// could not find.
const char kInvalidPropertyValue[] = "Invalid property value";
const char kInvalidStreamFormat[] = "Invalid stream format";
const char kClassNotFound[] = "Class %s not found";
const char kPropertyDoesNotExist[] = "Property does not exist";
const char kStreamReadError[] = "Stream read error";

namespace {

// Every object record begins with these four bytes; readRecord fails with kInvalidStreamFormat on
// any others.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

// Little-endian 32-bit read: the bytes 01 02 00 00 give 0x201, which is 513.
uint32_t le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Appends the low `bytes` bytes of v, least significant first; a negative value cast to uint64_t
// keeps its two's-complement bytes, so -2 written in one byte is 0xFE.
void appendLe(QByteArray& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

QString invalidValue() {
  return QString::fromLatin1(kInvalidPropertyValue);
}

}  // namespace

// --- Extended floats ---------------------------------------------------------

double extendedToDouble(const uint8_t b[10]) {
  // An 80-bit extended float: eight bytes of mantissa with an explicit integer bit, then a 15-bit
  // exponent biased by 16383, with the sign in the top bit.
  uint64_t mantissa = 0;
  // b[7] is the most significant mantissa byte, so the loop runs from 7 down to 0.
  for (int i = 7; i >= 0; --i) mantissa = mantissa << 8 | b[i];
  const int signExp = b[8] | b[9] << 8;
  const bool negative = (signExp & 0x8000) != 0;
  const int exponent = signExp & 0x7FFF;
  double v;
  if (exponent == 0x7FFF) {
    // Shifting out the explicit integer bit leaves only the fraction: a zero fraction is infinity,
    // anything else is NaN.
    v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                             : std::numeric_limits<double>::quiet_NaN();
  } else if (exponent == 0 && mantissa == 0) {
    v = 0;
  } else {
    // The mantissa is read as an integer with its binary point after bit 63, hence the extra -63:
    // 1.0 is mantissa 0x8000000000000000 with exponent 16383, giving 2^63 x 2^-63 = 1.
    v = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  }
  return negative ? -v : v;
}

void doubleToExtended(double value, uint8_t b[10]) {
  uint64_t mantissa = 0;
  int exponent = 0;
  // signbit also catches -0.0, which is written as zero mantissa and exponent with the sign bit
  // set.
  const bool negative = std::signbit(value);
  if (std::isnan(value)) {
    exponent = 0x7FFF;
    // A quiet NaN: the integer bit and the top fraction bit are set.
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(value)) {
    exponent = 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (value != 0) {
    int e = 0;
    // frexp splits value into m x 2^e; for 1.0 it gives m 0.5 and e 1, so the mantissa becomes
    // 0x8000000000000000 and the exponent 16383.
    const double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
    // m is below 1, so m x 2^64 stays below 2^64 and the 53 bits of a double fit without loss.
    mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
    exponent = e - 1 + 16383;
  }
  // The mantissa is stored least significant byte first, then the sign and exponent little-endian
  // in bytes 8 and 9.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const int signExp = exponent | (negative ? 0x8000 : 0);
  b[8] = static_cast<uint8_t>(signExp & 0xFF);
  b[9] = static_cast<uint8_t>(signExp >> 8);
}

// --- Writer ------------------------------------------------------------------

bool LayoutWriter::encode(const QString& text, QByteArray* out) {
  // Pure ASCII text skips the code page, because toLatin1 gives exactly one byte per character for
  // it.
  bool ascii = true;
  for (QChar c : text) {
    if (c.unicode() >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    *out = text.toLatin1();
    return true;
  }
  std::string bytes;
  // Any other text goes through Windows-1252, starting from the UTF-8 that toStdString gives.
  const xbase::Status s = xbase::CodePage::windows1252().encode(text.toStdString(), &bytes);
  if (!s) {
    // Only the first failure is kept. The character that cannot be stored is found by encoding
    // each character of the text on its own.
    if (error_.isEmpty()) {
      QString bad;
      for (QChar c : text) {
        std::string one;
        if (!xbase::CodePage::windows1252().encode(QString(c).toStdString(), &one)) {
          bad = c;
          break;
        }
      }
      error_ = QStringLiteral("The character \"%1\" cannot be stored in a design.").arg(bad);
    }
    // On failure the output is empty, so writeShortText and writeString, which ignore the result,
    // write an empty text while error_ keeps the message.
    out->clear();
    return false;
  }
  *out = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return true;
}

// Untagged text with a one-byte length, used for names, property paths and set members; encoded
// bytes past 255 are cut off.
void LayoutWriter::writeShortText(const QString& text) {
  QByteArray bytes;
  encode(text, &bytes);
  if (bytes.size() > 255) bytes.truncate(255);
  bytes_.append(static_cast<char>(bytes.size()));
  bytes_.append(bytes);
}

// Takes the smallest of three tags: 100 goes as Int8, 1000 as Int16 and 100000 as Int32. Beyond 32
// bits only the low four bytes are written.
void LayoutWriter::writeInteger(int64_t v) {
  if (v >= -128 && v <= 127) {
    writeTag(ValueTag::Int8);
    appendLe(bytes_, static_cast<uint64_t>(v), 1);
  } else if (v >= -32768 && v <= 32767) {
    writeTag(ValueTag::Int16);
    appendLe(bytes_, static_cast<uint64_t>(v), 2);
  } else {
    writeTag(ValueTag::Int32);
    appendLe(bytes_, static_cast<uint64_t>(v), 4);
  }
}

// Up to 255 encoded bytes use String with a one-byte length; anything longer uses LString with a
// four-byte length.
void LayoutWriter::writeString(const QString& text) {
  QByteArray bytes;
  encode(text, &bytes);
  if (bytes.size() <= 255) {
    writeTag(ValueTag::String);
    bytes_.append(static_cast<char>(bytes.size()));
  } else {
    writeTag(ValueTag::LString);
    appendLe(bytes_, static_cast<uint64_t>(bytes.size()), 4);
  }
  bytes_.append(bytes);
}

void LayoutWriter::writeIdent(const QString& name) {
  writeTag(ValueTag::Ident);
  writeShortText(name);
}

// The zero byte after the members reads back as a member of length zero, which readSet takes as
// the end of the set.
void LayoutWriter::writeSet(const QStringList& members) {
  writeTag(ValueTag::Set);
  for (const QString& m : members) writeShortText(m);
  bytes_.append('\0');
}

// A four-byte little-endian length, then the bytes as they are.
void LayoutWriter::writeBinary(QByteArrayView data) {
  writeTag(ValueTag::Binary);
  appendLe(bytes_, static_cast<uint64_t>(data.size()), 4);
  bytes_.append(data);
}

void LayoutWriter::writeFloat(double value) {
  writeTag(ValueTag::Extended);
  uint8_t b[10];
  doubleToExtended(value, b);
  bytes_.append(reinterpret_cast<const char*>(b), 10);
}

// Named colours are written as identifiers and all others as integers; readColor accepts either
// form.
void LayoutWriter::writeColor(TColor color) {
  const QString name = colorName(color);
  if (name.isEmpty()) {
    writeInteger(color);
  } else {
    writeIdent(name);
  }
}

// Writes back a value that readValue produced. Integer tags are chosen again by size and string
// tags by length, so the tag written can differ from v.tag.
void LayoutWriter::writeValue(const TaggedValue& v) {
  switch (v.tag) {
    case ValueTag::End:
    case ValueTag::Nil:
    case ValueTag::False:
    case ValueTag::True:
      writeTag(v.tag);
      break;
    case ValueTag::List:
      writeTag(ValueTag::List);
      for (const TaggedValue& item : v.items) writeValue(item);
      writeTag(ValueTag::End);
      break;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
      writeInteger(v.integer);
      break;
    case ValueTag::Extended:
      writeFloat(v.number);
      break;
    case ValueTag::String:
    case ValueTag::LString:
      writeString(v.text);
      break;
    case ValueTag::Ident:
      writeIdent(v.text);
      break;
    case ValueTag::Binary:
      writeBinary(v.bytes);
      break;
    case ValueTag::Set:
      writeSet(v.members);
      break;
    // Within an item, even indexes hold the path and odd indexes its value.
    case ValueTag::Collection:
      // Items are lists of (identifier path, value) pairs.
      writeTag(ValueTag::Collection);
      for (const TaggedValue& item : v.items) {
        writeTag(ValueTag::List);
        // The i + 1 bound means a trailing path with no value is not written.
        for (size_t i = 0; i + 1 < item.items.size(); i += 2) {
          // The path is written untagged, because readValueAt reads it back with readShortText.
          writeShortText(item.items[i].text);
          writeValue(item.items[i + 1]);
        }
        writeTag(ValueTag::End);
      }
      writeTag(ValueTag::End);
      break;
  }
}

// --- Reader ------------------------------------------------------------------

void LayoutReader::fail(const QString& message) {
  // Keeps only the first message. Moving pos_ to the end makes every later need() fail, so one bad
  // read stops all the reads after it.
  if (error_.isEmpty()) error_ = message;
  pos_ = data_.size();
}

// Fails without a new message when the reader has already failed; a negative n or more bytes than
// remain fails with kStreamReadError.
bool LayoutReader::need(qsizetype n) {
  if (!ok()) return false;
  if (n < 0 || n > remaining()) {
    fail(QString::fromLatin1(kStreamReadError));
    return false;
  }
  return true;
}

bool LayoutReader::readRaw(void* out, qsizetype n) {
  if (!need(n)) return false;
  std::memcpy(out, data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  return true;
}

uint8_t LayoutReader::readByte() {
  if (!need(1)) return 0;
  return static_cast<uint8_t>(data_[pos_++]);
}

// Does not advance the position; on exhausted data it fails the reader just as a read would.
uint8_t LayoutReader::peekByte() {
  if (!need(1)) return 0;
  return static_cast<uint8_t>(data_[pos_]);
}

// A one-byte length, then that many bytes returned raw, without code-page decoding; readRecord
// uses these as property paths.
QByteArray LayoutReader::readShortBytes() {
  const qsizetype n = readByte();
  if (!need(n)) return {};
  QByteArray out(data_.data() + pos_, n);
  pos_ += n;
  return out;
}

QString LayoutReader::readText(qsizetype n) {
  if (!need(n)) return {};
  const std::string_view bytes(data_.data() + pos_, static_cast<size_t>(n));
  pos_ += n;
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Any byte of 0x80 or above decodes the whole text from Windows-1252, matching what encode
  // writes.
  if (ascii) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QString::fromStdString(xbase::CodePage::windows1252().decode(bytes));
}

QString LayoutReader::readShortText() {
  const qsizetype n = readByte();
  return readText(n);
}

ValueTag LayoutReader::readTag() {
  return static_cast<ValueTag>(readByte());
}

bool LayoutReader::atEndOfList() {
  // The End tag is the byte zero, and it is consumed only when present. A failed peekByte also
  // returns 0, so the ok() check keeps a failed reader from reporting the end of a list.
  if (peekByte() != 0 || !ok()) return false;
  ++pos_;
  return true;
}

// Accepts any of the three integer tags and sign-extends: an Int8 byte 0xFE gives -2, and Int16
// bytes FF 7F give 32767.
int32_t LayoutReader::readInteger() {
  uint8_t b[4] = {0, 0, 0, 0};
  switch (readTag()) {
    case ValueTag::Int8:
      readRaw(b, 1);
      return static_cast<int8_t>(b[0]);
    case ValueTag::Int16:
      readRaw(b, 2);
      return static_cast<int16_t>(b[0] | b[1] << 8);
    case ValueTag::Int32:
      readRaw(b, 4);
      return static_cast<int32_t>(le32(b));
    default:
      if (ok()) fail(invalidValue());
      return 0;
  }
}

// The bounds are inclusive. The value is returned even when it is out of range; only the reader is
// failed.
int32_t LayoutReader::readInteger(int32_t lowest, int32_t highest) {
  const int32_t v = readInteger();
  if (ok() && (v < lowest || v > highest)) fail(invalidValue());
  return v;
}

// A float may have been stored as an integer. Any tag other than Extended goes to readInteger,
// which fails on non-integer tags.
double LayoutReader::readFloat() {
  if (ok() && peekTag() == ValueTag::Extended) {
    readTag();
    uint8_t b[10];
    if (!readRaw(b, 10)) return 0;
    return extendedToDouble(b);
  }
  return readInteger();
}

QString LayoutReader::readString(qsizetype maxLength) {
  switch (readTag()) {
    case ValueTag::String: {
      const qsizetype n = readByte();
      // The one-byte length is checked against maxLength before any text is read.
      if (ok() && n > maxLength) {
        fail(invalidValue());
        return {};
      }
      return readText(n);
    }
    case ValueTag::LString: {
      uint8_t b[4];
      if (!readRaw(b, 4)) return {};
      const uint32_t n = le32(b);
      // A length past the end of the data is checked first, so it fails as a read error rather
      // than as an invalid value.
      if (n > static_cast<uint64_t>(remaining())) {
        fail(QString::fromLatin1(kStreamReadError));
        return {};
      }
      // One byte is one character in Windows-1252.
      if (n > static_cast<uint64_t>(maxLength)) {
        fail(invalidValue());
        return {};
      }
      return readText(static_cast<qsizetype>(n));
    }
    default:
      if (ok()) fail(invalidValue());
      return {};
  }
}

QString LayoutReader::readIdent() {
  if (readTag() != ValueTag::Ident) {
    if (ok()) fail(invalidValue());
    return {};
  }
  return readShortText();
}

bool LayoutReader::readBoolean() {
  switch (readTag()) {
    case ValueTag::False:
      return false;
    case ValueTag::True:
      return true;
    default:
      if (ok()) fail(invalidValue());
      return false;
  }
}

QStringList LayoutReader::readSet() {
  QStringList members;
  if (readTag() != ValueTag::Set) {
    if (ok()) fail(invalidValue());
    return members;
  }
  // Each member takes at least its length byte, so the loop ends within
  // the data whatever it holds.
  while (ok()) {
    const QString m = readShortText();
    // A zero length byte ends the set. A failed readShortText also returns empty text, so the loop
    // ends then too.
    if (m.isEmpty()) break;
    // A set may hold at most kMaxSetMembers members; one more fails the read and returns nothing.
    if (members.size() >= kMaxSetMembers) {
      fail(invalidValue());
      return {};
    }
    members << m;
  }
  return members;
}

QByteArray LayoutReader::readBinary(qsizetype maxBytes) {
  if (readTag() != ValueTag::Binary) {
    if (ok()) fail(invalidValue());
    return {};
  }
  uint8_t b[4];
  if (!readRaw(b, 4)) return {};
  const uint32_t n = le32(b);
  if (n > static_cast<uint64_t>(remaining())) {
    fail(QString::fromLatin1(kStreamReadError));
    return {};
  }
  if (n > static_cast<uint64_t>(maxBytes)) {
    fail(invalidValue());
    return {};
  }
  QByteArray out(data_.data() + pos_, static_cast<qsizetype>(n));
  pos_ += n;
  return out;
}

TColor LayoutReader::readColor() {
  if (ok() && peekTag() == ValueTag::Ident) {
    const QString name = readIdent();
    TColor c = clBlack;
    if (ok() && !colorFromName(name, &c)) fail(invalidValue());
    return c;
  }
  return readInteger();
}

// Each line may be no longer than the smaller of kMaxTextLength and what is left of maxCharacters:
// with 100 allowed and 60 already read, the next line may hold 40.
QStringList LayoutReader::readStringList(qsizetype maxLines, qsizetype maxCharacters) {
  QStringList lines;
  if (readTag() != ValueTag::List) {
    if (ok()) fail(invalidValue());
    return lines;
  }
  qsizetype characters = 0;
  while (ok() && !atEndOfList()) {
    if (!ok()) break;
    // More than maxLines lines fails the read and returns no lines at all.
    if (lines.size() >= maxLines) {
      fail(invalidValue());
      return {};
    }
    lines << readString(std::min<qsizetype>(kMaxTextLength, maxCharacters - characters));
    characters += lines.back().size();
  }
  return lines;
}

// Each top-level read starts a fresh budget of kMaxPlainValues, which is shared by every nested
// value.
bool LayoutReader::readValue(TaggedValue* out) {
  int budget = kMaxPlainValues;
  return readValueAt(out, 0, &budget);
}

// Consumes one value of any kind, with all the same checks, and throws it away.
bool LayoutReader::skipValue() {
  TaggedValue ignored;
  int budget = kMaxPlainValues;
  return readValueAt(&ignored, 0, &budget);
}

// Reads one value recursively. depth counts the levels of lists, and budget is shared by the whole
// tree.
bool LayoutReader::readValueAt(TaggedValue* out, int depth, int* budget) {
  if (!ok()) return false;
  // The tag is only peeked, because the typed readers below consume it themselves.
  const ValueTag tag = peekTag();
  if (!ok()) return false;
  // Every value counts, so that lists of lists cannot multiply what a few
  // bytes cost in memory.
  if (--*budget < 0) {
    fail(invalidValue());
    return false;
  }
  out->tag = tag;
  switch (tag) {
    case ValueTag::End:
      // An end where a value belongs is not a value.
      fail(invalidValue());
      return false;
    case ValueTag::Nil:
    case ValueTag::False:
    case ValueTag::True:
      readTag();
      return true;
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
      out->integer = readInteger();
      return ok();
    case ValueTag::Extended:
      out->number = readFloat();
      return ok();
    case ValueTag::String:
    case ValueTag::LString:
      out->text = readString(std::numeric_limits<qsizetype>::max());
      return ok();
    case ValueTag::Ident:
      out->text = readIdent();
      return ok();
    case ValueTag::Binary:
      out->bytes = readBinary();
      return ok();
    case ValueTag::Set:
      out->members = readSet();
      return ok();
    case ValueTag::List:
    case ValueTag::Collection:
      break;
    default:
      fail(invalidValue());
      return false;
  }
  // Only lists and collections nest, so the depth is checked only here, before the tag is
  // consumed.
  if (depth >= kMaxDepth) {
    fail(invalidValue());
    return false;
  }
  readTag();
  while (ok() && !atEndOfList()) {
    if (!ok()) return false;
    if (tag == ValueTag::List) {
      out->items.emplace_back();
      if (!readValueAt(&out->items.back(), depth + 1, budget)) return false;
      continue;
    }
    // A collection item: a list of property entries.
    if (readTag() != ValueTag::List || --*budget < 0) {
      if (ok()) fail(invalidValue());
      return false;
    }
    TaggedValue item;
    item.tag = ValueTag::List;
    while (ok() && !atEndOfList()) {
      if (!ok()) return false;
      TaggedValue path;
      path.tag = ValueTag::Ident;
      // The path is stored as an Ident value at an even index, which is the layout writeValue
      // writes back.
      path.text = readShortText();
      TaggedValue value;
      // Values inside an item sit two levels deeper: one for the collection and one for the item.
      if (!readValueAt(&value, depth + 2, budget)) return false;
      item.items.push_back(std::move(path));
      item.items.push_back(std::move(value));
    }
    out->items.push_back(std::move(item));
  }
  return ok();
}

// --- Class registry ------------------------------------------------------------

namespace {

// A function-local static is built on first use, so registrations made during other static
// initialisation still find it constructed.
QHash<QString, ObjectFactory>& registry() {
  static QHash<QString, ObjectFactory> classes;
  return classes;
}

}  // namespace

void registerLayoutClass(const QString& className, ObjectFactory factory) {
  // Lower-cased keys make lookups ignore case; registering the same name again replaces the
  // earlier factory.
  registry().insert(className.toLower(), std::move(factory));
}

bool isLayoutClassRegistered(const QString& className) {
  return registry().contains(className.toLower());
}

// Returns null for an unknown class; otherwise each call asks the factory for a new object.
std::unique_ptr<TGGraphicControl> createLayoutObject(const QString& className) {
  const auto it = registry().constFind(className.toLower());
  if (it == registry().constEnd()) return nullptr;
  return (*it)();
}

// --- Pictures -------------------------------------------------------------------

bool decodePicture(QByteArrayView block, StoredPicture* out) {
  // The block starts with a short class name. A bitmap then has a four-byte length of its file
  // bytes, a metafile a length that counts its own four bytes, and an icon takes the rest of the
  // block.
  LayoutReader r(block);
  const QString kind = r.readShortText();
  if (!r.ok()) return false;
  QByteArray data;
  if (kind == QLatin1String("TBitmap")) {
    uint8_t b[4];
    if (!r.readRaw(b, 4)) return false;
    const uint32_t n = le32(b);
    // A bitmap file header alone is 14 bytes, so any shorter length cannot hold a bitmap.
    if (n < 14 || n > static_cast<uint64_t>(r.remaining())) return false;
    data = block.sliced(r.position(), n).toByteArray();
    if (!data.startsWith("BM")) return false;
  } else if (kind == QLatin1String("TMetafile")) {
    uint8_t b[4];
    if (!r.readRaw(b, 4)) return false;
    const uint32_t n = le32(b);
    // n counts its own four bytes. Testing n < 4 first keeps the unsigned n - 4 from wrapping
    // around.
    if (n < 4 || n - 4 > static_cast<uint64_t>(r.remaining())) return false;
    data = block.sliced(r.position(), n - 4).toByteArray();
  } else if (kind == QLatin1String("TIcon")) {
    // An icon has no length: it takes everything after its class name.
    data = block.sliced(r.position()).toByteArray();
  } else {
    return false;
  }
  out->className = kind;
  out->data = std::move(data);
  return true;
}

// The reverse of decodePicture. Classes other than TBitmap and TMetafile get no length, the same
// framing as an icon.
QByteArray encodePicture(const StoredPicture& picture) {
  QByteArray out;
  const QByteArray name = picture.className.toLatin1();
  out.append(static_cast<char>(name.size()));
  out.append(name);
  if (picture.className == QLatin1String("TBitmap")) {
    appendLe(out, static_cast<uint64_t>(picture.data.size()), 4);
  } else if (picture.className == QLatin1String("TMetafile")) {
    appendLe(out, static_cast<uint64_t>(picture.data.size()) + 4, 4);
  }
  out.append(picture.data);
  return out;
}

// --- Records and design lists ----------------------------------------------------

void TGLabelObjectFiler::writeRecord(LayoutWriter& w, const TGGraphicControl& object) {
  // Record layout. The first End closes the properties; the second closes the list of owned
  // objects, which is empty and which readRecord requires.
  w.writeRaw(QByteArrayView(kSignature, 4));
  w.writeShortText(object.className());
  w.writeShortText(object.name());
  object.writeProperties(w);
  w.writeTag(ValueTag::End);
  w.writeTag(ValueTag::End);
}

void TGLabelObjectFiler::writeDesignList(LayoutWriter& w,
                                         const std::vector<TGGraphicControl*>& objects) {
  // A design list is a List tag, one record for each object, then End.
  w.writeTag(ValueTag::List);
  for (const TGGraphicControl* o : objects) writeRecord(w, *o);
  w.writeTag(ValueTag::End);
}

QByteArray TGLabelObjectFiler::designBytes(const std::vector<TGGraphicControl*>& objects,
                                           double zoom, QString* error) {
  LayoutWriter w;
  w.setZoom(zoom);
  writeDesignList(w, objects);
  // Returns empty bytes when the writer failed; the message is in *error.
  if (error) *error = w.error();
  return w.ok() ? w.takeBytes() : QByteArray();
}

namespace {

bool readRecord(LayoutReader& r, const ReadOptions& options, int* nextName, ObjectList* out) {
  char signature[4];
  if (!r.readRaw(signature, 4)) return false;
  if (std::memcmp(signature, kSignature, 4) != 0) {
    r.fail(QString::fromLatin1(kInvalidStreamFormat));
    return false;
  }
  const QString className = r.readShortText();
  if (!r.ok()) return false;
  std::unique_ptr<TGGraphicControl> object = createLayoutObject(className);
  if (!object) {
    r.fail(QString::fromLatin1(kClassNotFound).replace(QLatin1String("%s"), className));
    return false;
  }
  const QString stored = r.readShortText();
  if (!r.ok()) return false;
  QString name = stored;
  // Unless names are kept, each object is named ComponentN with the first N from nextName up to
  // 1000 that nameInUse does not claim. With Component0 and Component1 in use, the first object
  // gets Component2 and the search goes on at 3. If every N up to 1000 is taken, the stored name
  // stays.
  if (!options.keepNames) {
    // Names given in this read count up, so the search goes on from the
    // last one.
    for (int n = *nextName; n <= 1000; ++n) {
      const QString candidate = QStringLiteral("Component") + QString::number(n);
      if (options.nameInUse && options.nameInUse(candidate)) continue;
      name = candidate;
      *nextName = n + 1;
      break;
    }
  }
  object->setName(name);
  // Properties are read with loading set; loaded() runs once at the end, after any paste offset
  // has been applied.
  object->setLoading(true);
  while (!r.atEndOfList()) {
    if (!r.ok()) return false;
    const QByteArray path = r.readShortBytes();
    if (!r.ok()) return false;
    // readProperty refuses paths it does not know. Only an On... path whose value is an identifier
    // is skipped; any other unknown path fails the read.
    if (!object->readProperty(path, r)) {
      // Event handlers name methods of the form that held the design;
      // nothing here has them, and they never stop a read.
      if (path.startsWith("On") && r.peekTag() == ValueTag::Ident) {
        r.readIdent();
      } else {
        r.fail(QString::fromLatin1(kPropertyDoesNotExist));
      }
    }
    if (!r.ok()) return false;
  }
  // Layout objects own no objects.
  if (!r.atEndOfList()) {
    if (r.ok()) r.fail(QString::fromLatin1(kInvalidStreamFormat));
    return false;
  }
  object->setLoading(false);
  // A non-zero offset moves the object right and down by the same amount, keeping its size.
  if (options.offset != 0) {
    object->setLoading(true);
    object->setBounds(object->left() + options.offset, object->top() + options.offset,
                      object->width(), object->height());
    object->setLoading(false);
  }
  object->loaded();
  out->push_back(std::move(object));
  return true;
}

}  // namespace

bool TGLabelObjectFiler::readDesignList(LayoutReader& r, const ReadOptions& options,
                                        ObjectList* out) {
  if (r.readTag() != ValueTag::List) {
    if (r.ok()) r.fail(invalidValue());
    return false;
  }
  // The name search starts again at Component0 for each list, so each band of a report searches
  // from the beginning.
  int nextName = 0;
  int count = 0;
  while (!r.atEndOfList()) {
    if (!r.ok()) return false;
    // More than kMaxDesignObjects records fails the read before the extra record is read.
    if (++count > kMaxDesignObjects) {
      r.fail(invalidValue());
      return false;
    }
    if (!readRecord(r, options, &nextName, out)) return false;
  }
  return r.ok();
}

// --- Files -------------------------------------------------------------------------

bool TGLabelObjectFiler::writeFile(const QString& path, const QByteArray& bytes, QString* error) {
  // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
  // write leaves the old file as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    *error = QStringLiteral("Cannot create file %1").arg(QDir::toNativeSeparators(path));
    return false;
  }
  return true;
}

// A missing file is not an error: the result is true, with *exists false and *bytes left
// untouched.
bool TGLabelObjectFiler::readFile(const QString& path, QByteArray* bytes, bool* exists,
                                  QString* error) {
  *exists = QFileInfo::exists(path);
  if (!*exists) return true;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path));
    return false;
  }
  *bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) {
    *error = QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path));
    return false;
  }
  return true;
}

}  // namespace layout
namespace layout {

// --- Files of designs ---------------------------------------------------------------

namespace {

// Returns an empty string on success. If encoding failed, the file is not written and the writer's
// message is returned; otherwise any write error is returned.
QString writeList(const QString& path, const std::vector<TGGraphicControl*>& objects) {
  LayoutWriter w;
  TGLabelObjectFiler::writeDesignList(w, objects);
  QString error = w.error();
  if (w.ok()) TGLabelObjectFiler::writeFile(path, w.bytes(), &error);
  return error;
}

}  // namespace

TGLabelObjectFiler::FileRead TGLabelObjectFiler::ReadSurface(const QString& path,
                                                             const ReadOptions& options) {
  FileRead result;
  QByteArray bytes;
  bool exists = false;
  // A missing file gives no objects and no error.
  if (!readFile(path, &bytes, &exists, &result.error) || !exists) return result;
  LayoutReader r(bytes);
  if (!readDesignList(r, options, &result.objects)) result.error = r.error();
  return result;
}

// The design name is trimmed; when it is empty, the message names only the file. The reader's
// error follows on a new line after \r\n.
QString TGLabelObjectFiler::unreadableFile(const QString& path, const QString& designName,
                                           const QString& error) {
  const QString file = QFileInfo(path).fileName();
  const QString design = designName.trimmed();
  const QString which = design.isEmpty()
                            ? QStringLiteral("The layout file %1").arg(file)
                            : QStringLiteral("The design \"%1\" (%2)").arg(design, file);
  return which + QStringLiteral(" cannot be read:\r\n") + error;
}

QString TGLabelObjectFiler::WriteSurface(const QString& path,
                                         const std::vector<TGGraphicControl*>& objects) {
  return writeList(path, objects);
}

QString TGLabelObjectFiler::WriteSelection(const QString& path,
                                           const std::vector<TGGraphicControl*>& selection) {
  // An empty selection writes nothing and reports no error.
  if (selection.empty()) return {};
  return writeList(path, selection);
}

TGLabelObjectFiler::FileRead TGLabelObjectFiler::ReadPaste(const QString& path,
                                                           ReadOptions options) {
  // Pasted objects are moved 15 right and down from where they were stored.
  options.offset = 15;
  return ReadSurface(path, options);
}

// Copies an object by writing one record and reading it back, so the copy has every property that
// readProperty accepts and is named under options.
std::unique_ptr<TGGraphicControl> TGLabelObjectFiler::CloneObject(const TGGraphicControl& object,
                                                                  const ReadOptions& options,
                                                                  QString* error) {
  LayoutWriter w;
  // writeDesignList takes non-const pointers, but writeRecord only reads through a const
  // reference.
  writeDesignList(w, {const_cast<TGGraphicControl*>(&object)});
  if (!w.ok()) {
    *error = w.error();
    return nullptr;
  }
  LayoutReader r(w.bytes());
  ObjectList objects;
  if (!readDesignList(r, options, &objects) || objects.size() != 1) {
    *error = r.error();
    return nullptr;
  }
  return std::move(objects[0]);
}

// A report is one design list per band, then a List holding whatever settings writes, closed by
// End.
QString TGLabelObjectFiler::WriteReport(const Bands& bands, const SettingsWriter& settings,
                                        const QString& path) {
  LayoutWriter w;
  for (const auto& band : bands) writeDesignList(w, band);
  w.writeTag(ValueTag::List);
  if (settings) settings(w);
  w.writeTag(ValueTag::End);
  QString error = w.error();
  if (w.ok()) writeFile(path, w.bytes(), &error);
  return error;
}

QString TGLabelObjectFiler::ReadReport(const QString& path, const ReadOptions& options,
                                       std::array<ObjectList, 3>* out,
                                       const SettingsReader& settings) {
  QByteArray bytes;
  bool exists = false;
  QString error;
  if (!readFile(path, &bytes, &exists, &error)) return error;
  if (!exists) return {};
  LayoutReader r(bytes);
  // Reads exactly three design lists. The first failure returns its message, and the objects
  // already read stay in *out.
  for (ObjectList& band : *out) {
    if (!readDesignList(r, options, &band)) return r.error();
  }
  // The settings callback must read its entries and stop at the End, which the check below
  // consumes.
  if (r.readTag() != ValueTag::List) {
    if (r.ok()) r.fail(QString::fromLatin1(kInvalidPropertyValue));
  } else if (settings) {
    settings(r);
  }
  // Anything left before the End fails the read, and that includes entries written when no
  // settings reader is given. On success the error returned is empty.
  if (r.ok() && !r.atEndOfList() && r.ok()) r.fail(QString::fromLatin1(kInvalidPropertyValue));
  return r.error();
}

}  // namespace layout
