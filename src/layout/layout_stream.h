// The layout stream: the stored form of a design surface's objects, in the
// byte format designs have always had (label, envelope and report files, the
// design clipboard, clones and undo steps all pass through it).
//
// LayoutWriter and LayoutReader are the tagged values; TGLabelObjectFiler
// writes and reads object records and whole designs. Files come from
// anywhere, so the reader trusts nothing: every length is checked against
// what is left before anything is allocated or read, and every fault ends in
// one of the stream's own messages.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "layout/layout_values.h"

namespace layout {

class TGGraphicControl;

// The messages of a failed read.
extern const char kInvalidPropertyValue[];  // "Invalid property value"
extern const char kInvalidStreamFormat[];   // "Invalid stream format"
extern const char kClassNotFound[];         // "Class %s not found"
extern const char kPropertyDoesNotExist[];  // "Property does not exist"
extern const char kStreamReadError[];       // "Stream read error"

// --- What a design may hold --------------------------------------------------
//
// Every count, size and length a stream gives is held to what a design can
// show; beyond it the read stops with "Invalid property value", so that a
// small file cannot make a label cost seconds or gigabytes.

// Positions and sizes in pixels at zoom 1.0 (341 inches at 96 an inch), and
// so also the largest picture, 3D offset and character height.
constexpr int kMaxDesignPixels = 32767;
// Characters of one line of text: what a one-line edit box holds.
constexpr int kMaxTextLength = 32767;
// Digits a counter pads its number to.
constexpr int kMaxCounterDigits = 255;
// A caption: a counter's holds the texts around its number.
constexpr int kMaxCaptionLength = 2 * kMaxTextLength + kMaxCounterDigits + 1;
// Characters of a name: a field, a field's label, a font.
constexpr int kMaxNameLength = 255;
// Lines of a multi-line object, and characters in all of them.
constexpr int kMaxLines = 1000;
constexpr int kMaxLinesText = 65535;
// Labels a counter prints with one number.
constexpr int kMaxRepeatEach = 1000000;
// Width of a pen in pixels.
constexpr int kMaxPenWidth = 1000;
// Objects in one design list: the names objects are given run to 1000.
constexpr int kMaxDesignObjects = 1000;
// Members of a set (an enumeration has no more), and values in one list of
// plain values with all its nested lists.
constexpr int kMaxSetMembers = 256;
constexpr int kMaxPlainValues = 65536;

enum class ValueTag : uint8_t {
  End = 0,
  List = 1,
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  Ident = 7,
  False = 8,
  True = 9,
  Binary = 10,
  Set = 11,
  LString = 12,
  Nil = 13,
  Collection = 14,
};

// Any tagged value, for lists whose contents the reader does not know in
// advance (a report's settings).
struct TaggedValue {
  ValueTag tag = ValueTag::Nil;
  int64_t integer = 0;             // Int8/16/32
  double number = 0;               // Extended
  QString text;                    // String, LString, Ident
  QStringList members;             // Set
  QByteArray bytes;                // Binary
  std::vector<TaggedValue> items;  // List; Collection: one List per item

  bool isInteger() const {
    return tag == ValueTag::Int8 || tag == ValueTag::Int16 || tag == ValueTag::Int32;
  }
};

class LayoutWriter {
 public:
  const QByteArray& bytes() const { return bytes_; }
  QByteArray takeBytes() { return std::move(bytes_); }
  // The first text that Windows-1252 cannot hold makes the whole write fail;
  // this says which character.
  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }

  // Geometry is stored at zoom 1.0: positions and sizes of objects held at
  // another zoom are divided by this (a design's own are at 1.0 already).
  void setZoom(double zoom) { zoom_ = zoom > 0 ? zoom : 1.0; }
  double zoom() const { return zoom_; }

  void writeTag(ValueTag tag) { bytes_.append(static_cast<char>(tag)); }
  void writeRaw(QByteArrayView data) { bytes_.append(data); }
  // A length byte and the characters (class names, property paths,
  // identifiers, set members); longer texts are cut at 255 bytes.
  void writeShortText(const QString& text);
  void writeInteger(int64_t value);       // the smallest tag that holds it
  void writeString(const QString& text);  // tag 6, or 12 when longer than 255
  void writeIdent(const QString& name);
  void writeBoolean(bool value) { writeTag(value ? ValueTag::True : ValueTag::False); }
  void writeSet(const QStringList& members);
  void writeBinary(QByteArrayView data);
  void writeFloat(double value);  // 80-bit extended
  void writeColor(TColor color);  // the name when it has one
  void writeValue(const TaggedValue& value);
  // A property entry's path; the value follows.
  void writeProperty(const char* path) { writeShortText(QString::fromLatin1(path)); }

  // Windows-1252 bytes of a text; false (and the error set) when a
  // character does not fit.
  bool encode(const QString& text, QByteArray* out);

 private:
  QByteArray bytes_;
  QString error_;
  double zoom_ = 1.0;
};

class LayoutReader {
 public:
  explicit LayoutReader(QByteArrayView data) : data_(data) {}

  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }
  // The first failure wins and stops everything that follows.
  void fail(const QString& message);
  qsizetype position() const { return pos_; }
  qsizetype remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ >= data_.size(); }

  uint8_t readByte();
  // The next byte without taking it; a read error at the end.
  uint8_t peekByte();
  bool readRaw(void* out, qsizetype n);
  QByteArray readShortBytes();
  QString readShortText();  // decoded from Windows-1252
  ValueTag readTag();
  ValueTag peekTag() { return static_cast<ValueTag>(peekByte()); }
  // Takes an end-of-list tag when one is next.
  bool atEndOfList();

  // Typed values; a value of another kind fails with "Invalid property value".
  int32_t readInteger();
  // The same, and a value outside lowest..highest is an invalid value.
  int32_t readInteger(int32_t lowest, int32_t highest);
  double readFloat();  // an extended value, or any integer
  // Texts longer than maxLength characters are invalid values.
  QString readString(qsizetype maxLength = kMaxTextLength);
  QString readIdent();
  bool readBoolean();
  QStringList readSet();  // at most kMaxSetMembers members
  // Blocks longer than maxBytes are invalid values.
  QByteArray readBinary(qsizetype maxBytes = std::numeric_limits<qsizetype>::max());
  TColor readColor();  // identifier or integer
  // Tag 1, strings, tag 0: at most maxLines lines of at most kMaxTextLength
  // characters, maxCharacters in all.
  QStringList readStringList(qsizetype maxLines = kMaxLines,
                             qsizetype maxCharacters = kMaxLinesText);
  // Any value, lists and collections nested at most kMaxDepth deep and
  // holding at most kMaxPlainValues values, strings of any length the data
  // holds.
  bool readValue(TaggedValue* out);
  // Skips one value of any kind.
  bool skipValue();

  static constexpr int kMaxDepth = 32;

 private:
  bool readValueAt(TaggedValue* out, int depth, int* budget);
  bool need(qsizetype n);
  QString readText(qsizetype n);

  QByteArrayView data_;
  qsizetype pos_ = 0;
  QString error_;
};

// 80-bit extended floats, little-endian.
double extendedToDouble(const uint8_t bytes[10]);
void doubleToExtended(double value, uint8_t bytes[10]);

// --- Classes that layout streams may name ---------------------------------

using ObjectFactory = std::function<std::unique_ptr<TGGraphicControl>()>;
// Registration lasts for the run and is shared by every surface, so a class
// is readable anywhere once any surface that registers it was created.
void registerLayoutClass(const QString& className, ObjectFactory factory);
bool isLayoutClassRegistered(const QString& className);
std::unique_ptr<TGGraphicControl> createLayoutObject(const QString& className);

// --- Pictures ----------------------------------------------------------------

// A picture as a design stores it: the graphic's class name ("TBitmap",
// "TMetafile", "TIcon") and its file bytes (a BMP file, a metafile, an
// icon file).
struct StoredPicture {
  QString className;
  QByteArray data;

  bool isEmpty() const { return className.isEmpty(); }
};
// The byte block of a picture property; false for a malformed block.
bool decodePicture(QByteArrayView block, StoredPicture* out);
QByteArray encodePicture(const StoredPicture& picture);

// --- Object records and design lists ---------------------------------------

using ObjectList = std::vector<std::unique_ptr<TGGraphicControl>>;

enum class DesignKind { Label, Envelope, Report };

struct ReadOptions {
  // Whether a component of the owner window already has the name.
  std::function<bool(const QString&)> nameInUse;
  // Objects keep their stored names instead of "Component" + n (undo).
  bool keepNames = false;
  int offset = 0;  // pixels right and down (paste)
};

class TGLabelObjectFiler {
 public:
  // One object record: signature, class, name, properties, two end tags.
  static void writeRecord(LayoutWriter& w, const TGGraphicControl& object);
  // Tag 1, the records, tag 0.
  static void writeDesignList(LayoutWriter& w, const std::vector<TGGraphicControl*>& objects);
  static QByteArray designBytes(const std::vector<TGGraphicControl*>& objects, double zoom,
                                QString* error = nullptr);
  // Reads one design list. Objects read before an error are appended to out
  // all the same; the one being read is dropped. Every object read has had
  // its loaded() call. False with the reader's error set on failure.
  static bool readDesignList(LayoutReader& r, const ReadOptions& options, ObjectList* out);

  // The kinds of design and the classes each may hold: registering them is
  // done here, once per kind, whenever a design of the kind is made.
  // Registration lasts for the run and is shared by every design, so a class
  // is readable anywhere once a design of a kind that holds it was made.
  static void registerClasses(DesignKind kind);

  // A file's design list: the objects read (those read before an error
  // too) and the error in the stream's words, empty when none. A missing
  // file reads nothing and is no error.
  struct FileRead {
    ObjectList objects;
    QString error;
    bool ok() const { return error.isEmpty(); }
  };
  static FileRead ReadSurface(const QString& path, const ReadOptions& options);
  // What a file that cannot be read is reported as: the design it holds by
  // the user's name for it (when there is one) and the file, then the
  // reader's words, which alone do not say which of many designs is
  // damaged.
  static QString unreadableFile(const QString& path, const QString& designName,
                                const QString& error);
  // Writes the objects as one design list, whole or not at all; the error,
  // empty on success.
  static QString WriteSurface(const QString& path, const std::vector<TGGraphicControl*>& objects);
  // The clipboard: nothing is written when the selection is empty; a paste
  // reads with options.offset 15.
  static QString WriteSelection(const QString& path,
                                const std::vector<TGGraphicControl*>& selection);
  static FileRead ReadPaste(const QString& path, ReadOptions options);
  // The copy of an object through a one-object stream in memory; null with
  // *error on failure.
  static std::unique_ptr<TGGraphicControl> CloneObject(const TGGraphicControl& object,
                                                       const ReadOptions& options, QString* error);
  // A report file: the header, detail and footer bands' designs, then the
  // report's settings as one list of plain values.
  using SettingsWriter = std::function<void(LayoutWriter&)>;
  using SettingsReader = std::function<bool(LayoutReader&)>;
  using Bands = std::array<std::vector<TGGraphicControl*>, 3>;
  static QString WriteReport(const Bands& bands, const SettingsWriter& settings,
                             const QString& path);
  // The bands' objects (those read before an error too) in out.
  static QString ReadReport(const QString& path, const ReadOptions& options,
                            std::array<ObjectList, 3>* out, const SettingsReader& settings);

  // Whole-file helpers: "Cannot create file %s" / "Cannot open file %s".
  static bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
  // False with *error when the file exists but cannot be read; a missing
  // file gives true and *exists false.
  static bool readFile(const QString& path, QByteArray* bytes, bool* exists, QString* error);
};

// Enumerations are stored by name; names[i] is value i.
template <typename E, size_t N>
void writeEnum(LayoutWriter& w, const char* path, E value, const char* const (&names)[N]) {
  w.writeProperty(path);
  w.writeIdent(QString::fromLatin1(names[static_cast<int>(value)]));
}

// An enumeration value by its name (any case); a name the type does not
// have is an invalid value.
template <typename E, size_t N>
E readEnum(LayoutReader& r, const char* const (&names)[N], E fallback) {
  const QString name = r.readIdent();
  if (!r.ok()) return fallback;
  for (size_t i = 0; i < N; ++i) {
    if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return static_cast<E>(i);
  }
  r.fail(QString::fromLatin1(kInvalidPropertyValue));
  return fallback;
}

}  // namespace layout
