// The envelope designer: the zoom steps, the USPS zones and the printer
// frame (where they lie and how they are painted), and the window driven
// through its tools, switches, Change Size, keys, record buttons, Save and
// Cancel through designEnvelope.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "data/settings.h"
#include "envelopes/envelope_design_screen.h"
#include "envelopes/envelope_fixture.h"
#include "layout/barcode_objects.h"
#include "layout/design_screen_rules.h"
#include "layout/imb_barcode.h"
#include "layout/multiline_objects.h"
#include "layout/shape_objects.h"
#include "support/whats_this.h"

namespace envelopes {
namespace {

// Zooms six times up and six times down from 100 %. The captions show steps of ten points that
// stop at 140 % and 60 %, and further clicks past either end leave the value where it is.
TEST(EnvelopeZoom, StepsStayBetween60And140PercentAndReadAsRounded) {
  QStringList up, down;
  float z = 1.0f;
  for (int i = 0; i < 6; ++i) up << layout::zoomCaption(z = envelopeZoomUp(z));
  z = 1.0f;
  for (int i = 0; i < 6; ++i) down << layout::zoomCaption(z = envelopeZoomDown(z));
  EXPECT_EQ(up, QStringList({"110%", "120%", "130%", "140%", "140%", "140%"}));
  EXPECT_EQ(down, QStringList({"90%", "80%", "70%", "60%", "60%", "60%"}));
  // Three steps down hold 0.6999999 in single precision: read as 70 %.
  z = envelopeZoomDown(envelopeZoomDown(envelopeZoomDown(1.0f)));
  // The value lies just under 0.7, yet the caption reads 70 %, so zoomCaption rounds instead of
  // truncating, which would give 69 %.
  EXPECT_LT(double(z), 0.7);
  EXPECT_EQ(layout::zoomCaption(z), "70%");
}

// Flattens a zone into one string: caption, both corners and the caption's point. A whole template
// can then be compared as one list, and a failure shows every field.
QString zone(const UspsZone& z) {
  return QString("%1 %2,%3 %4,%5 at %6,%7")
      .arg(z.caption)
      .arg(z.x1)
      .arg(z.y1)
      .arg(z.x2)
      .arg(z.y2)
      .arg(z.captionAt.x())
      .arg(z.captionAt.y());
}

TEST(UspsTemplate, TheZonesOfA10Envelope) {
  // 9.5 x 4.125 inches at 96 pixels to the inch: 912 x 396.
  QStringList zones;
  // The zones come in a fixed order: return address, barcode clear zone, address area, FIM. Each
  // caption sits two pixels in from its zone's top-left corner, e.g. the address area at 48,132
  // has its caption at 50,134.
  for (const UspsZone& z : uspsTemplate(912, 396, 1.0f, 96)) zones << zone(z);
  EXPECT_EQ(zones, QStringList({"[Return Address Area] 1,1 456,132 at 3,3",
                                "[Barcode Clear Zone] 528,336 864,395 at 530,338",
                                "[Address Area] 48,132 864,336 at 50,134",
                                "[FIM Area] 624,1 720,60 at 626,3"}));
}

// Index 2 is the address area. Envelopes up to 10.25 in (984 px at 96 dpi) keep the half-inch left
// edge of 48 px. Wider ones start 9.75 in left of the right edge, e.g. 1104 - 936 = 168, or 552 -
// 468 = 84 at 50 %.
TEST(UspsTemplate, TheAddressAreaOfAWideEnvelopeIsMeasuredFromTheRight) {
  struct Case {
    int width, height;
    float zoom;
    int left;
  } cases[] = {
      {912, 396, 1.0f, 48},    // #10: half an inch from the left
      {1104, 480, 1.0f, 168},  // #14 (11.5 in): 9.75 in left of the right edge
      {552, 240, 0.5f, 84},    // #14 at 50 %
      {1545, 672, 1.4f, 1545 - 1310}, {983, 420, 1.0f, 48},  // just under 10.25 in
      {984, 420, 1.0f, 48},                                  // 10.25 in
  };
  // At 140 %, 9.75 in is 9.75 * 96 * 1.4 = 1310.4 px, so 1310 is subtracted from the width of
  // 1545.
  for (const Case& c : cases) {
    const std::vector<UspsZone> zones = uspsTemplate(c.width, c.height, c.zoom, 96);
    EXPECT_EQ(zones[2].x1, c.left) << c.width;
  }
  // A short envelope's return address area ends a third of the way down.
  EXPECT_EQ(uspsTemplate(624, 348, 1.0f, 96)[0].y2, 84);  // 348 - 264 < 348 / 3
}

// Wires the context the screen reads from. It holds pointers to fixture members, so every screen a
// test opens must be gone before the fixture is.
class EnvelopeDesignScreenTest : public EnvelopeFolderTest {
 protected:
  void SetUp() override {
    EnvelopeFolderTest::SetUp();
    // Kept in a member so the pointer stored in the context stays valid for the whole test.
    settings = std::make_unique<data::Settings>(folder + "QUILLP.ini");
    context.cursor = &cursor;
    context.engine = &engine;
    context.settings = settings.get();
    context.ui = &ui;
    context.help = &help;
    context.programFolder = folder;
    // A letter sheet with a quarter inch it cannot print all round.
    context.printerFrame = {24, 24, 24, 24, 1056, 816};
  }
  // Opens a screen on a design named "Invitations" with the given size code (20 is #10, 27 is DL,
  // 37 Monarch). It waits until the window is exposed, so that grabs and synthetic mouse events
  // land on a laid-out widget.
  std::unique_ptr<TEnvelopeDesignScreen> open(int code = 20, bool isNew = false) {
    auto s = std::make_unique<TEnvelopeDesignScreen>(context);
    EnvelopeDefinition def;
    def.description = "Invitations";
    def.code = code;
    s->setDesign(def, isNew);
    s->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    return s;
  }
  template <typename T>
  static T* child(QWidget& w, const char* name) {
    // Looks the control up by object name. A miss fails the test with that name in the message.
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // The Save button being visible is how these tests tell that the design has an unsaved change.
  static bool saveShown(QWidget& w) { return !child<QPushButton>(w, "SaveButton")->isHidden(); }
  // Press, move and release, because the drawing tools size their object from the press point to
  // the release point.
  static void drag(QWidget* w, QPoint from, QPoint to) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    QTest::mouseMove(w, to);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to);
  }

  std::unique_ptr<data::Settings> settings;
  EnvelopeDesignContext context;
  // Handlers queued by dialog title, each run on that dialog when it comes up; done() confirms
  // that every queued one was used.
  ModalSteps steps;
};

// DL at 96 dpi, rounded: 220 mm is 831.5 px, giving 831, and 110 mm is 415.7 px, giving 416.
TEST_F(EnvelopeDesignScreenTest, TheSurfaceIsTheEnvelopeAndSaveWaitsForAChange) {
  auto s = open(27);
  testsupport::expectEveryControlDescribed(*s);
  TEnvelopePanel& panel = *s->EnvelopePanel();
  EXPECT_EQ(s->windowTitle(), "Envelope Design Screen");
  // DL at its true size, 220 x 110 mm.
  EXPECT_EQ(panel.size(), QSize(831, 416));
  EXPECT_EQ(child<QLabel>(*s, "SizeCaption")->text(), "Envelope DL 110 x 220 mm");
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "100%");
  EXPECT_FALSE(saveShown(*s));
  // Changing only the description shows Save.
  QTest::keyClick(child<QLineEdit>(*s, "DescriptionEdit"), Qt::Key_X);
  // A change to the description alone is enough to show Save, without any object being touched.
  EXPECT_TRUE(saveShown(*s));
  clickButton(*s, "HelpButton");
  // The help button passes the screen's own help context number.
  EXPECT_EQ(help.calls, QStringList{"context 1080"});
}

// For each tool: the click sets the panel's state, a drag places exactly one object of the
// expected class, and the panel returns to pointing with the selection tool checked.
TEST_F(EnvelopeDesignScreenTest, EveryToolPlacesItsObjectAndGivesBackTheSelectionTool) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  using S = TLPanelState;
  struct Tool {
    const char* name;
    const char* hint;
    S state;
    const char* made;    // the class placed
    const char* dialog;  // the dialog the object asks for, cancelled
  } tools[] = {
      {"TextTool", "Text tool", S::psLabel, "TGPLabel", "Text"},
      {"DataFieldTool", "Database Field tool", S::psDataLabel, "TGPDLabel", "Select Field"},
      {"MultiLineTool", "Multi-line text tool", S::psMultiLineLabel, "TGMultiLineLabel",
       "Multi-line Text Editor"},
      {"AddressTool", "Database Mailing Address tool", S::psAddressLabel,
       "TGDMultiLineAddressLabel", nullptr},
      {"RectangleTool", "Rectangle tool", S::psRectangle, "TGLabelShapes", nullptr},
      {"EllipseTool", "Ellipse tool", S::psEllipse, "TGLabelShapes", nullptr},
      {"RoundRectangleTool", "Round Rectangle tool", S::psRoundRectangle, "TGLabelShapes", nullptr},
      {"LineTool", "Line Tool", S::psLine, "TGLineShape", nullptr},
      {"ClipArtTool", "Clip Art Tool", S::psImage, "TGImage", nullptr},
      {"PostnetTool", "Postnet Barcode tool", S::psPostNetBarCode, "TGPostNetBarCode", nullptr},
      {"FIMTool", "FIM Barcode tool", S::psFIMBarCode, "TGFIMBarCode", nullptr},
  };
  EXPECT_EQ(child<QToolButton>(*s, "SelectionTool")->toolTip(), "Selection tool");
  // Rows 34 px apart for 30 px drags, so no new object starts on one already placed.
  int y = 10;
  for (const Tool& t : tools) {
    auto* b = child<QToolButton>(*s, t.name);
    EXPECT_EQ(b->toolTip(), t.hint);
    clickButton(*s, t.name);
    EXPECT_EQ(panel.PanelState(), t.state) << t.name;
    EXPECT_FALSE(panel.Pointing);
    // These objects open a dialog when placed. Rejecting it still leaves the object on the panel,
    // as the count check below shows.
    if (t.dialog) steps.add(t.dialog, [](QDialog& d) { d.reject(); });
    const size_t before = panel.objects().size();
    drag(&panel, QPoint(100, y), QPoint(300, y + 30));
    ASSERT_EQ(panel.objects().size(), before + 1) << t.name;
    EXPECT_EQ(panel.objects().back()->className(), t.made);
    EXPECT_EQ(panel.PanelState(), S::psPointing) << t.name;
    EXPECT_TRUE(child<QToolButton>(*s, "SelectionTool")->isChecked());
    y += 34;
  }
  EXPECT_TRUE(steps.done());
  // The Postnet object comes second to last in the list, and its fields default to ZIP and STREET.
  const auto* postnet = dynamic_cast<const layout::TGPostNetBarCode*>(
      panel.objects()[panel.objects().size() - 2].get());
  ASSERT_NE(postnet, nullptr);
  EXPECT_EQ(postnet->zipCodeField(), "ZIP");
  EXPECT_EQ(postnet->addressField(), "STREET");
  EXPECT_TRUE(saveShown(*s));
  // Undo takes the last object away again, redo brings it back.
  panel.setFocus();
  QTest::keyClick(&panel, Qt::Key_Z, Qt::ControlModifier);
  // Undo removes the FIM barcode, which leaves one object fewer than there are tools.
  EXPECT_EQ(panel.objects().size(), std::size(tools) - 1);
  QTest::keyClick(&panel, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(panel.objects().back()->className(), "TGFIMBarCode");
}

// The barcode tools as the user takes them: each opens its dialog on the
// object it placed.
TEST_F(EnvelopeDesignScreenTest, TheBarcodeToolsPlaceTheirObjectsThroughTheirDialogs) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  EXPECT_EQ(child<QToolButton>(*s, "ImbTool")->toolTip(), "Intelligent Mail barcode tool");
  EXPECT_EQ(child<QToolButton>(*s, "BarcodeTool")->toolTip(), "Barcode tool");
  steps.add("Intelligent Mail Barcode", [](QDialog& d) {
    d.findChild<QLineEdit*>("MailerIdEdit")->setText("123456");
    d.findChild<QLineEdit*>("ServiceTypeEdit")->setText("300");
    clickButton(d, "OkButton");
  });
  clickButton(*s, "ImbTool");
  EXPECT_EQ(panel.PanelState(), TLPanelState::psIMBarCode);
  // The Intelligent Mail tool places its object with a single click; the drag is not required.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(300, 330));
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(panel.objects().size(), 1u);
  auto* imb = dynamic_cast<layout::TGIMBarCode*>(panel.objects()[0].get());
  ASSERT_NE(imb, nullptr);
  EXPECT_EQ(imb->mailerId(), "123456");
  EXPECT_EQ(imb->serviceType(), "300");
  EXPECT_EQ(imb->zipCodeField(), "ZIP");

  steps.add("Barcode", [](QDialog& d) {
    auto* source = d.findChild<QComboBox*>("SourceCombo");
    source->setCurrentIndex(source->findText("Last Name"));
    clickButton(d, "OkButton");
  });
  clickButton(*s, "BarcodeTool");
  EXPECT_EQ(panel.PanelState(), TLPanelState::psBarCode2D);
  drag(&panel, QPoint(40, 300), QPoint(120, 380));
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(panel.objects().size(), 2u);
  EXPECT_EQ(panel.objects().back()->className(), "TGBarCode2D");
  EXPECT_EQ(panel.PanelState(), TLPanelState::psPointing);
  EXPECT_TRUE(saveShown(*s));
}

// With no drag, the press and release points coincide, and the object takes a default size of 50
// by 15 px.
TEST_F(EnvelopeDesignScreenTest, AClickWithoutDraggingMakesA50By15Rectangle) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  clickButton(*s, "RectangleTool");
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(200, 100));
  ASSERT_EQ(panel.objects().size(), 1u);
  const layout::TGGraphicControl& o = *panel.objects()[0];
  EXPECT_EQ(QSize(o.width(), o.height()), QSize(50, 15));
}

// Checks each switch's hint and effect, then samples pixels of the grabbed panel to see how the
// USPS zones and the printer frame are painted.
TEST_F(EnvelopeDesignScreenTest, TheSwitchesAndTheTwoOverlays) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  // Something to see over the zones: a rectangle inside the address area.
  auto box = std::make_unique<layout::TGLabelShapes>();
  box->loaded();
  panel.PlaceObject(std::move(box), QRect(200, 200, 100, 50));
  const struct {
    const char* name;
    const char* hint;
  } toggles[] = {{"ShowGridButton", "Show grid"},
                 {"SnapButton", "Snap to Grid"},
                 {"FieldNamesButton", "Toggle display of field names or field values"},
                 {"ShowPrinterMarginsButton",
                  "Show the printer's unprintable areas (shown as a red dotted line)"},
                 {"USPSTemplate", "Show USPS Automation Template"}};
  for (const auto& t : toggles) EXPECT_EQ(child<QToolButton>(*s, t.name)->toolTip(), t.hint);
  clickButton(*s, "ShowGridButton");
  EXPECT_TRUE(panel.ShowGrid);
  const bool snapping = panel.snapToGrid();
  clickButton(*s, "SnapButton");
  EXPECT_EQ(panel.snapToGrid(), !snapping);
  clickButton(*s, "FieldNamesButton");
  EXPECT_FALSE(s->design().DisplayDataValues);
  // The second click turns the grid off again, so that grid dots do not change the pixels sampled
  // below.
  clickButton(*s, "ShowGridButton");

  QImage plain = panel.grab().toImage();
  EXPECT_EQ(plain.pixelColor(400, 300), QColor(Qt::white));
  clickButton(*s, "USPSTemplate");
  EXPECT_TRUE(panel.ShowUSPSTemplate);
  QImage zones = panel.grab().toImage();
  // Inside the address area, light grey; its edge grey; the rectangle's
  // outline over it; the caption on silver.
  EXPECT_EQ(zones.pixelColor(400, 300), QColor(0xEF, 0xEF, 0xEF));
  // Column 48 is the address area's left edge (x1 of the #10 template), and row 200 is the top of
  // the rectangle placed at 200,200.
  EXPECT_EQ(zones.pixelColor(48, 250), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(zones.pixelColor(250, 200), QColor(Qt::black));
  int silver = 0;
  // The address area's caption starts at 50,134, so its silver background fills this strip.
  for (int x = 50; x < 140; ++x) {
    for (int y = 134; y < 150; ++y) silver += zones.pixelColor(x, y) == QColor(0xC0, 0xC0, 0xC0);
  }
  EXPECT_GT(silver, 50);
  // The printer frame: a red dotted line a quarter inch in.
  clickButton(*s, "ShowPrinterMarginsButton");
  EXPECT_TRUE(panel.ShowPrinterFrame);
  // From (24, 24) to (792, 1032), the far edges left out: drawn from 24 to 791.
  EXPECT_EQ(panel.printerFrameRect(), QRect(24, 24, 767, 1007));
  const QImage framed = panel.grab().toImage();
  int red = 0;
  // Column 24 is the frame's left side. A solid line would turn every one of these 350 rows red.
  for (int y = 30; y < 380; ++y) red += framed.pixelColor(24, y) == QColor(Qt::red);
  EXPECT_GT(red, 100);
  EXPECT_LT(red, 350);  // dotted, not solid
  // At 60 % everything shrinks with the surface.
  for (int i = 0; i < 4; ++i) clickButton(*s, "ZoomDownButton");
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "60%");
  // The frame scales with the zoom and is truncated: 24 * 0.6 = 14.4, giving 14; 767 * 0.6 =
  // 460.2, giving 460; 1007 * 0.6 = 604.2, giving 604.
  EXPECT_EQ(panel.printerFrameRect(), QRect(14, 14, 460, 604));
}

// The object sits at x = 800 with a width of 100. Monarch is 7.5 x 3.875 in, i.e. 720 x 372 px, so
// the object is moved left to 720 - 100 = 700 and its right edge meets the new edge.
TEST_F(EnvelopeDesignScreenTest, ChangeSizeResizesAndPullsObjectsInside) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  auto text = std::make_unique<layout::TGPLabel>();
  text->loaded();
  text->setCaption("Far right");
  panel.PlaceObject(std::move(text), QRect(800, 300, 100, 20));
  steps.add("Envelope Size", [](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("SizeList");
    // The list opens on the current size: row 1 for code 20, #10.
    EXPECT_EQ(list->currentRow(), 1);  // #10
    EXPECT_EQ(list->count(), 16);
    list->setCurrentRow(14);  // Monarch, 7.5 x 3.875
    clickButton(d, "OkButton");
  });
  clickButton(*s, "ChangeSizeButton");
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(s->definition().code, 37);
  EXPECT_EQ(s->design().size(), QSize(720, 372));
  // Its corner comes back inside the narrower envelope.
  const layout::TGGraphicControl& o = *panel.objects()[0];
  EXPECT_EQ(QPoint(o.left(), o.top()), QPoint(700, 300));
  EXPECT_TRUE(saveShown(*s));
  // Cancel in the size dialog changes nothing.
  steps.add("Envelope Size", [](QDialog& d) { d.reject(); });
  clickButton(*s, "ChangeSizeButton");
  EXPECT_EQ(s->definition().code, 37);
}

// Zooms in to 140 % and shrinks the window so the design area has a vertical scroll bar for the
// paging keys to move.
TEST_F(EnvelopeDesignScreenTest, KeysScrollZoomOnReleaseAndLeaveTheDescriptionAlone) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  for (int i = 0; i < 4; ++i) clickButton(*s, "ZoomUpButton");
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "140%");
  s->resize(900, 500);
  QApplication::processEvents();
  QScrollBar* bar = child<QScrollArea>(*s, "DesignArea")->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  auto* description = child<QLineEdit>(*s, "DescriptionEdit");
  description->setFocus();
  // Paging keys scroll only while the panel has focus; in the description field they belong to the
  // text.
  QTest::keyClick(description, Qt::Key_PageDown);
  EXPECT_EQ(bar->value(), 0);
  panel.setFocus();
  QTest::keyClick(&panel, Qt::Key_PageDown);
  EXPECT_GT(bar->value(), 0);
  QTest::keyClick(&panel, Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());
  QTest::keyClick(&panel, Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);
  // The keypad's minus zooms when the key comes up.
  QTest::keyPress(&panel, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "140%");
  // Nothing changes on the key press; the zoom steps down by ten points only on the release.
  QTest::keyRelease(&panel, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "130%");
  QTest::keyClick(&panel, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "140%");
  // Scrolling and zooming do not count as changes to the design.
  EXPECT_FALSE(saveShown(*s));
}

// The address block follows the current record, and Next on the last record stays there. The
// pointer at 192,48 px reads as 2.00 by 0.50 in at 96 dpi and 100 %.
TEST_F(EnvelopeDesignScreenTest, RecordButtonsReadOutAndDefaultFont) {
  auto s = open();
  TEnvelopePanel& panel = *s->EnvelopePanel();
  clickButton(*s, "AddressTool");
  drag(&panel, QPoint(100, 150), QPoint(400, 250));
  auto* block = dynamic_cast<layout::TGDMultiLineAddressLabel*>(panel.objects()[0].get());
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->lines().join("|").contains("Adams"));
  const struct {
    const char* button;
    const char* name;
  } moves[] = {{"NextButton", "Brown"},
               {"LastButton", "Davis"},
               {"NextButton", "Davis"},
               {"PriorButton", "Clark"},
               {"FirstButton", "Adams"}};
  for (const auto& m : moves) {
    clickButton(*s, m.button);
    EXPECT_TRUE(block->lines().join("|").contains(m.name)) << m.button;
  }
  // With nothing selected, the position labels report the pointer rather than an object.
  panel.clearSelection();
  QMouseEvent move(QEvent::MouseMove, QPointF(192, 48), panel.mapToGlobal(QPointF(192, 48)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&panel, &move);
  EXPECT_EQ(child<QLabel>(*s, "LeftLabel")->text(), "Left: 2.00");
  EXPECT_EQ(child<QLabel>(*s, "TopLabel")->text(), "Top: 0.50");

  auto* font = child<QPushButton>(*s, "DefaultFontButton");
  EXPECT_EQ(font->text(), "Default Font: Arial, 10 pt ");
  QFont times("Times New Roman");
  times.setPointSize(14);
  times.setBold(true);
  // Queued answer for the font dialog the button opens.
  ui.fonts.append({times, QColor()});
  clickButton(*s, "DefaultFontButton");
  // The caption keeps a blank after "pt" and adds ", bold" for a bold face.
  EXPECT_EQ(font->text(), "Default Font: Times New Roman, 14 pt , bold");
  EXPECT_EQ(panel.surfaceFont.name, "Times New Roman");
  // The font lives on the surface only.
  EXPECT_FALSE(settings->hasKey("Label", "DefaultFontName"));
}

// Runs the screen modally through designEnvelope once with Save and once with Cancel. Each run
// places a FIM barcode and types a 55-character description first.
TEST_F(EnvelopeDesignScreenTest, SaveWritesTheLayoutAndCancelKeepsTheOld) {
  const QString path = sysdata + "BIN00001.E";
  for (bool save : {true, false}) {
    EnvelopeDefinition def;
    def.description = "Invitations";
    def.code = 20;
    def.binary = "BIN00001.E";
    steps.add("Envelope Design Screen", [save](QDialog& d) {
      // The screen itself is the dialog that designEnvelope shows, so the step handler can reach
      // its panel.
      auto* screen = static_cast<TEnvelopeDesignScreen*>(&d);
      clickButton(d, "FIMTool");
      // 650,10 lies inside the #10 template's FIM area, which spans 624 to 720 across.
      QTest::mouseClick(screen->EnvelopePanel(), Qt::LeftButton, {}, QPoint(650, 10));
      // Text past the 50 characters kept.
      auto* description = d.findChild<QLineEdit*>("DescriptionEdit");
      description->selectAll();
      QTest::keyClicks(description, QString(55, 'x'));
      clickButton(d, save ? "SaveButton" : "CancelButton");
    });
    // The layout file's bytes before the run, so that Cancel can be shown to leave it untouched.
    const QByteArray before = bytes(path);
    const bool saved = designEnvelope(context, def, path, !save);
    EXPECT_TRUE(steps.done());
    EXPECT_EQ(saved, save);
    if (save) {
      // Only the first 50 of the 55 characters typed reach the definition.
      EXPECT_EQ(def.description, QString(50, 'x'));
      layout::Design read(layout::DesignKind::Envelope);
      ASSERT_TRUE(read.load(path, nullptr));
      ASSERT_EQ(read.objects().size(), 1u);
      EXPECT_EQ(read.objects()[0]->className(), "TGFIMBarCode");
    } else {
      EXPECT_EQ(def.description, "Invitations");
      EXPECT_EQ(bytes(path), before);
    }
  }
}

}  // namespace
}  // namespace envelopes
