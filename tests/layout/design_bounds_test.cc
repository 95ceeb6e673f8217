// What a design may hold: every count, size and length a stream gives is
// held to what a design can show. A value at its limit reads, one beyond it
// stops the read with "Invalid property value" before it costs anything; the
// reader's own lists and sets are held the same way.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "layout/barcode_objects.h"
#include "layout/graphic_control.h"
#include "layout/layout_stream.h"
#include "layout/multiline_objects.h"
#include "layout/shape_objects.h"
#include "layout/text_objects.h"

namespace layout {
namespace {

using ValueWriter = std::function<void(LayoutWriter&)>;

// writeInteger takes 64 bits, so values past the int range, such as 40000 for a 16-bit field or
// INT_MAX, can be written to test rejection.
ValueWriter integer(int64_t v) {
  return [v](LayoutWriter& w) { w.writeInteger(v); };
}

// A string of length 'x' characters, used for every text property's limit.
ValueWriter text(int length) {
  return [length](LayoutWriter& w) { w.writeString(QString(length, QLatin1Char('x'))); };
}

// lines lines of width characters each.
ValueWriter lines(int count, int width) {
  // Written as a List tag, count strings of width characters, then an End tag.
  return [count, width](LayoutWriter& w) {
    w.writeTag(ValueTag::List);
    for (int i = 0; i < count; ++i) w.writeString(QString(width, QLatin1Char('x')));
    w.writeTag(ValueTag::End);
  };
}

// The same member is repeated, so the limit tested is the number of set entries rather than
// distinct names: 256 read and 257 do not.
ValueWriter styleSet(int members) {
  return [members](LayoutWriter& w) {
    QStringList set;
    for (int i = 0; i < members; ++i) set << QStringLiteral("fsBold");
    w.writeSet(set);
  };
}

// A design list of one object of the class with one property entry.
QByteArray design(const char* className, const char* path, const ValueWriter& value) {
  // Writes the TPF0 signature, the class name, the name Special1 and one property. The three End
  // tags then match the structure of the thousand-object test below: two per object, one for the
  // list.
  LayoutWriter w;
  w.writeTag(ValueTag::List);
  w.writeRaw("TPF0");
  w.writeShortText(QString::fromLatin1(className));
  w.writeShortText(QStringLiteral("Special1"));
  w.writeProperty(path);
  value(w);
  for (int i = 0; i < 3; ++i) w.writeTag(ValueTag::End);
  return w.bytes();
}

// The read's result is ignored. An empty error string means the whole design read.
QString readError(const QByteArray& bytes) {
  LayoutReader r(bytes);
  ObjectList objects;
  TGLabelObjectFiler::readDesignList(r, {}, &objects);
  return r.error();
}

// Fixture registering every class named in the limit cases once for the suite, at 96 pixels per
// inch.
class DesignBoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setScreenPixelsPerInch(96);
    registerTextObjectClasses();
    for (const char* name : {"TGMultiLineLabel", "TGDMultiLineLabel"})
      registerMultiLineObjectClass(QString::fromLatin1(name));
    for (const char* name : {"TGLineShape", "TGLabelShapes", "TGImage"})
      registerShapeObjectClass(QString::fromLatin1(name));
    registerBarcodeObjectClass(QStringLiteral("TGPostNetBarCode"));
  }
};

// For each case, the at-limit value must read with no error and the beyond value must fail with
// kInvalidPropertyValue. Left and Top hold to ±32767, LeadingZeros to 0..255 and RoundPerc to
// 0..100. Memo lines are held three ways: at most 1000 lines, each at most 32767 characters, and
// 65535 in all. Two lines of 32767 make 65534, which fits; three make 98301, which does not.
TEST_F(DesignBoundsTest, EveryPropertyReadsUpToItsLimitAndNoFurther) {
  const struct {
    const char* className;
    const char* path;
    ValueWriter atLimit;
    ValueWriter beyond;
  } cases[] = {
      {"TGPLabel", "Left", integer(-32767), integer(-32768)},
      {"TGPLabel", "Top", integer(32767), integer(32768)},
      {"TGPLabel", "Width", integer(32767), integer(INT_MAX)},
      {"TGPLabel", "Height", integer(-5), integer(32768)},  // 0 or less is one pixel
      {"TGPLabel", "Hint", text(32767), text(32768)},
      {"TGPLabel", "Caption", text(kMaxCaptionLength), text(kMaxCaptionLength + 1)},
      {"TGPLabel", "DepthShadow", integer(-32767), integer(40000)},
      {"TGPLabel", "DepthHighlight", integer(32767), integer(-40000)},
      {"TGPLabel", "Font.Height", integer(-32767), integer(-32768)},
      {"TGPLabel", "Font.Name", text(255), text(256)},
      {"TGPLabel", "Font.Style", styleSet(256), styleSet(257)},
      {"TGPDLabel", "DataFieldName", text(255), text(256)},
      {"TGPDLabel", "DataFieldDescript", text(255), text(256)},
      {"TGPDLabel", "LengthOfText", integer(32767), integer(-1)},
      {"TGCounterLabel", "LeadingZeros", integer(255), integer(50'000'000)},
      {"TGCounterLabel", "LeadingZeros", integer(0), integer(2'000'000'000)},
      {"TGCounterLabel", "LeadingZeros", integer(9), integer(-1)},
      {"TGCounterLabel", "RepeatEach", integer(1'000'000), integer(1'000'001)},
      {"TGCounterLabel", "RepeatEach", integer(0), integer(-1)},
      {"TGCounterLabel", "TextBefore", text(32767), text(32768)},
      {"TGCounterLabel", "TextAfter", text(32767), text(40000)},
      {"TGMultiLineLabel", "Items.Strings", lines(1000, 65), lines(1001, 1)},
      {"TGMultiLineLabel", "Items.Strings", lines(2, 32767), lines(3, 32767)},  // 65535 in all
      {"TGMultiLineLabel", "Items.Strings", lines(1, 32767), lines(1, 32768)},
      {"TGDMultiLineLabel", "DataFieldName", text(255), text(256)},
      {"TGLineShape", "Pen.Width", integer(1000), integer(1001)},
      {"TGLabelShapes", "RoundPerc", integer(100), integer(101)},
      {"TGLabelShapes", "RoundPerc", integer(0), integer(-1)},
      {"TGPostNetBarCode", "ZipCodeField", text(255), text(256)},
      {"TGPostNetBarCode", "AddressField", text(255), text(1000)},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.className) + "." + c.path;
    EXPECT_EQ(readError(design(c.className, c.path, c.atLimit)), QString()) << what;
    EXPECT_EQ(readError(design(c.className, c.path, c.beyond)), kInvalidPropertyValue) << what;
  }
}

TEST_F(DesignBoundsTest, AHostileCounterIsRefusedBeforeItBuildsItsText) {
  // The 110-byte design: one counter padding its number to two thousand
  // million digits.
  const QByteArray bytes = design("TGCounterLabel", "LeadingZeros", integer(2'000'000'000));
  // The read fails before the counter is kept, so the list stays empty.
  LayoutReader r(bytes);
  ObjectList objects;
  EXPECT_FALSE(TGLabelObjectFiler::readDesignList(r, {}, &objects));
  EXPECT_EQ(r.error(), kInvalidPropertyValue);
  EXPECT_TRUE(objects.empty());

  // Past the largest number a counter goes on from the smallest.
  TGCounterLabel counter;
  // Advancing past INT_MAX wraps to INT_MIN, and the counter's text is that number in decimal.
  counter.setStartingNumber(INT_MAX);
  counter.advanceCounter();
  EXPECT_EQ(counter.currentValue(), INT_MIN);
  EXPECT_EQ(counter.counterText(), QString::number(INT_MIN));
}

// A list of 1000 objects reads. At 1001 the read fails with kInvalidPropertyValue, yet both runs
// leave 1000 objects in the list.
TEST_F(DesignBoundsTest, ADesignListHoldsAtMostAThousandObjects) {
  for (const int count : {1000, 1001}) {
    LayoutWriter w;
    // Each object is the signature, a class, a name and two End tags, with no properties.
    w.writeTag(ValueTag::List);
    for (int i = 0; i < count; ++i) {
      w.writeRaw("TPF0");
      w.writeShortText(QStringLiteral("TGLineShape"));
      w.writeShortText(QStringLiteral("Special1"));
      w.writeTag(ValueTag::End);
      w.writeTag(ValueTag::End);
    }
    w.writeTag(ValueTag::End);
    LayoutReader r(w.bytes());
    ObjectList objects;
    EXPECT_EQ(TGLabelObjectFiler::readDesignList(r, {}, &objects), count == 1000) << count;
    EXPECT_EQ(r.error(), count == 1000 ? QString() : QString(kInvalidPropertyValue));
    EXPECT_EQ(objects.size(), 1000u);  // those read before stay
  }
}

TEST_F(DesignBoundsTest, PlainValuesAndBlocksAreHeldToo) {
  // A list of plain values, lists within it counted.
  for (const int count : {kMaxPlainValues - 1, kMaxPlainValues}) {
    // With kMaxPlainValues−1 nil values the list reads, and with kMaxPlainValues it is refused.
    QByteArray bytes(1, '\x01');
    bytes += QByteArray(count, '\x0D');  // nil values
    bytes += '\0';
    LayoutReader r(bytes);
    TaggedValue v;
    EXPECT_EQ(r.readValue(&v), count < kMaxPlainValues) << count;
  }
  // The collection items are spread across thirty nested levels. They are still counted against
  // the same kMaxPlainValues limit, so this read is refused too.
  QByteArray nested;
  for (int i = 0; i < 30; ++i) nested += '\x01';
  for (int i = 0; i < kMaxPlainValues; ++i) nested += "\x0E\x01\x00";  // empty collection items
  LayoutReader deep(nested);
  TaggedValue v;
  EXPECT_FALSE(deep.readValue(&v));
  EXPECT_EQ(deep.error(), kInvalidPropertyValue);

  // A 100-byte binary block reads when 100 bytes are asked for. Asking for 99 sets
  // kInvalidPropertyValue, so a block longer than the caller allows is refused.
  LayoutWriter w;
  w.writeBinary(QByteArray(100, 'x'));
  LayoutReader fits(w.bytes());
  EXPECT_EQ(fits.readBinary(100).size(), 100);
  LayoutReader over(w.bytes());
  over.readBinary(99);
  EXPECT_EQ(over.error(), kInvalidPropertyValue);
}

// Objects built at the limits must read back and rewrite to identical bytes. The fitted caption is
// wider than kMaxDesignPixels, and it reads back at exactly that width. Because rewriting
// reproduces the bytes, designBytes must already have written the clamped width.
TEST_F(DesignBoundsTest, TheLimitsHoldEverythingTheProgramWrites) {
  // Objects at the edges of what the designer makes read back to the same
  // bytes.
  TGCounterLabel counter;
  counter.setName("Special1");
  counter.applySettings(INT_MIN, 999, QString(32767, 'b'), QString(32767, 'a'), 9);
  counter.setBounds(-32767, 32767, 32767, 32767);
  TGMultiLineLabel memo;
  memo.setName("Special2");
  memo.setItems(QStringList(1000, QString(65, 'm')));
  // A caption as long as the text box takes, fitted: wider than any design.
  TGPLabel line;
  line.setName("Special3");
  line.setCaption(QString(32767, 'W'));
  line.fitToText();
  ASSERT_GT(line.width(), kMaxDesignPixels);
  const QByteArray bytes = TGLabelObjectFiler::designBytes({&counter, &memo, &line}, 1.0);
  LayoutReader r(bytes);
  ObjectList back;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << r.error().toStdString();
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2]->width(), kMaxDesignPixels);
  std::vector<TGGraphicControl*> again;
  const char* names[] = {"Special1", "Special2", "Special3"};
  for (size_t i = 0; i < back.size(); ++i) {
    back[i]->setName(names[i]);
    again.push_back(back[i].get());
  }
  EXPECT_EQ(TGLabelObjectFiler::designBytes(again, 1.0), bytes);
}

}  // namespace
}  // namespace layout
