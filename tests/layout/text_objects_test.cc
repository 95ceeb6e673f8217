// The text objects: their stored form (the worked example byte for byte,
// round trips of every kind), their layout (line height, 3D offsets,
// automatic sizing, rotation), counters, data fields, dialogs through the
// Ui, painting at any zoom and printing through the test canvas.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>

#include "data/address_file.h"
#include "data/apollo.h"
#include "data/clock.h"
#include "data/record_cursor.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "layout/symbol_fonts.h"
#include "layout/text_objects.h"
#include "platform/logging_canvas.h"

namespace layout {
namespace {

QByteArray fixture(const char* name) {
  // If the file cannot be opened, a failure is recorded but the function still returns. readAll on
  // the unopened file yields an empty array.
  QFile f(QStringLiteral(QP_FIXTURES "/layout/") + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

QByteArray bytesOf(TGGraphicControl& o) {
  // Writes a one-object design at scale 1.0.
  return TGLabelObjectFiler::designBytes({&o}, 1.0);
}

// Returns null if the read fails or yields anything other than exactly one object. When asked for,
// error receives the reader's message even when the read succeeds.
std::unique_ptr<TGGraphicControl> readOne(const QByteArray& bytes, QString* error = nullptr) {
  LayoutReader r(bytes);
  ObjectList out;
  const bool ok = TGLabelObjectFiler::readDesignList(r, {}, &out);
  if (error) *error = r.error();
  if (!ok || out.size() != 1) return nullptr;
  return std::move(out[0]);
}

class TextObjectsTest : public ::testing::Test {
 protected:
  // The text object classes are registered once for the whole suite, before any test reads a
  // design list.
  static void SetUpTestSuite() { registerTextObjectClasses(); }
  void SetUp() override { setScreenPixelsPerInch(96); }
  // This restores 96 because one test switches the screen to 120 pixels per inch.
  void TearDown() override { setScreenPixelsPerInch(96); }
};

TEST_F(TextObjectsTest, TheWorkedExampleComesOutByteForByte) {
  TGPLabel label;
  label.setName("Special1");
  label.setBounds(10, 20, 142, 33);
  EXPECT_EQ(label.caption(), "Text");
  // The comparison is made on hex dumps so that a mismatch shows which byte differs.
  EXPECT_EQ(bytesOf(label).toHex(' '), fixture("one_text_object.L").toHex(' '));

  // And reads back to the same object, written again to the same bytes.
  QString error;
  auto back = readOne(fixture("one_text_object.L"), &error);
  ASSERT_TRUE(back) << error.toStdString();
  // The name is set again before rewriting, so the comparison does not depend on the name the read
  // gives the object.
  back->setName("Special1");
  EXPECT_EQ(bytesOf(*back), fixture("one_text_object.L"));
}

TEST_F(TextObjectsTest, NewObjectsHaveTheirDefaults) {
  TGPLabel text;
  // A new text object sits at the origin, 142 by 33, transparent over a white background, with the
  // default font.
  EXPECT_EQ(text.boundsRect(), QRect(0, 0, 142, 33));
  EXPECT_TRUE(text.transparent());
  EXPECT_EQ(text.backColor(), clWhite);
  EXPECT_EQ(text.font(), LayoutFont());
  TGCounterLabel counter;
  EXPECT_EQ(counter.startingNumber(), 1);
  EXPECT_EQ(counter.repeatEach(), 1);
  TGSymbolLabel symbol;
  EXPECT_EQ(symbol.font().name, "WingDings");
  EXPECT_EQ(symbol.font().size, 24);
  EXPECT_EQ(symbol.caption(), "[");
}

// Every kind with every property away from its default comes back equal:
// the bytes written from the copy equal the bytes written from the original.
TEST_F(TextObjectsTest, EveryKindRoundTripsWithItsProperties) {
  auto dress = [](TGBaseLabel& l) {
    // Each value leaves its common range: a negative left, a top of 40000 (above signed 16-bit),
    // and a tag of 70000 (above unsigned 16-bit).
    l.setBounds(-3, 40000, 300, 20);
    l.setTag(70000);
    l.setHint(QString::fromUtf8("Caf\u00e9"));
    l.setAlignment(TAlignment::taCenter);
    l.setDepthHighlight(3);
    l.setDepthShadow(4);
    l.setDirectionHighlight(THighlightDirection::hdright);
    l.setDirectionShadow(TShadowDirection::sdDownLeft);
    l.setColorHighlight(0x00FF8040);
    l.setColorShadow(clRed);
    LayoutFont f;
    f.name = "Times New Roman";
    f.size = 14;
    f.color = clNavy;
    f.pitch = FontPitch::fpFixed;
    f.bold = f.italic = f.underline = f.strikeOut = true;
    l.setFont(f);
    l.setTransparent(false);
    // The background is a colour value with its top bit set.
    l.setBackColor(static_cast<TColor>(0x80000005));
    // The caption is 300 characters long.
    l.setCaption(QString(300, QLatin1Char('w')));
  };
  TGPLabel text;
  dress(text);
  text.setAngle(270);
  TGPDLabel field;
  dress(field);
  field.setDataFieldName("LNAME");
  field.setDataFieldDescript("Last Name");
  field.setLengthOfText(30);
  TGCounterLabel counter;
  dress(counter);
  counter.setTextBefore("No. ");
  counter.setTextAfter("!");
  counter.setStartingNumber(1000);
  counter.setRepeatEach(3);
  counter.setLeadingZeros(5);
  TGSymbolLabel symbol;
  dress(symbol);
  TGDateTimeLabel date;
  dress(date);
  date.setDateFormat(TGDateFormat::dtfDateLong);
  date.setTimeFormat(TGTimeFormat::dtfTimeShort);
  TGPageNumberLabel page;
  dress(page);
  page.setAngle(90);

  // For each kind: write it, read it back, check the class, then rewrite the copy and compare the
  // bytes.
  for (TGBaseLabel* o : std::vector<TGBaseLabel*>{&text, &field, &counter, &symbol, &date, &page}) {
    const QByteArray first = bytesOf(*o);
    QString error;
    auto back = readOne(first, &error);
    ASSERT_TRUE(back) << o->className().toStdString() << ": " << error.toStdString();
    EXPECT_EQ(back->className(), o->className());
    back->setName(o->name());
    EXPECT_EQ(bytesOf(*back).toHex(' '), first.toHex(' ')) << o->className().toStdString();
  }
  auto counterBack = readOne(bytesOf(counter));
  // After reading, the counter's current value is its starting number, 1000.
  EXPECT_EQ(static_cast<TGCounterLabel&>(*counterBack).currentValue(), 1000);
}

TEST_F(TextObjectsTest, OmissionRulesOfTheKinds) {
  TGPDLabel field;  // a data field keeps no caption; its length is always there
  // Once the data is cleared, the field writes neither a caption nor a DataFieldName, but the
  // LengthOfText record is still there.
  field.clearDataForSave();
  const QByteArray f = bytesOf(field);
  EXPECT_FALSE(f.contains("Caption"));
  EXPECT_FALSE(f.contains("DataFieldName"));
  EXPECT_TRUE(f.contains(QByteArray("\x0cLengthOfText\x02\x00", 15)));

  // An empty caption must be written explicitly. Otherwise a reader would take the missing caption
  // as "Text", as the field record below shows.
  TGPLabel emptied;  // an emptied caption stays empty
  emptied.setCaption("");
  auto back = readOne(bytesOf(emptied));
  EXPECT_EQ(static_cast<TGPLabel&>(*back).caption(), "");
  // Readers still take a record without a caption as "Text".
  TGPDLabel noCaption;
  noCaption.clearDataForSave();
  auto plain = readOne(bytesOf(noCaption));
  EXPECT_EQ(static_cast<TGBaseLabel&>(*plain).caption(), "Text");

  // The date and time formats are written even at their defaults, dtfDateShort and dtfTimeNone.
  TGDateTimeLabel date;
  const QByteArray d = bytesOf(date);
  EXPECT_TRUE(
      d.contains(QByteArray("\x0a"
                            "DateFormat\x07\x0c"
                            "dtfDateShort")));
  EXPECT_TRUE(
      d.contains(QByteArray("\x0a"
                            "TimeFormat\x07\x0b"
                            "dtfTimeNone")));
}

TEST_F(TextObjectsTest, FontHeightFollowsTheScreenResolution) {
  LayoutFont f;
  // The results match pixels × 72 / ppi, rounded: 13 pixels at 96 is 9.75, so 10 pt; at 120 it is
  // 7.8, so 8 pt. Going back, 10 pt at 120 is 16.67, which rounds to a height of -17.
  f.setHeight(-13);
  EXPECT_EQ(f.size, 10);
  setScreenPixelsPerInch(120);
  f.setHeight(-13);
  EXPECT_EQ(f.size, 8);
  f.size = 10;
  EXPECT_EQ(f.height(), -17);
}

TEST_F(TextObjectsTest, ACounterFromAStreamStartsAtItsStoredNumber) {
  TGCounterLabel c;
  c.setStartingNumber(1000);
  auto back = readOne(bytesOf(c));
  auto& counter = static_cast<TGCounterLabel&>(*back);
  // The counter prints its stored number straight after reading, with no resetCounter call.
  EXPECT_EQ(counter.counterText(), "1000");
}

TEST_F(TextObjectsTest, UnknownEnumerationNamesAndBadAnglesAreRefusedOrIgnored) {
  TGPLabel l;
  LayoutWriter w;
  w.writeTag(ValueTag::List);
  QByteArray bytes = bytesOf(l);
  // An alignment the type does not have.
  QByteArray bad = bytes;
  // An Alignment record is spliced in just before the Caption record, with the name taTop, which
  // the enumeration does not have.
  bad.replace(QByteArray("\x07"
                         "Caption"),
              QByteArray("\x09"
                         "Alignment\x07\x05"
                         "taTop\x07"
                         "Caption"));
  QString error;
  // An unknown enumeration name fails the whole read with kInvalidPropertyValue.
  EXPECT_FALSE(readOne(bad, &error));
  EXPECT_EQ(error, kInvalidPropertyValue);
  // An angle of 45 sets nothing.
  QByteArray tilted = bytes;
  // An Angle record of 45 is spliced in the same way. The read still succeeds, and the angle stays
  // 0.
  tilted.replace(QByteArray("\x07"
                            "Caption"),
                 QByteArray("\x05"
                            "Angle\x02\x2d\x07"
                            "Caption"));
  auto back = readOne(tilted, &error);
  ASSERT_TRUE(back) << error.toStdString();
  EXPECT_EQ(static_cast<TGBaseLabel&>(*back).angle(), 0);
}

// --- Layout ---------------------------------------------------------------------

TEST_F(TextObjectsTest, LineHeightIsTheCellWithBothLeadings) {
  TGPLabel l;
  const QFont f = l.font().toQFont();
  const QFontMetrics fm(f);
  // The default font is 13 pixels high at 96 pixels per inch.
  EXPECT_EQ(f.pixelSize(), 13);
  // The line height is the cell height, plus the cell's extra above the 13-pixel font, plus the
  // font's leading.
  EXPECT_EQ(l.textLayout().lineHeight, fm.height() + (fm.height() - 13) + fm.leading());
  // The measured width includes one trailing space after the caption.
  EXPECT_EQ(l.textLayout().textWidth, fm.horizontalAdvance("Text "));
}

TEST_F(TextObjectsTest, ShadowAndHighlightOffsetsPlaceTheThreeCopies) {
  TGPLabel l;
  l.setDirectionShadow(TShadowDirection::sdDownRight);
  l.setDepthShadow(2);
  l.setDirectionHighlight(THighlightDirection::hdUpLeft);
  l.setDepthHighlight(1);
  const auto& t = l.textLayout();
  // The main text is pushed in by the highlight depth of 1, so the highlight lands at (0, 0), and
  // the shadow lands at main + 2 down-right = (3, 3).
  EXPECT_EQ(t.mainOrigin, QPoint(1, 1));
  EXPECT_EQ(t.shadowOrigin, QPoint(3, 3));
  EXPECT_EQ(t.highlightOrigin, QPoint(0, 0));
}

// At depth 3, each direction moves by ±3 on its axes. hdright matches sdRight, and the highlight's
// up directions use negative y.
TEST_F(TextObjectsTest, DirectionOffsetTables) {
  struct Case {
    TShadowDirection s;
    THighlightDirection h;
    QPoint so, ho;
  } cases[] = {
      {TShadowDirection::sdNone, THighlightDirection::hdNone, {0, 0}, {0, 0}},
      {TShadowDirection::sdRight, THighlightDirection::hdright, {3, 0}, {3, 0}},
      {TShadowDirection::sdLeft, THighlightDirection::hdLeft, {-3, 0}, {-3, 0}},
      {TShadowDirection::sdDownRight, THighlightDirection::hdUpRight, {3, 3}, {3, -3}},
      {TShadowDirection::sdDownLeft, THighlightDirection::hdUpLeft, {-3, 3}, {-3, -3}},
      {TShadowDirection::sdDown, THighlightDirection::hdUp, {0, 3}, {0, -3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shadowOffset(c.s, 3), c.so);
    EXPECT_EQ(highlightOffset(c.h, 3), c.ho);
  }
}

TEST_F(TextObjectsTest, AnUnrotatedLineShrinksToOnePointTwoLines) {
  TGPLabel l;
  const int H = l.textLayout().lineHeight;
  l.setBounds(0, 0, 142, 3 * H);
  // textLayout is called only for its side effect of refitting the height.
  l.textLayout();
  // A height of 3H shrinks to one line plus a fifth: with H = 20 that is 24.
  EXPECT_EQ(l.height(), static_cast<int>(1.2 * H));
  // Too low grows to the line.
  l.setBounds(0, 0, 142, 4);
  l.textLayout();
  EXPECT_EQ(l.height(), H);
}

TEST_F(TextObjectsTest, RotationSwapsSidesAndForcesLeftAlignment) {
  TestHost host;
  TGPLabel l;
  host.adopt(l);
  l.setAlignment(TAlignment::taCenter);
  // Turning to 90 degrees swaps 142×33 into 33×142, and rotated text is always left-justified.
  l.setAngle(90);
  EXPECT_EQ(l.width(), 33);
  EXPECT_EQ(l.height(), 142);
  EXPECT_EQ(l.alignment(), TAlignment::taLeftJustify);
  l.setAngle(45);  // ignored
  EXPECT_EQ(l.angle(), 90);
  // Going from 90 to 270 keeps the object upright, so nothing is swapped. Only 180 swaps back.
  l.setAngle(270);  // already upright: no swap
  EXPECT_EQ(l.width(), 33);
  l.setAngle(180);
  EXPECT_EQ(l.width(), 142);
  EXPECT_EQ(l.height(), 33);
  // The host is told about the changes.
  EXPECT_GT(host.changes, 0);
}

TEST_F(TextObjectsTest, TurnedTextOriginsSitOnTheirCorners) {
  TGPLabel l;
  l.setAngle(90);
  const auto& t90 = l.textLayout();
  // At 90 degrees the text runs upwards from the bottom-left corner.
  EXPECT_EQ(t90.mainOrigin, QPoint(t90.main.left, t90.main.bottom));
  // Counted with both edges the rectangle is one taller than the object,
  // and the move by Height - h puts its bottom on the last pixel row.
  EXPECT_EQ(t90.main.bottom, l.height() - 1);
  l.setAngle(180);
  const auto& t180 = l.textLayout();
  // At 180 degrees the text starts from the bottom-right corner. At 270 degrees it starts from the
  // top-right corner.
  EXPECT_EQ(t180.mainOrigin, QPoint(t180.main.right, t180.main.bottom));
  l.setAngle(270);
  const auto& t270 = l.textLayout();
  EXPECT_EQ(t270.mainOrigin, QPoint(t270.main.right, t270.main.top));
}

TEST_F(TextObjectsTest, AlignmentMovesTheUnrotatedOrigin) {
  TGPLabel l;
  l.setBounds(0, 0, 200, 20);
  const int T = l.textLayout().textWidth;
  l.setAlignment(TAlignment::taRightJustify);
  EXPECT_EQ(l.textLayout().mainOrigin.x(), 200 - T);
  l.setAlignment(TAlignment::taCenter);
  // Both halves are divided separately with integer division: with T = 27 the origin is 100 - 13 =
  // 87.
  EXPECT_EQ(l.textLayout().mainOrigin.x(), 200 / 2 - T / 2);
}

TEST_F(TextObjectsTest, FitToTextGrowsAndNeverShrinks) {
  TestHost host;
  TGPLabel l;
  host.adopt(l);
  l.setBounds(0, 0, 10, 10);
  l.setCaption("A longer caption");
  l.fitToText();
  const QFontMetrics fm(l.font().toQFont());
  // The fitted width is the caption's advance with five trailing spaces.
  EXPECT_EQ(l.width(), fm.horizontalAdvance("A longer caption     "));
  const int w = l.width();
  l.setCaption("A");
  l.fitToText();
  // A shorter caption does not shrink the fitted width.
  EXPECT_EQ(l.width(), w);
}

// --- Counters ---------------------------------------------------------------------------

TEST_F(TextObjectsTest, CountersRepeatAndPad) {
  struct Case {
    int start, repeat, zeros;
    std::vector<QString> printed;
  } cases[] = {
      {1000, 2, 5, {"01000", "01000", "01001", "01001"}},
      {7, 1, 0, {"7", "8", "9"}},
      {1, 3, 2, {"01", "01", "01", "02"}},
  };
  for (const Case& c : cases) {
    TGCounterLabel counter;
    counter.setStartingNumber(c.start);
    counter.setRepeatEach(c.repeat);
    counter.setLeadingZeros(c.zeros);
    // The reset starts each case from its starting number.
    counter.resetCounter();
    std::vector<QString> printed;
    for (size_t i = 0; i < c.printed.size(); ++i) {
      printed.push_back(counter.counterText());
      counter.advanceCounter();
    }
    EXPECT_EQ(printed, c.printed) << c.start;
  }
}

// --- Data fields -----------------------------------------------------------------------

class DataFieldTest : public TextObjectsTest {
 protected:
  void SetUp() override {
    TextObjectsTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    // A fresh address file is made in a temporary directory. Its single record has LNAME padded
    // with blanks on both sides and a CITY that is all blanks.
    ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("LNAME", "  Smith  "));
    ASSERT_TRUE(cursor.setText("CITY", "   "));
    ASSERT_TRUE(cursor.post());
    // The field is adopted only after the record is posted, so refreshData reads that record.
    host.adopt(field);
  }

  QTemporaryDir dir;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  TestHost host;
  TGPDLabel field;
};

TEST_F(DataFieldTest, CaptionsFromTheRecord) {
  struct Case {
    const char* descript;
    bool showValues;
    bool printing;
    const char* before;
    const char* caption;
  } cases[] = {
      {"Last Name", true, false, "", "  Smith"},
      {"Last Name", false, false, "", "[Last Name]"},
      {"City", true, false, "", "<blank field>"},
      {"City", true, true, "x", ""},
      {"No Such Field", true, false, "", "<undefined field>"},
      {"No Such Field", true, true, "kept", "kept"},
      {"", true, false, "", "<undefined field>"},
  };
  for (const Case& c : cases) {
    field.setDataFieldDescript(c.descript);
    host.showValues = c.showValues;
    host.printing = c.printing;
    field.setCaption(c.before);
    field.refreshData();
    EXPECT_EQ(field.caption(), c.caption) << c.descript << " " << c.printing;
  }
}

TEST_F(DataFieldTest, TheFieldListOffersVisibleCharacterFields) {
  // The list holds descriptions, not field names. The memo, tag and hidden fields are left out.
  const QStringList fields = field.selectableFields();
  EXPECT_TRUE(fields.contains("Last Name"));
  EXPECT_TRUE(fields.contains("Zip/Postal Code"));
  EXPECT_FALSE(fields.contains("MEMO"));
  EXPECT_FALSE(fields.contains("Tagged"));
  EXPECT_FALSE(fields.contains("Full Name"));  // hidden until a print run shows it
  // Selecting by description stores both the field name, ZIP, and the description.
  ASSERT_TRUE(field.selectField("Zip/Postal Code"));
  EXPECT_EQ(field.dataFieldName(), "ZIP");
  EXPECT_EQ(field.dataFieldDescript(), "Zip/Postal Code");
}

// --- Dialogs through the Ui ------------------------------------------------------------

TEST_F(TextObjectsTest, TheTextDialogReplacesTheCaptionAndFits) {
  TestHost host;
  TGPLabel l;
  host.adopt(l);
  l.setBounds(0, 0, 20, 10);
  // Types text into the "Text" dialog when it shows and presses a button.
  auto type = [](const QString& text, const char* button) {
    // editText blocks in the dialog's own loop, so the script is queued on a zero-delay timer and
    // runs once that loop starts.
    QTimer::singleShot(0, [text, button] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(d);
      EXPECT_EQ(d->windowTitle(), "Text");
      EXPECT_EQ(d->findChild<QLabel*>()->text(), "Enter Text");
      d->findChild<QLineEdit*>("TextEdit")->setText(text);
      d->findChild<QPushButton*>(button)->click();
      if (d->isVisible()) d->reject();  // Help leaves it open
    });
  };
  type("Hello there", "OkButton");
  l.editText();
  EXPECT_EQ(l.caption(), "Hello there");
  // Ok also fits the object to its new text, so the width grows past 20.
  EXPECT_GT(l.width(), 20);
  // Cancel keeps the caption.
  type("Gone", "CancelButton");
  l.editText();
  EXPECT_EQ(l.caption(), "Hello there");
  // Help opens the dialog's page.
  type("Hello there", "HelpButton");
  l.editText();
  EXPECT_EQ(host.helpCalls.calls, QStringList{"context 40004"});
  // A character no design can store is refused and the caption kept.
  type(QString::fromUtf8("\u4e2d"), "OkButton");
  l.editText();
  EXPECT_EQ(l.caption(), "Hello there");
  EXPECT_EQ(host.scripted.lastText(),
            QString::fromUtf8("The character \"\u4e2d\" cannot be stored in a design."));
}

TEST_F(TextObjectsTest, FontAndBackgroundColourDialogs) {
  TestHost host;
  TGPLabel l;
  host.adopt(l);
  QFont chosen("Courier New");
  chosen.setPointSize(12);
  chosen.setBold(true);
  host.scripted.fonts << platform::ScriptedUi::FontChoice{chosen, QColor(255, 0, 0)};
  l.chooseFont();
  // The font dialog opens with the current font shown as "Arial, 10".
  EXPECT_EQ(host.scripted.shown[0].text, "Arial, 10");
  EXPECT_EQ(l.font().name, "Courier New");
  EXPECT_EQ(l.font().size, 12);
  EXPECT_TRUE(l.font().bold);
  EXPECT_EQ(l.font().color, clRed);

  host.scripted.colors << QColor(0x40, 0x80, 0xFF);
  l.chooseBackgroundColor();
  // QColor(0x40, 0x80, 0xFF) is stored with red in the low byte: 0x00FF8040. Choosing a colour
  // also turns transparency off.
  EXPECT_EQ(l.backColor(), 0x00FF8040);
  EXPECT_FALSE(l.transparent());
  // Cancelled: nothing changes.
  l.chooseBackgroundColor();
  EXPECT_EQ(l.backColor(), 0x00FF8040);
}

TEST_F(TextObjectsTest, SymbolsKeepTheirFontUnderTheSurfaceFontCommand) {
  TGSymbolLabel s;
  LayoutFont arial;
  // A symbol ignores applyFont and keeps WingDings. A text object takes the new size.
  s.applyFont(arial);
  EXPECT_EQ(s.font().name, "WingDings");
  TGPLabel t;
  LayoutFont big;
  big.size = 20;
  t.applyFont(big);
  EXPECT_EQ(t.font().size, 20);
}

TEST_F(TextObjectsTest, ASymbolSizesItselfToItsCharacter) {
  TestHost host;
  TGSymbolLabel s;
  host.adopt(s);
  s.setBounds(5, 5, 300, 300);
  QFont drawn = s.font().toQFont();
  drawn.setFamilies({"Symbola"});
  const QFontMetrics fm(drawn);
  // Whatever bounds are set, the symbol sizes itself to 1.1 times the advance and height of its
  // picture in Symbola, truncated to whole pixels.
  EXPECT_EQ(s.width(), static_cast<int>(1.1 * fm.horizontalAdvance(QString::fromUtf8("\u262F"))));
  EXPECT_EQ(s.height(), static_cast<int>(1.1 * fm.height()));
}

// A symbol font's code prints as its picture in a font that has it; text in
// any other font prints as typed.
TEST_F(TextObjectsTest, SymbolFontCodesPrintAsTheirPictures) {
  struct Case {
    const char* family;
    const char* caption;
    const char* printed;  // UTF-8
    const char* printedIn;
  };
  const Case cases[] = {
      {"WingDings", "[", "\u262F", "Symbola"},       // yin yang, the default
      {"Wingdings", "J", "\u263A", "Symbola"},       // smiling face
      {"WingDings", "\u00FC", "\u2714", "Symbola"},  // check mark, code 252
      {"Symbol", "a", "\u03B1", "Symbola"},          // alpha
      {"Symbol", "\u00A5", "\u221E", "Symbola"},     // infinity, code 165
      {"Arial", "[", "[", "Arial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    TGSymbolLabel s;
    LayoutFont f = s.font();
    f.name = c.family;
    s.setFont(f);
    s.setCaption(QString::fromUtf8(c.caption));
    s.setBounds(0, 0, 40, 40);
    platform::LoggingCanvas canvas;
    s.printObject(canvas, 0, 0);
    ASSERT_FALSE(canvas.log.isEmpty());
    // The canvas's last log line must contain the quoted printed text, the family it was drawn in,
    // and size 24.
    const QString expected =
        "\"" + QString::fromUtf8(c.printed) + "\" " + QString::fromUtf8(c.printedIn) + " 24";
    EXPECT_TRUE(canvas.log.last().contains(expected)) << canvas.log.last().toStdString();
  }
}

// Every code of both symbol fonts has a glyph in the font it is drawn in (or,
// for WingDings' Om, in the font the font system falls back on): nothing
// prints as an empty box.
TEST_F(TextObjectsTest, EverySymbolFontCodeHasAGlyph) {
  for (const char* family : {"WingDings", "Symbol"}) {
    QFont font(drawingFamily(family));
    font.setPixelSize(24);
    int drawn = 0;
    for (int code = 33; code <= 255; ++code) {
      const char32_t u = symbolCharacter(family, code);
      // A code mapped to 0 has no character and is skipped.
      if (u == 0) continue;
      ++drawn;
      const QString text = QString::fromUcs4(&u, 1);
      QTextLayout line(text, font);
      line.beginLayout();
      line.createLine();
      line.endLayout();
      const QList<QGlyphRun> runs = line.glyphRuns();
      ASSERT_FALSE(runs.isEmpty()) << family << " " << code;
      for (const QGlyphRun& run : runs)
        for (quint32 glyph : run.glyphIndexes())
          EXPECT_NE(glyph, 0u) << family << " code " << code << " U+" << std::hex << uint32_t(u);
    }
    // WingDings draws every code but the empty 127; Symbol has no characters
    // at 127 to 159 and at 240 and 255.
    EXPECT_EQ(drawn, QString(family) == "WingDings" ? 222 : 188) << family;
  }
}

TEST_F(TextObjectsTest, DateLabelsFollowTheClock) {
  // The clock and the short date format are pinned so the text is predictable, then reset at the
  // end so later tests use the real ones.
  data::Clock::setNowForTests(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 0)));
  data::Clock::setShortDateFormatForTests("M/d/yyyy");
  TGDateTimeLabel d;
  EXPECT_EQ(d.dateTimeText(), "3/4/2026");
  d.setDateFormat(TGDateFormat::dtfDateNone);
  d.setTimeFormat(TGTimeFormat::dtfTimeShort);
  // With no date, the time is printed after a leading space.
  EXPECT_EQ(d.dateTimeText(), " " + QLocale().toString(QTime(9, 5), QLocale::ShortFormat));
  data::Clock::setNowForTests({});
  data::Clock::setShortDateFormatForTests({});
}

TEST_F(TextObjectsTest, MenusHaveTheirCaptions) {
  const auto captions = menuCaptions;
  const QStringList base = baseMenuCaptions();
  const QStringList label = {
      "-", "Font", "3D Effects", "Alignment", "-", "Background Color", "Transparent"};
  TGPLabel text;
  EXPECT_EQ(captions(text.objectMenu()),
            base + label + (QStringList{"-", "Text", "-", "Rotation"}));
  TGPDLabel field;
  EXPECT_EQ(captions(field.objectMenu()), base + label + (QStringList{"-", "Field"}));
  TGCounterLabel counter;
  EXPECT_EQ(captions(counter.objectMenu()),
            base + label + (QStringList{"-", "Counter Settings", "-", "Rotation"}));
  TGDateTimeLabel date;
  EXPECT_EQ(captions(date.objectMenu()),
            base + label + (QStringList{"-", "Date Format", "Time Format"}));
  TGSymbolLabel symbol;
  // A symbol's menu has no Font or Alignment items.
  EXPECT_EQ(captions(symbol.objectMenu()),
            base + (QStringList{"-", "3D Effects", "-", "Background Color", "Transparent", "-",
                                "Symbol Selector"}));
  // Rotation is the last item of the text menu and opens a submenu.
  QMenu* rotation = text.objectMenu()->actions().last()->menu();
  ASSERT_TRUE(rotation);
  EXPECT_EQ(captions(rotation),
            QStringList({"No Rotation", "90 Degrees", "180 Degrees", "270 Degrees"}));
}

// --- Painting and printing --------------------------------------------------------------

// Dark pixels of a painted object, as a bounding box.
QRect inkBox(const QImage& img) {
  // Takes the union of every pixel darker than mid-grey. With no dark pixels, the result is an
  // empty rectangle.
  QRect box;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (qGray(img.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST_F(TextObjectsTest, PaintingScalesWithTheZoom) {
  QRect boxes[2];
  const float scales[2] = {1.0f, 2.0f};
  for (int i = 0; i < 2; ++i) {
    TGPLabel l;
    l.setCaption("MMMM");
    l.setScale(scales[i]);
    // The bounds are given in design units at both zooms.
    l.setBounds(10, 10, 142, 33);  // the design's numbers at any zoom
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    l.paint(p);
    p.end();
    boxes[i] = inkBox(img);
    ASSERT_FALSE(boxes[i].isEmpty());
    EXPECT_GE(boxes[i].left(), 10);
  }
  // At double zoom, the ink is twice as wide, to within 4 pixels.
  EXPECT_NEAR(boxes[1].width(), 2.0 * boxes[0].width(), 4);
}

TEST_F(TextObjectsTest, PaintingFillsTheBackgroundUnlessTransparent) {
  TGPLabel l;
  l.setBounds(0, 0, 60, 20);
  l.setTransparent(false);
  l.setBackColor(clBlack);
  QImage img(80, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  l.paint(p);
  p.end();
  // The height is read back because laying out the text may resize the object.
  EXPECT_EQ(inkBox(img), QRect(0, 0, 60, l.height()));
}

TEST_F(TextObjectsTest, PrintingPlacesTextInInches) {
  TGPLabel l;
  l.setBounds(96, 48, 142, 20);
  l.setDirectionShadow(TShadowDirection::sdDownRight);
  l.setDepthShadow(2);
  platform::LoggingCanvas canvas;
  l.printObject(canvas, 1.0, 0.5);
  const auto& t = l.textLayout();
  // The shadow is drawn first so the main text lands on top of it.
  ASSERT_EQ(canvas.log.size(), 2);  // shadow, then the main text
  auto in = [](double v) { return QString::number(v, 'f', 3); };
  // Main text: top-left at 1 + (96 + 0) / 96 = 2.0 and 0.5 + 48 / 96 = 1.0.
  EXPECT_TRUE(canvas.log[1].contains("at 2.000 1.000 \"Text\" Arial 10"))
      << canvas.log[1].toStdString();
  // The shadow is 2 pixels further in each direction: 1 + 98/96 prints as 2.021 and 0.5 + 50/96 as
  // 1.021, drawn in #808080.
  EXPECT_TRUE(canvas.log[0].contains("at " + in(1 + (96 + 2) / 96.0) + " " +
                                     in(0.5 + (48 + 2) / 96.0) + " \"Text\" Arial 10 #808080"))
      << canvas.log[0].toStdString();
  EXPECT_TRUE(canvas.log[1].contains("brush clear"));
  // The clip starts 0.03 inch before the rectangle.
  EXPECT_TRUE(canvas.log[1].startsWith("textinrect " + in(2.0 - 0.03)))
      << canvas.log[1].toStdString();
  EXPECT_EQ(t.main.left, 0);
  EXPECT_EQ(canvas.textFont().angle, 0);
}

TEST_F(TextObjectsTest, PrintingFillsTheBackgroundAndTurnsText) {
  TGPLabel l;
  l.setBounds(0, 0, 96, 20);
  l.setTransparent(false);
  l.setBackColor(clYellow);
  l.setAngle(90);
  platform::LoggingCanvas canvas;
  l.printObject(canvas, 0, 0);
  ASSERT_EQ(canvas.log.size(), 2);
  // The opaque background is printed first as a filled rectangle, and the turned text after it.
  EXPECT_TRUE(canvas.log[0].startsWith("rectangle 0.000 0.000")) << canvas.log[0].toStdString();
  EXPECT_TRUE(canvas.log[0].contains("brush #ffff00"));
  EXPECT_TRUE(canvas.log[1].contains("angle 90")) << canvas.log[1].toStdString();
}

TEST_F(TextObjectsTest, PageNumbersPrintTheCanvasPage) {
  TGPageNumberLabel n;
  QImage img(200, 60, QImage::Format_RGB32);
  QPainter p(&img);
  n.paint(p);
  p.end();
  // On screen, a page number shows "##" in place of a number.
  EXPECT_EQ(n.caption(), "##");
  platform::LoggingCanvas canvas;
  canvas.onPrint = [&n](platform::PrintCanvas& c) {
    // The print handler starts a new page before printing, so the number printed is 2.
    c.newPage();
    n.printObject(c, 0, 0);
  };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  EXPECT_TRUE(canvas.log.join("\n").contains("\"2\"")) << canvas.log.join("\n").toStdString();
}

}  // namespace
}  // namespace layout
