// Lines and figures: where they print in inches and with what pen, what
// they paint on screen, their menus, "Stretch To Edges", the stream, and the
// label surface's tools with undo and paste.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>

#include "layout/design_surface.h"
#include "layout/image_object.h"
#include "layout/layout_stream.h"
#include "layout/layout_test_host.h"
#include "layout/shape_objects.h"
#include "platform/logging_canvas.h"

namespace layout {
namespace {

// Fixture for every test below. It registers the four class names once for the suite and fixes the
// screen at 96 pixels per inch before each test, so pixel sizes convert to inches by dividing by
// 96.
class ShapeTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The stream and tool tests later create objects
  // of these classes, so the names are registered here and not in each test.
  static void SetUpTestSuite() {
    for (const char* name : {"TGLineShape", "TGLabelShapes", "Trpshapes", "TGImage"})
      registerShapeObjectClass(name);
  }
  // Every inch value expected below depends on this. For example, a Left of 96 pixels prints one
  // inch to the right of the page offset.
  void SetUp() override { setScreenPixelsPerInch(96); }
};

// Prints the object onto a logging canvas at a page offset given in inches and returns the
// operations recorded on the first page. If nothing was printed it returns an empty list, so a
// test's size assertion fails instead of indexing past the end.
std::vector<platform::PageOp> printed(TGGraphicControl& o, double left, double top) {
  platform::LoggingCanvas canvas;
  o.printObject(canvas, left, top);
  return canvas.pages.empty() ? std::vector<platform::PageOp>() : canvas.pages[0];
}

// Depth-first search by exact action text. An action is checked before its submenu, and the first
// match wins. Returns nullptr when no action in the menu or its submenus has that text.
QAction* item(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu())
      if (QAction* inner = item(a->menu(), text)) return inner;
  }
  return nullptr;
}

// Starts from a white image, so any pixel the object leaves untouched reads white. The object
// paints at its own bounds, in pixel coordinates.
QImage painted(TGGraphicControl& o, QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  o.paint(p);
  return img;
}

// The printed endpoints move down by half the pen width, rounded down to whole pixels. A pen of 3
// moves them by 1/96 inch, a pen of 4 by 2/96 and a pen of 1 not at all. The pen width is printed
// as pixels divided by 100, so a 3-pixel pen prints 0.03 wide.
TEST_F(ShapeTest, LinesPrintFromTheirCornersWithTheirPenInHundredths) {
  using S = TLineStyle;
  // Each case gives the bounds and pen width in pixels, the page offset in inches, and the
  // expected ends in inches. In the second case the offset is (0.5, 0.25) and the bounds start at
  // (48, 96), so the line starts at 0.5 + 48/96 = 1.0 across and 0.25 + 96/96 = 1.25 down.
  const struct {
    S style;
    QRect bounds;
    int pen;
    double left, top;
    QPointF from, to;
  } cases[] = {
      // A 3-pixel vertical line at Left 96: one inch across, half the pen down.
      {S::stVertical, {96, 0, 10, 96}, 3, 0, 0, {1, 1 / 96.0}, {1, 97 / 96.0}},
      {S::stHorizontal, {48, 96, 192, 10}, 1, 0.5, 0.25, {1.0, 1.25}, {3.0, 1.25}},
      {S::stHorizontal, {0, 0, 96, 10}, 4, 0, 0, {0, 2 / 96.0}, {1, 2 / 96.0}},
      {S::stAngleSlopingUp, {0, 0, 96, 48}, 1, 1, 1, {1, 1.5}, {2, 1}},
      {S::stAngleSlopingDown, {0, 0, 96, 48}, 2, 1, 1, {1, 1 + 1 / 96.0}, {2, 1.5 + 1 / 96.0}},
  };
  for (const auto& c : cases) {
    TGLineShape line;
    line.setLineStyle(c.style);
    line.setBounds(c.bounds.x(), c.bounds.y(), c.bounds.width(), c.bounds.height());
    LayoutPen pen;
    pen.width = c.pen;
    pen.color = clRed;
    line.setPen(pen);
    // Each line must print as exactly one operation.
    const auto ops = printed(line, c.left, c.top);
    ASSERT_EQ(ops.size(), 1u);
    // std::get throws if that operation is not a line, which fails the test.
    const auto& op = std::get<platform::LineOp>(ops[0]);
    // The style number is streamed so that a failure names its case.
    EXPECT_NEAR(op.from.x(), c.from.x(), 1e-9) << static_cast<int>(c.style);
    EXPECT_NEAR(op.from.y(), c.from.y(), 1e-9) << static_cast<int>(c.style);
    EXPECT_NEAR(op.to.x(), c.to.x(), 1e-9) << static_cast<int>(c.style);
    EXPECT_NEAR(op.to.y(), c.to.y(), 1e-9) << static_cast<int>(c.style);
    EXPECT_NEAR(op.pen.width, c.pen / 100.0, 1e-9);
    EXPECT_EQ(op.pen.color, QColor(Qt::red));
  }
}

// The default style is horizontal. The pen fills rows downward from the object's top, and the line
// spans the object's full width, columns 10 through 49.
TEST_F(ShapeTest, LinesPaintInsideTheirRectangleAtTheZoom) {
  TGLineShape line;
  line.setBounds(10, 10, 40, 10);
  LayoutPen pen;
  pen.width = 3;
  line.setPen(pen);
  QImage img = painted(line, {80, 80});
  // Three rows from the object's top, across its width.
  for (int y : {10, 11, 12}) EXPECT_EQ(img.pixelColor(30, y), QColor(Qt::black)) << y;
  // Row 13 is just past a 3-pixel pen that starts at row 10.
  EXPECT_EQ(img.pixelColor(30, 13), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(12, 11), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(47, 11), QColor(Qt::black));
  // Column 52 lies past the right edge at 10 + 40.
  EXPECT_EQ(img.pixelColor(52, 11), QColor(Qt::white));

  line.setLineStyle(TLineStyle::stVertical);
  line.setBounds(5, 5, 5, 20);
  // At scale 2, the bounds and the pen double together.
  line.setScale(2.0f);  // a 6-pixel pen, at (10, 10, 10, 40)
  img = painted(line, {80, 80});
  // The 6-pixel pen covers columns 10 through 15, measured rightward from the scaled left edge, so
  // column 17 stays white.
  for (int x : {10, 15}) EXPECT_EQ(img.pixelColor(x, 30), QColor(Qt::black)) << x;
  EXPECT_EQ(img.pixelColor(17, 30), QColor(Qt::white));

  // The scale and pen are reset so that the diagonal checks use a 1-pixel black pen.
  line.setScale(1.0f);
  line.setPen(LayoutPen());
  line.setLineStyle(TLineStyle::stAngleSlopingDown);
  line.setBounds(10, 10, 40, 40);
  img = painted(line, {80, 80});
  // Sloping down runs from the top-left corner to the bottom-right, so it passes through the
  // centre (30, 30) but not through (30, 20).
  EXPECT_EQ(img.pixelColor(30, 30), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(30, 20), QColor(Qt::white));
  line.setLineStyle(TLineStyle::stAngleSlopingUp);
  img = painted(line, {80, 80});
  // Sloping up runs from the bottom-left corner to the top-right. At x = 20 that puts the line at
  // y = 50 - 10 = 40.
  EXPECT_EQ(img.pixelColor(20, 40), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::white));
}

// Squares and circles print over the full 150 × 50 rectangle, as rectangles and ellipses do. The
// corner size is non-zero only for the rounded kinds. For example, 20% of the larger side, 150
// pixels, is 30 pixels, which prints as 30/96 inch.
TEST_F(ShapeTest, FiguresPrintOverTheirWholeRectangle) {
  using K = platform::ShapeKind;
  const struct {
    TShapeType shape;
    int roundPerc;
    K kind;
    double corner;
  } cases[] = {
      {TShapeType::stRectangle, 25, K::Rectangle, 0},
      {TShapeType::stSquare, 25, K::Rectangle, 0},
      {TShapeType::stRoundRect, 20, K::RoundRect, 0.2 * 150 / 96},
      {TShapeType::stRoundSquare, 50, K::RoundRect, 0.5 * 150 / 96},
      {TShapeType::stEllipse, 25, K::Ellipse, 0},
      {TShapeType::stCircle, 25, K::Ellipse, 0},
  };
  for (const auto& c : cases) {
    TGLabelShapes shape;
    // A page offset of 0.5 inch puts this at 0.5 + 96/96 = 1.5 inches across and 0.5 + 48/96 = 1.0
    // down.
    shape.setBounds(96, 48, 150, 50);
    shape.setShape(c.shape);
    shape.setRoundPerc(c.roundPerc);
    LayoutPen pen;
    pen.width = 5;  // 5/96 inch, printed as 0.05
    pen.style = TPenStyle::psDash;
    shape.setPen(pen);
    LayoutBrush brush;
    brush.color = clYellow;
    brush.style = TBrushStyle::bsCross;
    shape.setBrush(brush);
    // Each figure must print as exactly one operation, with its pen and brush translated to the
    // platform's styles.
    const auto ops = printed(shape, 0.5, 0.5);
    ASSERT_EQ(ops.size(), 1u);
    const auto& op = std::get<platform::ShapeOp>(ops[0]);
    EXPECT_EQ(op.kind, c.kind) << static_cast<int>(c.shape);
    EXPECT_NEAR(op.rect.left(), 1.5, 1e-9);
    EXPECT_NEAR(op.rect.top(), 1.0, 1e-9);
    EXPECT_NEAR(op.rect.width(), 150 / 96.0, 1e-9);
    EXPECT_NEAR(op.rect.height(), 50 / 96.0, 1e-9);
    EXPECT_NEAR(op.cornerWidth, c.corner, 1e-9);
    EXPECT_NEAR(op.cornerHeight, c.corner, 1e-9);
    EXPECT_NEAR(op.pen.width, 0.05, 1e-9);
    EXPECT_EQ(op.pen.style, platform::PenStyle::Dash);
    EXPECT_EQ(op.brush.color, QColor(Qt::yellow));
    EXPECT_EQ(op.brush.style, platform::BrushStyle::Cross);
  }
}

// 20% of the larger side, 150, gives a corner of 30 pixels. The outline is painted inside the
// bounds, so the right edge falls at column 159, not 160.
TEST_F(ShapeTest, RoundedCornersAreTheirPercentOfTheLargerSide) {
  TGLabelShapes shape;
  shape.setShape(TShapeType::stRoundRect);
  shape.setRoundPerc(20);
  shape.setBounds(10, 10, 150, 50);
  EXPECT_EQ(shape.cornerSize(), 30);
  const QImage img = painted(shape, {200, 100});
  // The top edge is straight from 15 pixels in (half the corner) and the
  // corner itself is cut away.
  EXPECT_EQ(img.pixelColor(10 + 20, 10), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(10 + 130, 10), QColor(Qt::black));
  // Column 12 on the top row falls inside the rounded corner, so it stays white.
  EXPECT_EQ(img.pixelColor(10 + 2, 10), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(10, 10 + 25), QColor(Qt::black));        // left edge
  EXPECT_EQ(img.pixelColor(10 + 149, 10 + 25), QColor(Qt::black));  // right edge, inside
  EXPECT_EQ(img.pixelColor(10 + 150, 10 + 25), QColor(Qt::white));
  // The percentage is taken of the larger side even when that side is the height. Here 33% of 100
  // gives 33.
  shape.setRoundPerc(33);
  shape.setBounds(0, 0, 7, 100);
  EXPECT_EQ(shape.cornerSize(), 33);  // truncated
}

// Making the figure transparent turns its brush style to clear. The interior then shows the white
// background, while the default black outline still paints, and printing also reports a clear
// brush.
TEST_F(ShapeTest, FiguresFillUnlessTransparent) {
  TGLabelShapes shape;
  shape.setBounds(0, 0, 40, 40);
  LayoutBrush red;
  red.color = clRed;
  shape.setBrush(red);
  EXPECT_EQ(painted(shape, {50, 50}).pixelColor(20, 20), QColor(Qt::red));
  shape.setTransparent(true);
  EXPECT_EQ(shape.brush().style, TBrushStyle::bsClear);
  const QImage clear = painted(shape, {50, 50});
  EXPECT_EQ(clear.pixelColor(20, 20), QColor(Qt::white));
  EXPECT_EQ(clear.pixelColor(0, 20), QColor(Qt::black));
  EXPECT_EQ(std::get<platform::ShapeOp>(printed(shape, 0, 0)[0]).brush.style,
            platform::BrushStyle::Clear);
}

// menuOpening refreshes the check marks and visibility before they are read. The host counts every
// change the figure reports.
TEST_F(ShapeTest, FigureMenuSetsColoursThicknessAndRounding) {
  TestHost host;
  TGLabelShapes shape;
  host.adopt(shape);
  shape.setTransparent(true);
  QMenu* menu = shape.objectMenu();
  shape.menuOpening();
  EXPECT_FALSE(item(menu, "Degree of Rounding")->isVisible());  // a rectangle
  EXPECT_TRUE(item(menu, "Transparent")->isChecked());

  // Each colour dialog takes the next colour queued here. Blue goes to the background and green to
  // the line, which matches clLime.
  host.scripted.colors << QColor(0, 0, 255) << QColor(0, 255, 0);
  item(menu, "Background Color")->trigger();
  EXPECT_EQ(shape.brush().color, clBlue);
  EXPECT_FALSE(shape.transparent());  // a chosen background makes it opaque
  EXPECT_EQ(shape.brush().style, TBrushStyle::bsSolid);
  item(menu, "Line Color")->trigger();
  EXPECT_EQ(shape.pen().color, clLime);
  item(menu, "7 Point")->trigger();
  EXPECT_EQ(shape.pen().width, 7);
  // The menu is refreshed again so that the thickness check marks follow the new width.
  shape.menuOpening();
  EXPECT_TRUE(item(menu, "7 Point")->isChecked());
  EXPECT_FALSE(item(menu, "1 Point")->isChecked());
  item(menu, "Transparent")->trigger();
  EXPECT_TRUE(shape.transparent());

  // A cancelled colour dialog changes nothing.
  item(menu, "Background Color")->trigger();
  EXPECT_TRUE(shape.transparent());

  // Degree of Rounding appears only after the shape is changed to a rounded one. Its submenu
  // offers 20% to 80% in steps of 10.
  shape.setShape(TShapeType::stRoundRect);
  shape.menuOpening();
  ASSERT_TRUE(item(menu, "Degree of Rounding")->isVisible());
  QStringList percents;
  for (QAction* a : item(menu, "Degree of Rounding")->menu()->actions()) percents << a->text();
  EXPECT_EQ(percents, QStringList({"20 %", "30 %", "40 %", "50 %", "60 %", "70 %", "80 %"}));
  item(menu, "60 %")->trigger();
  EXPECT_EQ(shape.roundPerc(), 60);
  // Each edit made through the menu, together with the shape change, is reported to the host, so
  // at least six changes are counted.
  EXPECT_GE(host.changes, 6);
}

// A panel 384 × 192 pixels wide and high, with its clipboard file in a temporary folder. A new
// line starts horizontal with a 1-point pen.
TEST_F(ShapeTest, LineMenuAndStretchToEdges) {
  QTemporaryDir dir;
  platform::ScriptedUi ui;
  Design design;
  TGLabelPanel surface(design, &ui, dir.filePath("Clipbrd.tmp"));
  design.setSize({384, 192});
  auto* line = static_cast<TGLineShape*>(
      surface.PlaceObject(std::make_unique<TGLineShape>(), {30, 40, 50, 10}));
  QMenu* menu = line->objectMenu();
  line->menuOpening();
  EXPECT_TRUE(item(menu, "Horizontal")->isChecked());
  EXPECT_TRUE(item(menu, "1 Point")->isChecked());
  // Stretching a horizontal line keeps its top and spans the full width of the design.
  item(menu, "Stretch To Edges")->trigger();
  EXPECT_EQ(line->boundsRect(), QRect(0, 40, 384, 15));  // placed at least 15 high

  item(menu, "Vertical")->trigger();
  EXPECT_EQ(line->lineStyle(), TLineStyle::stVertical);
  // Stretching a vertical line fills the whole design, 384 × 192.
  item(menu, "Stretch To Edges")->trigger();
  EXPECT_EQ(line->boundsRect(), QRect(0, 0, 384, 192));

  line->setBounds(30, 40, 50, 20);
  // An angled line keeps its bounds when stretched.
  item(menu, "Angled Sloping Up")->trigger();
  item(menu, "Stretch To Edges")->trigger();
  EXPECT_EQ(line->boundsRect(), QRect(30, 40, 50, 20));

  // The Color item takes the next queued dialog colour.
  ui.colors << QColor(255, 0, 0);
  item(menu, "Color")->trigger();
  EXPECT_EQ(line->pen().color, clRed);
  item(menu, "10 Point")->trigger();
  EXPECT_EQ(line->pen().width, 10);
}

// A new line is 10 × 10, and a new figure is 25 × 25 with 25% rounding. Properties left at these
// defaults are not written.
TEST_F(ShapeTest, TheStreamKeepsWhatDiffersFromTheDefaults) {
  TGLineShape plainLine;
  plainLine.setName("Special1");
  TGLabelShapes plainShape;
  plainShape.setName("Special2");
  EXPECT_EQ(plainLine.boundsRect().size(), QSize(10, 10));  // new objects' sizes
  EXPECT_EQ(plainShape.boundsRect().size(), QSize(25, 25));
  EXPECT_EQ(plainShape.roundPerc(), 25);
  // Defaults are left out: the figure writes only its Transparent flag.
  LayoutWriter w;
  plainShape.writeProperties(w);
  const QByteArray shapeBytes = w.bytes();
  // The figure's stream ends with the Transparent property, the only value it writes.
  EXPECT_TRUE(shapeBytes.endsWith(QByteArray("\x0BTransparent\x08", 13)));
  LayoutWriter lw;
  plainLine.writeProperties(lw);
  EXPECT_FALSE(lw.bytes().contains("Pen") || lw.bytes().contains("LineStyle"));

  TGLineShape line;
  line.setName("Special3");
  line.setBounds(1, 2, 300, 4);
  line.setLineStyle(TLineStyle::stAngleSlopingDown);
  // The pen fields are listed in the order colour, mode, style, width.
  LayoutPen pen{static_cast<TColor>(0x00FF8040), TPenMode::pmXor, TPenStyle::psDashDot, 4};
  line.setPen(pen);
  Trpshapes band;
  band.setName("Special4");
  band.setShape(TShapeType::stCircle);
  band.setRoundPerc(70);
  band.setTransparent(true);
  band.setPen(pen);
  // Four objects are written at scale 1.0 and read back in the same order. Class names restore the
  // right types, and a transparent figure comes back with a clear brush.
  const QByteArray bytes =
      TGLabelObjectFiler::designBytes({&plainLine, &plainShape, &line, &band}, 1.0);
  LayoutReader r(bytes);
  ObjectList back;
  ASSERT_TRUE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << r.error().toStdString();
  ASSERT_EQ(back.size(), 4u);
  auto* line2 = dynamic_cast<TGLineShape*>(back[2].get());
  auto* band2 = dynamic_cast<Trpshapes*>(back[3].get());
  ASSERT_TRUE(line2 && band2);
  EXPECT_EQ(line2->lineStyle(), TLineStyle::stAngleSlopingDown);
  EXPECT_EQ(line2->pen(), pen);
  EXPECT_EQ(band2->shape(), TShapeType::stCircle);
  EXPECT_EQ(band2->roundPerc(), 70);
  EXPECT_TRUE(band2->transparent());
  EXPECT_EQ(band2->brush().style, TBrushStyle::bsClear);
  // The names are set again, as they were for the first write, so that rewriting the read objects
  // reproduces the first stream byte for byte.
  std::vector<TGGraphicControl*> again;
  const char* names[] = {"Special1", "Special2", "Special3", "Special4"};
  for (size_t i = 0; i < back.size(); ++i) {
    back[i]->setName(names[i]);
    again.push_back(back[i].get());
  }
  EXPECT_EQ(TGLabelObjectFiler::designBytes(again, 1.0), bytes);
}

// Each case appends one property to a TGLabelShapes record. A value that is out of range, or a
// property that does not exist, must stop the read with its own error and leave the list empty.
TEST_F(ShapeTest, BadValuesStopTheRead) {
  const struct {
    const char* path;
    QByteArray value;
    const char* error;
  } cases[] = {
      {"Shape", QByteArray("\x07\x08stOctagon", 10), kInvalidPropertyValue},
      {"Pen.Width", QByteArray("\x03\x10\x27", 3), kInvalidPropertyValue},  // 10000 pixels
      {"Pen.Style", QByteArray("\x02\x01", 2), kInvalidPropertyValue},
      {"Brush.Colour", QByteArray("\x02\x01", 2), kPropertyDoesNotExist},
  };
  for (const auto& c : cases) {
    // The path is written with a one-byte length in front of it, so paths stay under 256
    // characters.
    QByteArray bytes("\x01TPF0\x0DTGLabelShapes\x08Special1", 28);
    bytes += char(strlen(c.path));
    bytes += c.path;
    bytes += c.value;
    // These zero bytes close the record after the one property.
    bytes += QByteArray("\0\0\0", 3);
    LayoutReader r(bytes);
    ObjectList back;
    EXPECT_FALSE(TGLabelObjectFiler::readDesignList(r, {}, &back)) << c.path;
    EXPECT_EQ(r.error(), c.error) << c.path;
    EXPECT_TRUE(back.empty());
  }
}

// The clock is fixed at 0 so that timing cannot affect how the tools behave. A 5 × 5 drag counts
// as a click and places an object of the default size, 50 × 15.
TEST_F(ShapeTest, ToolsPlaceFiguresLinesAndPicturesThatUndoAndPaste) {
  QTemporaryDir dir;
  platform::ScriptedUi ui;
  Design design;
  TGLabelPanel surface(design, &ui, dir.filePath("Clipbrd.tmp"));
  design.setSize({384, 192});
  qint64 ms = 0;
  surface.clock = [&ms] { return ms; };
  const struct {
    TLPanelState tool;
    const char* className;
  } tools[] = {
      {TLPanelState::psRectangle, "TGLabelShapes"},
      {TLPanelState::psEllipse, "TGLabelShapes"},
      {TLPanelState::psRoundRectangle, "TGLabelShapes"},
      {TLPanelState::psLine, "TGLineShape"},
      {TLPanelState::psImage, "TGImage"},
  };
  int dropped = 0;
  // Fires once for each placed object.
  surface.DroppedObjectEvent = [&dropped](const QRect&) { ++dropped; };
  for (const auto& t : tools) {
    surface.setPanelState(t.tool);
    surface.CreateObject(QRect(10, 20, 5, 5));
    // Pending events run before the next tool is chosen.
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(surface.objects().size(), 5u);
  EXPECT_EQ(dropped, 5);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(surface.objects()[i]->className(), tools[i].className);
    EXPECT_EQ(surface.objects()[i]->boundsRect(), QRect(10, 20, 50, 15));  // a click
  }
  auto shapeOf = [&surface](int i) {
    return static_cast<TGLabelShapes*>(surface.objects()[i].get())->shape();
  };
  EXPECT_EQ(shapeOf(0), TShapeType::stRectangle);
  EXPECT_EQ(shapeOf(1), TShapeType::stEllipse);
  EXPECT_EQ(shapeOf(2), TShapeType::stRoundRect);
  // The line tool places a vertical line.
  EXPECT_EQ(static_cast<TGLineShape*>(surface.objects()[3].get())->lineStyle(),
            TLineStyle::stVertical);

  // A menu change is one undo step; copy and paste carry the figure.
  auto* ellipse = static_cast<TGLabelShapes*>(surface.objects()[1].get());
  // One menu-style change should be one undo step. The object is looked up again after each undo
  // and redo so that the checks read whatever object the surface holds at that index.
  ellipse->setTransparent(true);
  QCoreApplication::processEvents();
  surface.undo();
  ellipse = static_cast<TGLabelShapes*>(surface.objects()[1].get());
  EXPECT_FALSE(ellipse->transparent());
  surface.redo();
  ellipse = static_cast<TGLabelShapes*>(surface.objects()[1].get());
  EXPECT_TRUE(ellipse->transparent());
  surface.clearSelection();
  surface.select(ellipse);
  surface.copySelection();
  // The pasted copy is added last and moved 15 pixels right and down from the original, from (10,
  // 20) to (25, 35).
  surface.pasteClipboard();
  ASSERT_EQ(surface.objects().size(), 6u);
  auto* pasted = dynamic_cast<TGLabelShapes*>(surface.objects()[5].get());
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->shape(), TShapeType::stEllipse);
  EXPECT_TRUE(pasted->transparent());
  EXPECT_EQ(pasted->boundsRect(), QRect(25, 35, 50, 15));
}

}  // namespace
}  // namespace layout
