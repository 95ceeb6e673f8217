// The layout stream's tagged values and object records: exact bytes written,
// any integer tag read, Windows-1252 text, and every hostile input ending in
// the stream's own message without reading past the end or allocating more
// than the data holds.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "layout/graphic_control.h"
#include "layout/layout_stream.h"

namespace layout {
namespace {

// Spaces in the expected streams only aid reading, and an empty text gives the empty array used
// for the empty-input case.
QByteArray hex(const char* text) {
  return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A layout object with only the base properties, for record tests that do
// not depend on any object kind.
class TTestBox : public TGGraphicControl {
 public:
  // This name is written into each record and looked up in the class registry on reading, so it
  // must match the registration below.
  QString className() const override { return QStringLiteral("TTestBox"); }
  // Counts calls so a test can check that the reader calls loaded exactly once for each object it
  // builds.
  void loaded() override { ++loadedCalls; }
  int loadedCalls = 0;
};

class LayoutStreamTest : public ::testing::Test {
 protected:
  // Runs once before the suite's tests, so readDesignList can build TTestBox records; the plain
  // TEST cases read no records and do not need it.
  static void SetUpTestSuite() {
    registerLayoutClass("TTestBox", [] { return std::make_unique<TTestBox>(); });
  }
};

// The cases sit on each edge of the signed 8- and 16-bit ranges, so every pair checks the move to
// the next wider tag. Reading the bytes back must return the value and leave nothing unread.
TEST(LayoutWriterTest, IntegersTakeTheSmallestTag) {
  struct Case {
    int64_t value;
    const char* bytes;
  } cases[] = {
      {0, "02 00"},
      {127, "02 7F"},
      {-128, "02 80"},
      {128, "03 80 00"},
      {-129, "03 7F FF"},
      {32767, "03 FF 7F"},
      {-32768, "03 00 80"},
      {32768, "04 00 80 00 00"},
      {-32769, "04 FF 7F FF FF"},
      {0x00FF8040, "04 40 80 FF 00"},
  };
  for (const Case& c : cases) {
    LayoutWriter w;
    w.writeInteger(c.value);
    // Comparing hex text rather than raw arrays makes a failure print readable bytes.
    EXPECT_EQ(w.bytes().toHex(' '), hex(c.bytes).toHex(' ')) << c.value;
    LayoutReader r(w.bytes());
    EXPECT_EQ(r.readInteger(), c.value);
    EXPECT_TRUE(r.ok() && r.atEnd());
  }
}

TEST(LayoutWriterTest, StringsShortAndLongInWindows1252) {
  LayoutWriter w;
  // Both é and € exist in Windows-1252, so six characters become six bytes after the tag and
  // length, with € taking its single-byte code and not its Unicode value.
  w.writeString(QString::fromUtf8("Caf\u00e9 \u20ac"));
  EXPECT_EQ(w.bytes(), hex("06 06 43 61 66 E9 20 80"));

  LayoutWriter longer;
  // At 300 characters the text is too long for a one-byte length, so the long form is used: 5
  // header bytes plus one byte per character.
  const QString text(300, QLatin1Char('x'));
  longer.writeString(text);
  EXPECT_EQ(longer.bytes().left(5), hex("0C 2C 01 00 00"));
  EXPECT_EQ(longer.bytes().size(), 5 + 300);
  LayoutReader r(longer.bytes());
  EXPECT_EQ(r.readString(), text);

  // Reading back must turn the single-byte codes into the original characters.
  LayoutReader back(w.bytes());
  EXPECT_EQ(back.readString(), QString::fromUtf8("Caf\u00e9 \u20ac"));
}

// The Cyrillic letter has no Windows-1252 code, so the writer fails and names the character rather
// than storing a substitute.
TEST(LayoutWriterTest, ATextWindows1252CannotHoldFailsTheWrite) {
  LayoutWriter w;
  w.writeString(QString::fromUtf8("\u0416"));
  EXPECT_FALSE(w.ok());
  EXPECT_EQ(w.error(), QString::fromUtf8("The character \"\u0416\" cannot be stored in a design."));
}

TEST(LayoutWriterTest, SetsBooleansIdentifiersBlocksAndColours) {
  LayoutWriter w;
  // An empty set is still written, as a set tag followed directly by its end.
  w.writeSet({"fsBold", "fsItalic"});
  w.writeSet({});
  w.writeBoolean(true);
  w.writeBoolean(false);
  w.writeIdent("taCenter");
  w.writeBinary(QByteArray("\x01\x02", 2));
  // A colour with a name, such as clWhite, is written as that identifier, while an unnamed colour
  // is written as a plain integer.
  w.writeColor(clWhite);
  w.writeColor(0x00FF8040);
  EXPECT_EQ(w.bytes(), hex("0B 06 66 73 42 6F 6C 64 08 66 73 49 74 61 6C 69 63 00"
                           "0B 00 09 08 07 08 74 61 43 65 6E 74 65 72"
                           "0A 02 00 00 00 01 02"
                           "07 07 63 6C 57 68 69 74 65"
                           "04 40 80 FF 00"));
  // Each read expects the kind written at that point, so the reads must follow the order of the
  // writes.
  LayoutReader r(w.bytes());
  EXPECT_EQ(r.readSet(), QStringList({"fsBold", "fsItalic"}));
  EXPECT_TRUE(r.readSet().isEmpty());
  EXPECT_TRUE(r.readBoolean());
  EXPECT_FALSE(r.readBoolean());
  EXPECT_EQ(r.readIdent(), "taCenter");
  EXPECT_EQ(r.readBinary(), QByteArray("\x01\x02", 2));
  EXPECT_EQ(r.readColor(), clWhite);
  EXPECT_EQ(r.readColor(), 0x00FF8040);
  EXPECT_TRUE(r.ok() && r.atEnd());
}

// Floats are stored in the 10-byte extended format. The loop covers zero of both signs, values
// with no exact binary form, and both extremes of the double range. The signbit check catches
// -0.0, which compares equal to 0.0.
TEST(LayoutWriterTest, ExtendedFloatsRoundTrip) {
  // 1.0 is mantissa 8000000000000000, exponent 3FFF.
  LayoutWriter one;
  one.writeFloat(1.0);
  EXPECT_EQ(one.bytes(), hex("05 00 00 00 00 00 00 00 80 FF 3F"));
  for (double v : {0.0, -0.0, 1.0, -2.5, 0.1, 1e300, -3.25e-300, 8.5, 11.0}) {
    LayoutWriter w;
    w.writeFloat(v);
    LayoutReader r(w.bytes());
    const double back = r.readFloat();
    EXPECT_EQ(back, v);
    EXPECT_EQ(std::signbit(back), std::signbit(v));
  }
  LayoutWriter w;
  w.writeFloat(INFINITY);
  LayoutReader r(w.bytes());
  EXPECT_TRUE(std::isinf(r.readFloat()));
  // An integer where a float is expected is taken.
  LayoutReader integer(hex("03 E8 03"));
  EXPECT_EQ(integer.readFloat(), 1000.0);
}

// A string tag where an integer is asked for fails the read. From then on the reader reports
// atEnd, so loops that stop at the end also stop after an error.
TEST(LayoutReaderTest, AValueOfAnotherKindIsAnInvalidPropertyValue) {
  LayoutReader r(QByteArray::fromHex("060141"));
  r.readInteger();
  EXPECT_EQ(r.error(), kInvalidPropertyValue);
  EXPECT_TRUE(r.atEnd());  // a failed reader reads nothing more
}

// The value 10 is written in one-, two- and four-byte form, and all three must read the same.
TEST(LayoutReaderTest, AnyIntegerTagIsAccepted) {
  LayoutReader r(hex("02 0A 03 0A 00 04 0A 00 00 00"));
  EXPECT_EQ(r.readInteger(), 10);
  EXPECT_EQ(r.readInteger(), 10);
  EXPECT_EQ(r.readInteger(), 10);
  EXPECT_TRUE(r.ok());
}

// Every malformed input must fail with one of two messages: kStreamReadError when the data ends
// before a declared length or end tag, and kInvalidPropertyValue for a tag that cannot begin a
// value there. The gigabyte lengths must fail from the data's size alone, and the position must
// never pass the end.
TEST(LayoutReaderTest, HostileValuesEndInTheStreamsMessages) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* error;
  } cases[] = {
      {"empty", "", kStreamReadError},
      {"cut integer", "04 01 02", kStreamReadError},
      {"short string longer than the data", "06 FF 41 42", kStreamReadError},
      {"long string of 2 GB", "0C FF FF FF 7F 41", kStreamReadError},
      {"long string of 4 GB", "0C FF FF FF FF", kStreamReadError},
      {"byte block of gigabytes", "0A 00 00 00 40 01 02", kStreamReadError},
      {"set without its end", "0B 06 66 73 42 6F 6C 64", kStreamReadError},
      {"list without its end", "01 02 01 02 02", kStreamReadError},
      {"unknown tag", "0F", kInvalidPropertyValue},
      {"tag 255", "FF 00", kInvalidPropertyValue},
      {"end where a value belongs", "00", kInvalidPropertyValue},
      {"collection item that is not a list", "0E 02 01 00", kInvalidPropertyValue},
      {"cut extended", "05 00 00 00", kStreamReadError},
  };
  for (const Case& c : cases) {
    const QByteArray data = hex(c.bytes);
    LayoutReader r(data);
    TaggedValue v;
    EXPECT_FALSE(r.readValue(&v)) << c.name;
    EXPECT_EQ(r.error(), QString::fromLatin1(c.error)) << c.name;
    EXPECT_LE(r.position(), data.size()) << c.name;
  }
}

TEST(LayoutReaderTest, NestingDeeperThanTheLimitIsRefused) {
  // kMaxDepth + 1 list starts with as many ends is one level too deep; the next block, nested
  // exactly kMaxDepth deep, must read and use every byte.
  QByteArray deep(LayoutReader::kMaxDepth + 1, '\x01');
  deep.append(QByteArray(LayoutReader::kMaxDepth + 1, '\x00'));
  LayoutReader tooDeep(deep);
  TaggedValue v;
  EXPECT_FALSE(tooDeep.readValue(&v));
  EXPECT_EQ(tooDeep.error(), kInvalidPropertyValue);

  QByteArray fits(LayoutReader::kMaxDepth, '\x01');
  fits.append(QByteArray(LayoutReader::kMaxDepth, '\x00'));
  LayoutReader ok(fits);
  EXPECT_TRUE(ok.readValue(&v));
  EXPECT_TRUE(ok.atEnd());

  // A million nested lists cost nothing: the limit stops them early.
  QByteArray huge(1000000, '\x01');
  LayoutReader r(huge);
  EXPECT_FALSE(r.readValue(&v));
  EXPECT_EQ(r.error(), kInvalidPropertyValue);
}

// Builds one value of each tag, plus a collection whose single item is a list of a property path
// and a value. It writes the list, reads it through the generic reader and writes it again; the
// bytes must match. Index 8 is the collection, as it is the ninth item added.
TEST(LayoutReaderTest, ValuesOfEveryKindRoundTripThroughTheGenericReader) {
  TaggedValue list;
  list.tag = ValueTag::List;
  auto add = [&list](ValueTag tag, auto fill) {
    TaggedValue v;
    v.tag = tag;
    fill(v);
    list.items.push_back(v);
  };
  add(ValueTag::Int16, [](TaggedValue& v) { v.integer = 1000; });
  add(ValueTag::Extended, [](TaggedValue& v) { v.number = 0.25; });
  add(ValueTag::String, [](TaggedValue& v) { v.text = "Header"; });
  add(ValueTag::Ident, [](TaggedValue& v) { v.text = "poPortrait"; });
  add(ValueTag::True, [](TaggedValue&) {});
  add(ValueTag::Nil, [](TaggedValue&) {});
  add(ValueTag::Set, [](TaggedValue& v) { v.members = QStringList{"fsBold"}; });
  add(ValueTag::Binary, [](TaggedValue& v) { v.bytes = "abc"; });
  TaggedValue collection;
  collection.tag = ValueTag::Collection;
  TaggedValue item;
  item.tag = ValueTag::List;
  TaggedValue path;
  path.tag = ValueTag::Ident;
  path.text = "Width";
  TaggedValue width;
  width.tag = ValueTag::Int8;
  width.integer = 5;
  item.items = {path, width};
  collection.items = {item};
  list.items.push_back(collection);

  LayoutWriter w;
  w.writeValue(list);
  LayoutReader r(w.bytes());
  TaggedValue back;
  ASSERT_TRUE(r.readValue(&back)) << r.error().toStdString();
  LayoutWriter again;
  again.writeValue(back);
  EXPECT_EQ(again.bytes(), w.bytes());
  EXPECT_EQ(back.items[1].number, 0.25);
  EXPECT_EQ(back.items[8].items[0].items[0].text, "Width");
}

TEST_F(LayoutStreamTest, AnEmptyDesignIsTwoBytes) {
  // An empty design is only a list start and its end.
  EXPECT_EQ(TGLabelObjectFiler::designBytes({}, 1.0), hex("01 00"));
}

TEST_F(LayoutStreamTest, RecordsCarryClassNameAndBaseProperties) {
  TTestBox box;
  box.setName("Special1");
  box.setBounds(10, 20, 142, 33);
  box.setTag(-5);
  box.setCursor(-21);
  box.setHint("Where the name goes");
  const QByteArray bytes = TGLabelObjectFiler::designBytes({&box}, 1.0);
  // The expected bytes fix the record's layout: signature, class name and object name, then only
  // the properties that were set, each as a name and a tagged value, and finally the closing tags.
  EXPECT_EQ(bytes, hex("01 54 50 46 30 08 54 54 65 73 74 42 6F 78 08 53 70 65 63 69 61 6C 31"
                       "03 54 61 67 02 FB"
                       "04 4C 65 66 74 02 0A 03 54 6F 70 02 14"
                       "05 57 69 64 74 68 03 8E 00 06 48 65 69 67 68 74 02 21"
                       "06 43 75 72 73 6F 72 07 0B 63 72 48 61 6E 64 50 6F 69 6E 74"
                       "04 48 69 6E 74 06 13") +
                       QByteArray("Where the name goes") + hex("00 00 00"));

  LayoutReader r(bytes);
  ObjectList out;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &out)) << r.error().toStdString();
  ASSERT_EQ(out.size(), 1u);
  const TGGraphicControl& back = *out[0];
  EXPECT_EQ(back.className(), "TTestBox");
  // Each name read is replaced by the first free ComponentN, and the next tests show how names
  // already in use are skipped.
  EXPECT_EQ(back.name(), "Component0");  // names read are never the stored ones
  EXPECT_EQ(back.boundsRect(), QRect(10, 20, 142, 33));
  EXPECT_EQ(back.tag(), -5);
  EXPECT_EQ(back.cursor(), -21);
  EXPECT_EQ(back.hint(), "Where the name goes");
  EXPECT_EQ(static_cast<const TTestBox&>(back).loadedCalls, 1);
}

TEST_F(LayoutStreamTest, GeometryIsStoredAtZoomOne) {
  TTestBox box;
  box.setBounds(15, 30, 213, 50);
  // Written at zoom 1.5, the geometry is divided back to zoom one: 15, 30, 213, 50 become 10, 20,
  // 142 and 33, since 50 / 1.5 is about 33.3.
  LayoutReader r(TGLabelObjectFiler::designBytes({&box}, 1.5));
  ObjectList out;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &out));
  EXPECT_EQ(out[0]->boundsRect(), QRect(10, 20, 142, 33));
}

TEST_F(LayoutStreamTest, NamesSkipThoseInUseAndPastesMove) {
  TTestBox a, b;
  a.setBounds(10, 10, 50, 15);
  b.setBounds(40, 60, 50, 15);
  const QByteArray bytes = TGLabelObjectFiler::designBytes({&a, &b}, 1.0);
  ReadOptions options;
  // Component0 is taken, so the first object gets Component1. The second object gets Component2
  // because the callback compares case by case and refuses only the lowercase component2. Offset
  // 15 moves (10,10) to (25,25) and (40,60) to (55,75).
  options.nameInUse = [](const QString& n) { return n == "Component0" || n == "component2"; };
  options.offset = 15;
  LayoutReader r(bytes);
  ObjectList out;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, options, &out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0]->name(), "Component1");
  EXPECT_EQ(out[1]->name(), "Component2");  // the callback compares exactly
  EXPECT_EQ(out[0]->boundsRect(), QRect(25, 25, 50, 15));
  EXPECT_EQ(out[1]->boundsRect(), QRect(55, 75, 50, 15));
}

TEST_F(LayoutStreamTest, WhenEveryNameIsTakenTheStoredOneStays) {
  TTestBox a;
  a.setName("Special7");
  ReadOptions options;
  // When every candidate name is refused, the reader keeps the stored name rather than failing the
  // read.
  options.nameInUse = [](const QString&) { return true; };
  LayoutReader r(TGLabelObjectFiler::designBytes({&a}, 1.0));
  ObjectList out;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, options, &out));
  EXPECT_EQ(out[0]->name(), "Special7");
}

TEST_F(LayoutStreamTest, RecordErrorsKeepTheObjectsReadBefore) {
  TTestBox good;
  good.setBounds(1, 2, 30, 40);
  const QByteArray first = TGLabelObjectFiler::designBytes({&good}, 1.0);
  // Dropping the first and last bytes removes the list start and list end, leaving one record that
  // a broken record can follow.
  const QByteArray oneRecord = first.mid(1, first.size() - 2);  // without list tags
  struct Case {
    const char* name;
    QByteArray second;  // the record after a good one
    QString error;
  } cases[] = {
      {"no signature", hex("54 50 46 31 00"), kInvalidStreamFormat},
      {"unknown class", hex("54 50 46 30 06") + "TGMemo" + hex("00 00 00"),
       "Class TGMemo not found"},
      {"unknown property",
       hex("54 50 46 30 08") + "TTestBox" + hex("00 05") + "Color" + hex("02 01 00 00"),
       kPropertyDoesNotExist},
      {"value of the wrong kind",
       hex("54 50 46 30 08") + "TTestBox" + hex("00 04") + "Left" + hex("06 01 41 00 00"),
       kInvalidPropertyValue},
      {"owned object", hex("54 50 46 30 08") + "TTestBox" + hex("00 00 54"), kInvalidStreamFormat},
      {"file ends inside", hex("54 50 46 30 08") + "TTestBox" + hex("00 04") + "Le",
       kStreamReadError},
      {"missing end of list", QByteArray(), kStreamReadError},
  };
  // A broken second record makes the read fail with the stream's message, but the good first
  // object stays in out with its geometry. An empty second part means the data ends right after
  // the first record.
  for (const Case& c : cases) {
    const QByteArray data = hex("01") + oneRecord + c.second;
    LayoutReader r(data);
    ObjectList out;
    EXPECT_FALSE(TGLabelObjectFiler::readDesignList(r, {}, &out)) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0]->boundsRect(), QRect(1, 2, 30, 40)) << c.name;
  }
}

TEST_F(LayoutStreamTest, AFirstByteOtherThanAListStartIsAnInvalidValue) {
  // The list start must come first; a record signature in its place is an invalid value, not an
  // invalid stream format.
  LayoutReader r(hex("54 50 46 30"));
  ObjectList out;
  EXPECT_FALSE(TGLabelObjectFiler::readDesignList(r, {}, &out));
  EXPECT_EQ(r.error(), kInvalidPropertyValue);
}

TEST_F(LayoutStreamTest, EventHandlersAreIgnored) {
  // The OnClick handler's identifier is skipped, and reading continues with the next property,
  // Left = 7.
  const QByteArray data = hex("01 54 50 46 30 08") + "TTestBox" + hex("00 07") + "OnClick" +
                          hex("07 0C") + "Special1Clk" + "x" + hex("04") + "Left" +
                          hex("02 07 00 00 00");
  LayoutReader r(data);
  ObjectList out;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &out)) << r.error().toStdString();
  EXPECT_EQ(out[0]->left(), 7);
}

TEST(LayoutPictureTest, PicturesKeepTheirFileBytes) {
  const QByteArray bmp = QByteArray("BM") + QByteArray(60, '\x07');
  for (const StoredPicture& p : {StoredPicture{"TBitmap", bmp}, StoredPicture{"TMetafile", "EMF!"},
                                 StoredPicture{"TIcon", QByteArray("\0\0\1\0", 4)}}) {
    const QByteArray block = encodePicture(p);
    StoredPicture back;
    ASSERT_TRUE(decodePicture(block, &back)) << p.className.toStdString();
    EXPECT_EQ(back.className, p.className);
    EXPECT_EQ(back.data, p.data);
  }
  // A picture block holds the class name with a one-byte length, then a four-byte length and the
  // file bytes.
  EXPECT_EQ(encodePicture({"TMetafile", "EMF!"}),
            hex("09") + "TMetafile" + hex("08 00 00 00") + "EMF!");
  StoredPicture out;
  // Four blocks are refused: a length beyond the data, two bitmap bytes that are not BM, a length
  // with no data after it, and a class with nothing after its name.
  EXPECT_FALSE(decodePicture(hex("07") + "TBitmap" + hex("FF FF FF 7F") + "BM", &out));
  EXPECT_FALSE(decodePicture(hex("07") + "TBitmap" + hex("02 00 00 00") + "XY", &out));
  EXPECT_FALSE(decodePicture(hex("09") + "TMetafile" + hex("02 00 00 00"), &out));
  EXPECT_FALSE(decodePicture(hex("04") + "TJpg", &out));
}

TEST(LayoutFileTest, MissingFilesAndUnwritablePaths) {
  QTemporaryDir dir;
  QByteArray bytes;
  bool exists = true;
  QString error;
  // A missing file is not an error: readFile succeeds and reports the file's absence through
  // exists.
  EXPECT_TRUE(TGLabelObjectFiler::readFile(dir.filePath("none.L"), &bytes, &exists, &error));
  EXPECT_FALSE(exists);
  const QString bad = dir.filePath("no/such/folder/BIN00001.L");
  // A path inside folders that do not exist fails with a message naming the full path.
  EXPECT_FALSE(TGLabelObjectFiler::writeFile(bad, "x", &error));
  EXPECT_EQ(error, "Cannot create file " + bad);
  EXPECT_TRUE(TGLabelObjectFiler::writeFile(dir.filePath("a.L"), hex("01 00"), &error));
  EXPECT_TRUE(TGLabelObjectFiler::readFile(dir.filePath("a.L"), &bytes, &exists, &error));
  EXPECT_TRUE(exists);
  EXPECT_EQ(bytes, hex("01 00"));
}

}  // namespace
}  // namespace layout
