// The multi-line objects: word wrapping as a real edit box wraps, the
// placeholders on screen, printing line by line into the object's rectangle
// on a sheet with unprintable margins, memo and address lines from the
// record, their stored form, their menus, and the label surface's tools,
// undo and clipboard; a label with an address block printed to PDF, and a
// label with every kind of object through its file, the record and a PDF.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QXmlStreamReader>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "layout/design_surface.h"
#include "layout/image_object.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "layout/multiline_objects.h"
#include "platform/canvas_painter.h"
#include "platform/logging_canvas.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"

namespace layout {
namespace {

// The lines a shown, word-wrapping edit box lays out.
QStringList editorLines(const QString& text, const QFont& font, int width) {
  // A real edit box is the reference that wrapLikeEditor must match; with both scroll bars off, no
  // vertical scroll bar takes width from the text, so the lines wrap at the full widget width.
  QPlainTextEdit edit;
  edit.setFont(font);
  edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit.resize(width, 600);
  edit.setPlainText(text);
  // The box is shown and pending events are processed before any line is read, so its layout
  // reflects the width given by resize.
  edit.show();
  QCoreApplication::processEvents();
  QStringList out;
  // Each paragraph is one block, and each laid-out line is cut from the block's text by its start
  // and length. The result therefore holds one entry per visual line, in order.
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next()) {
    edit.document()->documentLayout()->blockBoundingRect(b);  // lays the block out
    const QTextLayout* l = b.layout();
    for (int i = 0; i < l->lineCount(); ++i)
      out << b.text().mid(l->lineAt(i).textStart(), l->lineAt(i).textLength());
  }
  return out;
}

// The image is 10 pixels larger each way than the object, which leaves room for an object placed
// away from the corner, such as the one at (5, 5) in the alignment test.
QImage rendered(TGGraphicControl& o) {
  QImage img(o.width() + 10, o.height() + 10, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  o.paint(p);
  return img;
}

// The single object is written as a whole design at scale 1.0; readOne reads such bytes back.
QByteArray bytesOf(TGGraphicControl& o) {
  return TGLabelObjectFiler::designBytes({&o}, 1.0);
}

// Returns null when the read fails or the list holds anything but exactly one object, so each
// round trip can simply ASSERT_TRUE on the result.
std::unique_ptr<TGGraphicControl> readOne(const QByteArray& bytes) {
  LayoutReader r(bytes);
  ObjectList out;
  if (!TGLabelObjectFiler::readDesignList(r, {}, &out) || out.size() != 1) return nullptr;
  return std::move(out[0]);
}

// The three multi-line class names are registered once for the whole suite, before any test reads
// a stored design that names them.
class MultiLineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* name : {"TGMultiLineLabel", "TGDMultiLineLabel", "TGDMultiLineAddressLabel"})
      registerMultiLineObjectClass(QString::fromLatin1(name));
  }
  void SetUp() override { setScreenPixelsPerInch(96); }
  // The screen resolution is set back to 96 after each test as well, so no test leaves another
  // resolution behind.
  void TearDown() override { setScreenPixelsPerInch(96); }
};

TEST_F(MultiLineTest, WrapsAsTheEditBoxOfItsWidthShows) {
  const QString text =
      "The quick brown fox jumps over the lazy dog near the riverbank\n"
      "\n"
      "Supercalifragilisticexpialidociousness unbroken\n"
      "Short";
  struct Case {
    const char* font;
    int points;
    int width;
  } cases[] = {
      {"Arial", 10, 190}, {"Arial", 14, 120}, {"Times New Roman", 12, 75}, {"Courier New", 9, 260}};
  // The text has four paragraphs, one of them empty, so more than four lines proves that at least
  // one paragraph wrapped. Every line must also match the edit box's lines exactly.
  for (const Case& c : cases) {
    LayoutFont f;
    f.name = c.font;
    f.size = c.points;
    const QStringList wrapped = wrapLikeEditor(text.split('\n'), f.toQFont(), c.width);
    EXPECT_EQ(wrapped, editorLines(text, f.toQFont(), c.width)) << c.font << " " << c.width;
    EXPECT_GT(wrapped.size(), 4) << c.width;
  }
  // The object wraps at its width and scaled font, again after a resize.
  TGMultiLineLabel o;
  // A new object is 190 pixels wide, the width the first comparison uses.
  o.setItems({"The quick brown fox jumps over the lazy dog"});
  o.setWordWrap(true);
  EXPECT_EQ(o.wrappedLines(), editorLines(o.items()[0], o.font().toQFont(), 190));
  o.setWidth(80);
  EXPECT_EQ(o.wrappedLines(), editorLines(o.items()[0], o.font().toQFont(), 80));
  // The zoom it is shown at wraps nothing differently: the lines are the
  // design's.
  o.setScale(2.0f);
  // The width stays at 80 design pixels: a scale of 2.0 leaves the wrapped lines as they were.
  EXPECT_EQ(o.wrappedLines(), editorLines(o.items()[0], o.font().toQFont(), 80));
  // With word wrap off, the lines are the stored items unchanged.
  o.setWordWrap(false);
  EXPECT_EQ(o.lines(), o.items());
}

TEST_F(MultiLineTest, PlaceholdersOnScreenOnly) {
  struct Case {
    bool memo;
    QStringList items;
    QStringList shown;
  } cases[] = {
      {false, {}, {"<blank>"}},
      {true, {}, {"<blank memo>"}},
      {false, {"   "}, {"   ", "<blank>"}},
      {true, {""}, {"", "<blank memo>"}},
      {false, {"", ""}, {"", ""}},
      {false, {"Ann"}, {"Ann"}},
  };
  // The cases show the placeholder rule. An empty list shows only the placeholder, and a single
  // blank line gets the placeholder after it. Two empty lines get none, and real text gets none.
  for (const Case& c : cases) {
    std::unique_ptr<TGMultiLineBaseLabel> o;
    if (c.memo) {
      o = std::make_unique<TGDMultiLineLabel>();
    } else {
      o = std::make_unique<TGMultiLineLabel>();
    }
    o->setItems(c.items);
    EXPECT_EQ(o->screenLines(), c.shown);
    // The surface shows exactly those lines...
    TGMultiLineLabel same;
    same.setItems(c.shown);
    EXPECT_EQ(rendered(*o), rendered(same)) << c.shown.join('|').toStdString();
    // ...and paper none of the placeholders.
    platform::LoggingCanvas canvas;
    o->printObject(canvas, 0, 0);
    // The logging canvas records one entry per printed line, so the count equals the items: none
    // for an empty list, and two for two empty lines, but never one for a placeholder.
    EXPECT_EQ(canvas.log.size(), static_cast<qsizetype>(c.items.size()));
  }
}

TEST_F(MultiLineTest, PaintsEachAlignmentWithinTheObject) {
  TGMultiLineLabel o;
  o.setBounds(5, 5, 150, 40);
  o.setItems({"Ann", "Lee"});
  const QFontMetrics fm(o.font().toQFont());
  const int w = fm.horizontalAdvance("Ann");
  struct Case {
    TAlignment a;
    int x;
  } cases[] = {{TAlignment::taLeftJustify, 0},
               {TAlignment::taRightJustify, 150 - (w + 1)},
               {TAlignment::taCenter, 75 - w / 2 + 1}};
  for (const Case& c : cases) {
    o.setAlignment(c.a);
    QImage img = rendered(o);
    QImage expected(img.size(), QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setFont(o.font().toQFont());
    // Each line starts at the object's left edge (5) plus its offset, with its baseline one ascent
    // below the top of its band. The second band starts one font height lower.
    p.drawText(QPointF(5 + c.x, 5 + fm.ascent()), "Ann");
    const int lw = fm.horizontalAdvance("Lee");
    const int lx = c.a == TAlignment::taLeftJustify    ? 0
                   : c.a == TAlignment::taRightJustify ? 150 - (lw + 1)
                                                       : 75 - lw / 2 + 1;
    p.drawText(QPointF(5 + lx, 5 + fm.height() + fm.ascent()), "Lee");
    p.end();
    // The images must match pixel for pixel, so even a one-pixel shift in alignment fails the
    // test.
    EXPECT_EQ(img, expected) << static_cast<int>(c.a);
  }
}

TEST_F(MultiLineTest, PrintsLineByLineIntoItsRectangle) {
  platform::LoggingCanvas canvas;
  platform::Sheet sheet;
  // A printer that cannot reach the edges: device rectangles still count
  // from the sheet's corner, so the margins move nothing.
  sheet.unprintableLeft = 0.25;
  sheet.unprintableTop = 0.3;
  sheet.dpiX = sheet.dpiY = 600;
  canvas.setSheet(sheet);
  const QString longLine = "A line far too long for two inches of label, cut at the edge";
  TGMultiLineLabel o;
  // At (1, 0.5) inches from (0.5, 0.25): 2 inches wide, 40 pixels high.
  o.setBounds(96, 48, 192, 40);
  o.setItems({"First", longLine, "Third", "Never"});
  // 10 points: bands of 1.2 x 10 / 72 inch = 100 printer pixels; the
  // rectangle runs from 450 to 700, so the third line is cut at 50.
  const int bandTops[] = {450, 550, 650};
  // The first top is (0.25 + 0.5) inch x 600 = 450, and the 40 pixels are 40/96 inch = 250 printer
  // pixels, so the rectangle ends at 700. The fourth item's band would start at 750, outside the
  // rectangle, so it is never printed.
  const int bandHeights[] = {100, 100, 50};
  // One screen pixel in printer pixels: 600 / 96 is 6.25, and integer division makes it 6.
  const int k = 600 / 96;
  struct Case {
    TAlignment a;
  } cases[] = {{TAlignment::taLeftJustify}, {TAlignment::taRightJustify}, {TAlignment::taCenter}};
  for (const Case& c : cases) {
    o.setAlignment(c.a);
    canvas.pages.clear();
    o.printObject(canvas, 0.5, 0.25);
    ASSERT_EQ(canvas.pages.size(), 1u);
    // Three operations, not four: the line whose band lies below the rectangle is dropped.
    ASSERT_EQ(canvas.pages[0].size(), 3u);
    for (int i = 0; i < 3; ++i) {
      const auto& op = std::get<platform::TextInRectOp>(canvas.pages[0][i]);
      EXPECT_EQ(op.text, o.items()[i]);
      EXPECT_EQ(op.font.name, "Arial");
      // The clip runs across the full 2-inch width from 0.5 + 1 = 1.5 inches, and down only the
      // part of each band that lies inside the rectangle.
      EXPECT_EQ(op.clip, QRectF(1.5, bandTops[i] / 600.0, 2.0, bandHeights[i] / 600.0));
      const int w = static_cast<int>(std::lround(canvas.measureTextWidth(op.text) * 600));
      // For example, with a 300-pixel line, right alignment starts it at 1200 - 300 - 6 = 894, and
      // centring starts it at 600 + 6 - 150 = 456 printer pixels from the rectangle's left edge.
      const int x = c.a == TAlignment::taLeftJustify    ? 0
                    : c.a == TAlignment::taRightJustify ? 1200 - w - k
                                                        : 600 + k - w / 2;
      EXPECT_NEAR(op.topLeft.x(), 1.5 + x / 600.0, 1e-9);
      EXPECT_NEAR(op.topLeft.y(), bandTops[i] / 600.0, 1e-9);
    }
  }
  // The long line runs past the rectangle and is cut at its right edge.
  EXPECT_GT(canvas.measureTextWidth(longLine), 2.0);
  // The zoom the design is shown at changes nothing on paper.
  canvas.log.clear();
  o.printObject(canvas, 0.5, 0.25);
  const QStringList atZoomOne = canvas.log;
  o.setScale(2.0f);
  canvas.log.clear();
  o.printObject(canvas, 0.5, 0.25);
  // Comparing the whole log at scale 2.0 against the log at scale 1.0 shows that the screen zoom
  // never reaches the printed positions or sizes.
  EXPECT_EQ(canvas.log, atZoomOne);
  EXPECT_EQ(atZoomOne.size(), 3);
}

// Each test gets a new address file in its own temporary folder, holding one posted record.
// openNewAddressFile lends the cursor to the host, so every object the host adopts reads that
// record.
class MultiLineDataTest : public MultiLineTest {
 protected:
  void SetUp() override {
    MultiLineTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(openNewAddressFile(host, dir.filePath("ADD0001.DBF"), cursor, engine));
    ASSERT_TRUE(cursor.append());
    ASSERT_TRUE(cursor.setText("FNAME", "Ann"));
    ASSERT_TRUE(cursor.setText("LNAME", "Müller"));
    ASSERT_TRUE(cursor.setText("CITY", "Springfield"));
    ASSERT_TRUE(cursor.setText("STATE", "IL"));
    ASSERT_TRUE(cursor.setText("ZIP", "12345"));
    // Both memo lines end in CR LF, the last one too, yet the expected items hold two lines and no
    // empty third line.
    ASSERT_TRUE(
        cursor.setMemo("MEMO", "Call before noon\r\nGate code 1234 opens the side door\r\n"));
    ASSERT_TRUE(cursor.post());
  }

  QTemporaryDir dir;
  data::RecordCursor cursor;
  // Members are built in the order they are declared, so the engine gets a cursor that already
  // exists. They are destroyed in reverse order, so the engine goes before the cursor.
  data::Apollo engine{&cursor};
  TestHost host;
};

TEST_F(MultiLineDataTest, MemoLinesFromTheRecord) {
  TGDMultiLineLabel memo;
  host.adopt(memo);
  memo.setBounds(0, 0, 120, 60);
  struct Case {
    const char* descript;
    bool showValues;
    bool printing;
    bool wrap;
    QStringList items;
  } cases[] = {
      {"MEMO", true, false, false, {"Call before noon", "Gate code 1234 opens the side door"}},
      {"MEMO", true, true, false, {"Call before noon", "Gate code 1234 opens the side door"}},
      {"MEMO", false, false, false, {"[MEMO]"}},
      {"Gone", true, false, false, {"<undefined memo>"}},
      {"Gone", true, true, false, {}},
      {"", true, false, false, {"<undefined memo>"}},
  };
  // A matching field name gives the memo's lines. With values off, the field name is shown in
  // brackets. An unknown or empty name shows "<undefined memo>" on screen and gives nothing when
  // printing.
  for (const Case& c : cases) {
    memo.setDataFieldDescript(c.descript);
    host.showValues = c.showValues;
    host.printing = c.printing;
    // refreshData reads the record again under the host's current switches; the items are not
    // updated until it is called.
    memo.refreshData();
    EXPECT_EQ(memo.items(), c.items) << c.descript << c.showValues << c.printing;
  }
  // With word wrap the memo is broken at the object's width as it is read.
  host.printing = false;
  host.showValues = true;
  memo.setDataFieldDescript("MEMO");
  memo.setWordWrap(true);
  const QStringList wrapped = editorLines("Call before noon\nGate code 1234 opens the side door",
                                          memo.font().toQFont(), 120);
  EXPECT_GT(wrapped.size(), 2);
  // With word wrap on, the items themselves become the wrapped lines, not just the lines shown.
  EXPECT_EQ(memo.items(), wrapped);
  EXPECT_EQ(memo.lines(), wrapped);
  // An empty memo: the placeholder on screen, nothing on paper.
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setMemo("MEMO", ""));
  ASSERT_TRUE(cursor.post());
  memo.refreshData();
  EXPECT_EQ(memo.screenLines(), QStringList({"<blank memo>"}));
  platform::LoggingCanvas canvas;
  memo.printObject(canvas, 0, 0);
  // The empty memo prints nothing at all, not even an empty line.
  EXPECT_TRUE(canvas.log.isEmpty());
  // The Memo Field command offers the memo fields only.
  EXPECT_EQ(memo.selectableFields(), QStringList({"MEMO"}));
}

TEST_F(MultiLineDataTest, AddressLinesFromTheRecord) {
  TGDMultiLineAddressLabel block;
  host.adopt(block);
  AddressBlockOptions o;
  o.upperCase = true;
  block.setOptions(o);
  block.refreshData();
  // Upper case also applies to non-ASCII letters such as Ü. The trailing space on the first line
  // and the double space before the state are part of the lines the block builds from this record.
  EXPECT_EQ(block.items(), QStringList({"ANN MÜLLER ", "SPRINGFIELD  IL 12345"}));
  host.showValues = false;
  block.refreshData();
  EXPECT_EQ(block.items(), QStringList({"[Address Label]"}));
  host.printing = true;
  block.refreshData();
  // Printing overrides the display switch: with values off, the real record is still printed.
  EXPECT_EQ(block.items(), QStringList({"ANN MÜLLER ", "SPRINGFIELD  IL 12345"}));
  block.clearDataForSave();
  // clearDataForSave empties the record's lines so they are not written into a saved design.
  EXPECT_TRUE(block.items().isEmpty());
}

TEST_F(MultiLineTest, StoredFormRoundTrips) {
  TGMultiLineLabel text;
  text.setBounds(8, 16, 200, 48);
  text.setItems({"First", "", "Ünïcode-free 1252 text"});
  text.setAlignment(TAlignment::taCenter);
  LayoutFont f;
  f.name = "Times New Roman";
  f.size = 14;
  f.bold = true;
  text.setFont(f);
  text.setWordWrap(true);
  // The object goes through bytesOf and readOne: written as a one-object design, then read back.
  auto back = readOne(bytesOf(text));
  ASSERT_TRUE(back);
  auto* t = dynamic_cast<TGMultiLineLabel*>(back.get());
  ASSERT_TRUE(t);
  EXPECT_EQ(t->items(), text.items());
  EXPECT_EQ(t->alignment(), TAlignment::taCenter);
  EXPECT_EQ(t->font(), f);
  EXPECT_TRUE(t->wordWrap());
  t->setScale(1.0f);  // as the surface that takes it does
  EXPECT_EQ(t->wrappedLines(), text.wrappedLines());
  EXPECT_EQ(t->boundsRect(), QRect(8, 16, 200, 48));
  // The names are made equal first, so the byte comparison checks every other stored property.
  t->setName(text.name());
  EXPECT_EQ(bytesOf(*t), bytesOf(text));

  TGDMultiLineLabel memo;
  memo.setDataFieldName("MEMO");
  memo.setDataFieldDescript("Notes");
  back = readOne(bytesOf(memo));
  auto* m = dynamic_cast<TGDMultiLineLabel*>(back.get());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->dataFieldName(), "MEMO");
  EXPECT_EQ(m->dataFieldDescript(), "Notes");
  // The read-back object counts as a memo.
  EXPECT_TRUE(m->isMemo());

  TGDMultiLineAddressLabel block;
  const AddressBlockOptions o{false, true, false, true,  false,
                              true,  true, true,  false, TZipFormatOptions::zoBeforeCountry,
                              true};
  block.setOptions(o);
  const QByteArray bytes = bytesOf(block);
  back = readOne(bytes);
  auto* b = dynamic_cast<TGDMultiLineAddressLabel*>(back.get());
  ASSERT_TRUE(b);
  EXPECT_EQ(b->options(), o);
  // Every flag is written, in its order, after the multi-line properties;
  // defaults (no lines, left alignment, no word wrap) are left out.
  qsizetype at = 0;
  // Each search starts at the previous match, and the new position must be strictly greater, so a
  // name that is missing (-1) or out of order fails. "zoBeforeCountry" is found as the value
  // written after ZipOptions.
  for (const char* path :
       {"AutoSize", "Font.Color", "Font.Style", "UseName", "UseTitle", "UseCompany", "UseStreet",
        "UseStreet2", "UseCityState", "UseZip", "UsePhone", "UseCountry", "ZipOptions",
        "zoBeforeCountry", "UpperCase"}) {
    const qsizetype next = bytes.indexOf(path, at);
    EXPECT_GT(next, at) << path;
    at = next;
  }
  // Properties left at their defaults do not appear in the bytes at all.
  for (const char* path : {"Items.Strings", "Alignment", "WordWrap"})
    EXPECT_EQ(bytes.indexOf(path), -1) << path;
}

TEST_F(MultiLineTest, MenusHaveTheirCaptionsAndCommands) {
  const auto captions = menuCaptions;
  // The base list has 12 entries (indexes 0 to 11), so the separator is 12, Font is 13 and
  // Alignment is 14; the indexes used below rely on that count.
  const QStringList base = baseMenuCaptions() + QStringList({"-", "Font", "Alignment"});
  TGMultiLineLabel text;
  TGDMultiLineLabel memo;
  TGDMultiLineAddressLabel block;
  EXPECT_EQ(captions(text.objectMenu()), base + QStringList({"-", "Text", "Word Wrap"}));
  EXPECT_EQ(captions(memo.objectMenu()), base + QStringList({"-", "Memo Field", "Word Wrap"}));
  EXPECT_EQ(captions(block.objectMenu()), base + QStringList({"-", "Address Layout"}));

  TestHost host;
  host.adopt(text);
  QMenu* align = text.objectMenu()->actions()[14]->menu();
  ASSERT_TRUE(align);
  EXPECT_EQ(captions(align), QStringList({"Left", "Center", "Right"}));
  // Entry 2 of the Alignment submenu is Right.
  align->actions()[2]->trigger();
  EXPECT_EQ(text.alignment(), TAlignment::taRightJustify);
  // The check marks are updated only when the menu opens, so menuOpening must run before they are
  // read.
  text.menuOpening();
  EXPECT_TRUE(align->actions()[2]->isChecked());
  EXPECT_FALSE(align->actions()[0]->isChecked());
  // Word Wrap is the last entry of the plain text label's menu.
  QAction* wrap = text.objectMenu()->actions().last();
  wrap->trigger();
  text.menuOpening();
  EXPECT_TRUE(text.wordWrap());
  EXPECT_TRUE(wrap->isChecked());
  // Font: the dialog's choice, and the lines wrapped again in it.
  text.setItems({"Several words that wrap at the width"});
  QFont big("Arial");
  big.setPointSize(20);
  // The scripted UI answers the next font dialog with this queued choice: 20-point Arial in red.
  host.scripted.fonts << platform::ScriptedUi::FontChoice{big, QColor(Qt::red)};
  text.objectMenu()->actions()[13]->trigger();
  EXPECT_EQ(text.font().size, 20);
  EXPECT_EQ(text.font().color, clRed);
  // Changing the font wraps the lines again at the object's 190-pixel width, in the new font.
  EXPECT_EQ(text.wrappedLines(), wrapLikeEditor(text.items(), text.font().toQFont(), 190));
}

// A label surface over the address file, as the label designer holds it.
class MultiLineSurfaceTest : public MultiLineDataTest {
 protected:
  // The surface uses the host's scripted UI and a clipboard file in the temporary folder. Snapping
  // is off so objects keep the exact rectangles the tests give them, and the design is given the
  // record and the engine.
  void SetUp() override {
    MultiLineDataTest::SetUp();
    surface = std::make_unique<TGLabelPanel>(design, host.ui(), dir.filePath("Clipbrd.tmp"));
    design.setSize({384, 192});
    surface->setSnapToGrid(false);
    design.DataSet = &cursor;
    design.EngineTable = &engine;
    surface->show();
  }
  // The surface is destroyed here, while the design, the record and the host are still alive.
  void TearDown() override { surface.reset(); }

  // Assumes each new object is added at the end of the surface's object list.
  TGGraphicControl* create(TLPanelState tool, QRect r) {
    surface->setPanelState(tool);
    surface->CreateObject(r);
    return surface->objects().back().get();
  }

  Design design;
  std::unique_ptr<TGLabelPanel> surface;
};

TEST_F(MultiLineSurfaceTest, ToolsPlaceTheObjects) {
  auto* block = dynamic_cast<TGDMultiLineAddressLabel*>(
      create(TLPanelState::psAddressLabel, {5, 5, 100, 100}));
  ASSERT_TRUE(block);
  // The block fills from the record as soon as it is placed, not in upper case.
  EXPECT_EQ(block->items(), QStringList({"Ann Müller ", "Springfield  IL 12345"}));
  // Fitted: two lines high, as wide as it was or as the widest line.
  const QFontMetrics fm(block->font().toQFont());
  EXPECT_EQ(block->height(), 2 * fm.height());
  // The height shrinks to the lines' height, while the width only grows: it stays 100 unless the
  // widest line is wider.
  EXPECT_EQ(block->width(), std::max(100, fm.horizontalAdvance("Springfield  IL 12345")));

  auto* memo = dynamic_cast<TGDMultiLineLabel*>(
      create(TLPanelState::psMultiLineDataLabel, {5, 80, 200, 40}));
  ASSERT_TRUE(memo);
  // The field name and the description come out in different case.
  EXPECT_EQ(memo->dataFieldName(), "Memo");
  EXPECT_EQ(memo->dataFieldDescript(), "MEMO");
  EXPECT_EQ(memo->items().size(), 2);

  // The text tool opens the line editor as a modal dialog. whenShown is set up before create so
  // its timer works the dialog once it is running.
  whenShown([](QDialog* d) { typeInto(d->findChild<QPlainTextEdit*>("Lines"), "Hello\nWorld"); },
            "OkButton");
  auto* text =
      dynamic_cast<TGMultiLineLabel*>(create(TLPanelState::psMultiLineLabel, {200, 5, 30, 5}));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->items(), QStringList({"Hello", "World"}));
  // Drawn only 5 pixels high, the object still grows to fit its two typed lines.
  EXPECT_EQ(text->height(), 2 * fm.height());

  // An address block on an empty file keeps a line's height for its
  // placeholder instead of shrinking to nothing.
  design.DataSet = nullptr;
  auto* empty = dynamic_cast<TGDMultiLineAddressLabel*>(
      create(TLPanelState::psAddressLabel, {5, 150, 100, 30}));
  ASSERT_TRUE(empty);
  // With no record source, the block stays one line high for its placeholder.
  EXPECT_EQ(empty->height(), fm.height());
}

TEST_F(MultiLineSurfaceTest, UndoCopyPasteAndSaving) {
  auto* block = create(TLPanelState::psAddressLabel, {5, 5, 100, 100});
  QCoreApplication::processEvents();  // the placing is one step
  auto* b = static_cast<TGDMultiLineAddressLabel*>(block);
  AddressBlockOptions o = b->options();
  o.zipOptions = TZipFormatOptions::zoBeforeCity;
  b->setOptions(o);
  b->refreshData();
  QCoreApplication::processEvents();
  // Undo goes back to the options the block had when it was placed, with the record's lines filled
  // in again.
  surface->undo();
  ASSERT_EQ(surface->objects().size(), 1u);
  b = static_cast<TGDMultiLineAddressLabel*>(surface->objects()[0].get());
  EXPECT_EQ(b->options().zipOptions, TZipFormatOptions::zoAfterState);
  EXPECT_EQ(b->items(), QStringList({"Ann Müller ", "Springfield  IL 12345"}));
  surface->redo();
  b = static_cast<TGDMultiLineAddressLabel*>(surface->objects()[0].get());
  EXPECT_EQ(b->options().zipOptions, TZipFormatOptions::zoBeforeCity);

  surface->select(b);
  surface->copySelection();
  surface->pasteClipboard();
  ASSERT_EQ(surface->objects().size(), 2u);
  auto* pasted = static_cast<TGDMultiLineAddressLabel*>(surface->objects()[1].get());
  EXPECT_EQ(pasted->className(), "TGDMultiLineAddressLabel");
  // The pasted copy is offset by 15 pixels each way from the original.
  EXPECT_EQ(pasted->boundsRect().topLeft(), b->boundsRect().topLeft() + QPoint(15, 15));
  EXPECT_EQ(pasted->options(), b->options());
  // With zoBeforeCity the ZIP moves ahead of the city: "12345 Springfield IL ", where zoAfterState
  // gave "Springfield  IL 12345".
  EXPECT_EQ(pasted->items(), QStringList({"Ann Müller ", "12345 Springfield IL "}));

  // A saved design holds no record's data.
  const QString path = dir.filePath("LABEL.L");
  ASSERT_TRUE(surface->SaveToFile(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The saved file must not contain the city from the record.
  EXPECT_EQ(f.readAll().indexOf("Springfield"), -1);
  // After saving, the object on the surface still shows the record's two lines.
  EXPECT_EQ(b->items().size(), 2);  // and the surface shows it again
}

// The words of page 1 with their boxes in inches, from pdftotext.
std::vector<std::pair<QString, QRectF>> pdfWords(const QString& pdf) {
  QProcess p;
  // pdftotext must be found on the PATH. "-bbox-layout" writes XML with a box for each word; "-f 1
  // -l 1" limits it to page 1, and "-" sends the output to stdout.
  p.start("pdftotext", {"-bbox-layout", "-f", "1", "-l", "1", pdf, "-"});
  EXPECT_TRUE(p.waitForFinished(60000));
  QXmlStreamReader xml(p.readAllStandardOutput());
  std::vector<std::pair<QString, QRectF>> words;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("word"))
      continue;
    const auto a = xml.attributes();
    // pdftotext gives its boxes in points; dividing by 72 turns them into inches.
    const QRectF box(QPointF(a.value("xMin").toDouble() / 72, a.value("yMin").toDouble() / 72),
                     QPointF(a.value("xMax").toDouble() / 72, a.value("yMax").toDouble() / 72));
    words.emplace_back(xml.readElementText(), box);
  }
  return words;
}

TEST_F(MultiLineSurfaceTest, AnAddressBlockPrintsIntoAPdfWhereItsRectangleSays) {
  ASSERT_TRUE(cursor.edit());
  ASSERT_TRUE(cursor.setText("ORG", "Quillpost Mailing"));
  ASSERT_TRUE(cursor.post());
  auto* block = static_cast<TGDMultiLineAddressLabel*>(
      create(TLPanelState::psAddressLabel, {48, 24, 250, 60}));
  // The bounds are set again because create fitted the block to its lines.
  block->setBounds(48, 24, 250, 60);
  AddressBlockOptions o = block->options();
  o.upperCase = true;
  block->setOptions(o);
  platform::QtPrinters printers;
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  platform::PrinterCanvas canvas(printers, host.ui());
  const QString pdf = dir.filePath("label.pdf");
  canvas.setPdfFileName(pdf);
  // Printing is turned on only while the page is drawn, so the block prints the record rather than
  // a placeholder; the design's origin on the page is (1.0, 2.0) inches.
  canvas.onPrint = [this](platform::PrintCanvas& c) {
    design.Printing = true;
    design.refreshData();
    design.printObjects(c, 1.0, 2.0);
    design.Printing = false;
  };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  const auto words = pdfWords(pdf);
  // The object's rectangle starts at 1 + 48/96 = 1.5 inches across and
  // 2 + 24/96 = 2.25 down; each line's band is 1.2 x 10 points high and the
  // text's top is the band's top.
  const double band = 1.2 * 10 / 72;
  platform::FontSettings font;
  const double ascent = platform::fontAscentInches(font);
  struct Line {
    const char* firstWord;
    int index;
  } lines[] = {{"ANN", 0}, {"QUILLPOST", 1}, {"SPRINGFIELD", 2}};
  for (const Line& l : lines) {
    auto it = std::find_if(words.begin(), words.end(),
                           [&](const auto& w) { return w.first == l.firstWord; });
    ASSERT_NE(it, words.end()) << l.firstWord;
    const int dpi = canvas.deviceDpiY();
    // Each top is rounded to device pixels as the canvas rounds it. At 600 dpi, 2.25 inches is
    // 1350 pixels and a band is 100 pixels, so the third line's top is 1550 / 600 = 2.583 inches.
    const double top =
        (std::lround(2.25 * dpi) + l.index * std::lround(band * dpi)) / static_cast<double>(dpi);
    EXPECT_NEAR(it->second.left(), 1.5, 0.01) << l.firstWord;
    // pdftotext's box rises the font's ascent above the baseline.
    EXPECT_NEAR(it->second.top(), top, 0.01) << l.firstWord;
    // The box height is the font's ascent plus its descent, which checks that the printed font
    // size is right.
    EXPECT_NEAR(it->second.bottom() - it->second.top(), ascent + platform::fontDescentInches(font),
                0.01);
  }
}

}  // namespace
}  // namespace layout

namespace layout {
namespace {

// A label with every kind of object: it goes through its layout file, shows
// the current record and prints each object into a PDF.
TEST_F(MultiLineSurfaceTest, AWholeLabelGoesThroughItsFileShowsTheRecordAndPrints) {
  create(TLPanelState::psAddressLabel, {5, 5, 250, 40});
  create(TLPanelState::psMultiLineDataLabel, {5, 50, 250, 30});
  create(TLPanelState::psPostNetBarCode, {5, 150, 300, 16});
  create(TLPanelState::psLine, {5, 130, 370, 4});
  create(TLPanelState::psRectangle, {270, 5, 100, 60});
  auto* image = static_cast<TGImage*>(create(TLPanelState::psImage, {270, 80, 60, 40}));
  // The loaded bitmap gives the image object a picture to print, as one bitmap operation.
  ASSERT_TRUE(image->loadPicture(QStringLiteral(QP_FIXTURES "/pictures/bits24.bmp"), true, false));
  const QString file = dir.filePath("BIN00001.L");
  ASSERT_TRUE(surface->SaveToFile(file));

  // Another design reads it, as a print run does: no surface.
  Design loaded;
  loaded.setSize({384, 192});
  loaded.DataSet = &cursor;
  loaded.EngineTable = &engine;
  QString error;
  // Loading without a surface shows that a print run can read the file on its own.
  ASSERT_TRUE(loaded.load(file, &error)) << error.toStdString();
  QStringList classes;
  for (const auto& o : loaded.objects()) classes << o->className();
  // The objects come back in the order they were placed.
  EXPECT_EQ(classes, QStringList({"TGDMultiLineAddressLabel", "TGDMultiLineLabel",
                                  "TGPostNetBarCode", "TGLineShape", "TGLabelShapes", "TGImage"}));
  loaded.refreshData();
  auto* block = static_cast<TGDMultiLineAddressLabel*>(loaded.objects()[0].get());
  EXPECT_EQ(block->items().value(0), "Ann Müller ");
  auto* memo = static_cast<TGDMultiLineLabel*>(loaded.objects()[1].get());
  EXPECT_EQ(memo->items().value(0), "Call before noon");

  // Every object reaches the canvas: text lines, 32 bars of a 5-digit ZIP,
  // the figure, the line and the picture.
  platform::LoggingCanvas log;
  loaded.Printing = true;
  // Printing must be on before refreshData so the objects read the record as paper needs it.
  loaded.refreshData();
  loaded.printObjects(log, 0.5, 0.5);
  int shapes = 0, lines = 0, bitmaps = 0;
  for (const auto& op : log.pages.at(0)) {
    shapes += std::holds_alternative<platform::ShapeOp>(op);
    // Each bars operation adds one shape per bar, so the total is 32 bars plus a single ShapeOp:
    // 33.
    if (const auto* bars = std::get_if<platform::BarsOp>(&op)) shapes += int(bars->bars.size());
    lines += std::holds_alternative<platform::LineOp>(op);
    bitmaps += std::holds_alternative<platform::BitmapOp>(op);
  }
  EXPECT_EQ(shapes, 32 + 1);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(bitmaps, 1);

  platform::QtPrinters printers;
  ASSERT_TRUE(printers.selectPrinter(platform::kPdfPrinterName));
  platform::PrinterCanvas canvas(printers, host.ui());
  const QString pdf = dir.filePath("label.pdf");
  canvas.setPdfFileName(pdf);
  // Printing is still on from before, so this job prints the record too; it is turned off only
  // after the job ends.
  canvas.onPrint = [&loaded](platform::PrintCanvas& c) {
    loaded.refreshData();
    loaded.printObjects(c, 0.5, 0.5);
  };
  ASSERT_TRUE(canvas.runPrintJob().completed());
  loaded.Printing = false;
  QStringList texts;
  for (const auto& w : pdfWords(pdf)) texts << w.first;
  // Words from the address block and the memo must appear in the PDF's text, including the
  // non-ASCII "Müller".
  for (const char* word : {"Ann", "Müller", "Springfield", "Call", "noon"}) {
    EXPECT_TRUE(texts.contains(word)) << word << " in " << texts.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace layout
