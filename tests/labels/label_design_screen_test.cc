// The label designer: its rules (zoom steps, read-out, POSTNET and
// Intelligent Mail barcode widths, the default font's settings, stock art),
// and the window driven through its buttons: a new design's start, tools
// and toggles, the barcode tools with their dialogs, record buttons with
// counters, Change Layout, zoom, Save and Cancel through designLabel.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "data/address_file.h"
#include "data/settings.h"
#include "labels/label_design_rules.h"
#include "labels/label_design_screen.h"
#include "labels/label_windows_test.h"
#include "labels/stock_art.h"
#include "layout/barcode_2d.h"
#include "layout/barcode_objects.h"
#include "layout/imb_barcode.h"
#include "layout/text_objects.h"

namespace labels {
namespace {

TEST(LabelDesignRules, ZoomStaysBetween50And150Percent) {
  QStringList up, down;
  float z = 1.0f;
  // Each step moves 10 percent, and stepping stops at 150 going up and at 50 going down.
  for (int i = 0; i < 8; ++i) up << zoomCaption(z = zoomUp(z));
  z = 1.0f;
  for (int i = 0; i < 8; ++i) down << zoomCaption(z = zoomDown(z));
  EXPECT_EQ(up, QStringList({"110%", "120%", "130%", "140%", "150%", "150%", "150%", "150%"}));
  EXPECT_EQ(down, QStringList({"90%", "80%", "70%", "60%", "50%", "50%", "50%", "50%"}));
  // From the bottom all the way up again.
  for (int i = 0; i < 20; ++i) z = zoomUp(z);
  EXPECT_EQ(zoomCaption(z), "150%");
}

TEST(LabelDesignRules, ReadOutAndWidthRule) {
  struct Case {
    int pixels;
    float zoom;
    int ppi;
    QString text;
  } cases[] = {{96, 1.0f, 96, "1.00"},   {144, 1.5f, 96, "1.00"}, {48, 0.5f, 96, "1.00"},
               {120, 1.0f, 120, "1.00"}, {30, 1.0f, 120, "0.25"}, {10, 1.0f, 96, "0.10"}};
  // The read-out is pixels over zoom × ppi, to two decimals: 144 / (1.5 × 96) = 1.00 and 30 / 120
  // = 0.25.
  for (const Case& c : cases) EXPECT_EQ(positionInches(c.pixels, c.zoom, c.ppi), c.text);
  // POSTNET needs 2.85 inches or more, so the 2.625-inch Avery 5160 is too narrow.
  EXPECT_TRUE(wideEnoughForPostnet(2.85));
  EXPECT_FALSE(wideEnoughForPostnet(2.849));
  EXPECT_FALSE(wideEnoughForPostnet(2.625));
  // 2.625 × 96 = 252 pixels across.
  EXPECT_EQ(labelPixels(2.625, 1.0, 96), QSize(252, 96));
}

TEST(StockArt, NamedPicturesInTwoTones) {
  // The sizes below are at 96 pixels an inch, so 384 by 192 is a picture 4 by 2 inches.
  layout::setScreenPixelsPerInch(96);
  // Names are trimmed, upper-cased and cut at the first dot.
  EXPECT_EQ(artResourceName(" av5160.svg "), "AV5160");
  EXPECT_EQ(artResourceName("AVL7160.BMP.OLD"), "AVL7160");
  struct Case {
    QString art;
    QSize size;
  } cases[] = {{"AV5160.SVG", {252, 96}},
               {"AV5163.SVG", {384, 192}},
               {"av5167", {168, 48}},
               {"AV8160.SVG", {252, 96}},
               {"AVL7160.SVG", {242, 144}}};
  for (const Case& c : cases) {
    const QImage picture = stockArtPicture(c.art);
    EXPECT_EQ(picture.size(), c.size) << c.art.toStdString();
    // Into a label one inch wider: the picture sits top left, the rest is
    // white, and only silver and white appear.
    const QImage art = twoToneArt(picture, c.size + QSize(96, 0));
    int silver = 0;
    for (int y = 0; y < art.height(); ++y) {
      for (int x = 0; x < art.width(); ++x) {
        // The alpha byte is masked off so only the colour is compared.
        const QRgb px = art.pixel(x, y) & 0xFFFFFF;
        ASSERT_TRUE(px == 0xFFFFFF || px == 0xC0C0C0) << x << "," << y;
        if (px == 0xC0C0C0) {
          ++silver;
          EXPECT_LT(x, c.size.width());
        }
      }
    }
    // More than 50 silver pixels, so the art is not blank.
    EXPECT_GT(silver, 50) << c.art.toStdString();
  }
  // An unknown name and an empty one give no picture.
  EXPECT_TRUE(stockArtPicture("AV9999.BMP").isNull());
  EXPECT_TRUE(stockArtPicture("").isNull());
}

class DesignScreenTest : public SysdataTest {
 protected:
  // Each test gets an address file of three records, Adams, Brown and Clark, all Ann at ZIP 12345,
  // opened on its first record, and a context built on that cursor.
  void SetUp() override {
    SysdataTest::SetUp();
    layout::setScreenPixelsPerInch(96);
    // Settings live in the fixture's folder; the default font test writes and reads them.
    settings = std::make_unique<data::Settings>(dir.filePath("QUILLP.ini"));
    data::configureAddressCursor(cursor, nullptr);
    data::AddressFiles files(ui);
    const QString path = dir.filePath("ADD0001.DBF");
    bool valid = false;
    ASSERT_TRUE(files.createAddressFile(path, cursor, engine, {}));
    ASSERT_TRUE(files.openQpwFile(path, cursor, engine, &valid));
    for (const char* last : {"Adams", "Brown", "Clark"}) {
      ASSERT_TRUE(cursor.append());
      ASSERT_TRUE(cursor.setText("LNAME", last));
      ASSERT_TRUE(cursor.setText("FNAME", "Ann"));
      ASSERT_TRUE(cursor.setText("ZIP", "12345"));
      ASSERT_TRUE(cursor.post());
    }
    // The designer shows the current record, so data fields start on Adams.
    cursor.first();
    context = {&cursor, &engine, settings.get(), &ui, &help, sysdata, dir.path(), nullptr};
    // The layout file the Save test builds and designLabel writes to.
    layoutPath = sysdata + "/BIN00001.L";
  }
  // A window on def, shown and through its first activation.
  std::unique_ptr<TLabelDesignScreen> open(
      const LabelDefinition& def, bool isNew,
      const std::function<void(layout::TGLabelPanel&)>& fill = nullptr) {
    // fill places objects on the panel before setDesign and before the window shows, so they are
    // part of the design from its first activation.
    auto s = std::make_unique<TLabelDesignScreen>(context);
    if (fill) fill(*s->LabelPanel());
    s->setDesign(def, isNew);
    s->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    return s;
  }
  template <typename T>
  static T* child(QWidget& w, const char* name) {
    // A missing child fails the test, and the null pointer is returned all the same.
    T* c = w.findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Save shows once the design holds a change, and for a new design from the start; the tests use
  // it as their sign of a change.
  static bool saveShown(QWidget& w) { return !child<QPushButton>(w, "SaveButton")->isHidden(); }
  static layout::TGGraphicControl* place(layout::TGLabelPanel& panel,
                                         std::unique_ptr<layout::TGGraphicControl> o, QRect r) {
    // Objects are marked loaded before placing, as the Save test also does with a design built in
    // code.
    o->loaded();
    return panel.PlaceObject(std::move(o), r);
  }
  static QByteArray bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  std::unique_ptr<data::Settings> settings;
  data::RecordCursor cursor;
  data::Apollo engine{&cursor};
  LabelDesignContext context;
  QString layoutPath;
  // Actions queued by dialog title, each run when that dialog opens; done() tells whether all of
  // them ran.
  ModalSteps steps;
};

TEST_F(DesignScreenTest, NewDesignStartsWithTheAddressBlockAndTheMessage) {
  auto s = open(newLabelDefinition(), true);
  layout::TGLabelPanel& panel = *s->LabelPanel();
  EXPECT_EQ(s->windowTitle(), "Label Design Screen");
  EXPECT_EQ(panel.size(), QSize(252, 96));
  EXPECT_EQ(panel.Shape, layout::TLabelShapeType::lsRoundRect);
  // isNew gives a single multi-line address block 5 pixels in, 15 pixels narrower and shorter than
  // the 252 by 96 label, selected, with the new-label message and Save shown at once.
  ASSERT_EQ(panel.objects().size(), 1u);
  const layout::TGGraphicControl& block = *panel.objects()[0];
  EXPECT_EQ(QPoint(block.left(), block.top()), QPoint(5, 5));
  EXPECT_EQ(block.className(), "TGDMultiLineAddressLabel");
  EXPECT_EQ(block.width(), 252 - 15);
  EXPECT_EQ(block.height(), 96 - 15);
  EXPECT_EQ(panel.handle().selection().size(), 1u);
  EXPECT_EQ(ui.infoTexts(), QStringList{kNewLabelMessage});
  EXPECT_TRUE(saveShown(*s));
  EXPECT_EQ(child<QLabel>(*s, "StockCaption")->text(), "Avery 5160  Address");
  EXPECT_EQ(child<QLineEdit>(*s, "DescriptionEdit")->text(), "<New Label>");
  // The default stock has no art to show.
  EXPECT_FALSE(child<QToolButton>(*s, "ShowArtButton")->isEnabled());
  EXPECT_EQ(panel.PanelState(), layout::TLPanelState::psPointing);
  EXPECT_TRUE(child<QToolButton>(*s, "SelectionTool")->isChecked());
}

TEST_F(DesignScreenTest, ToolsTogglesAndHelp) {
  // Four inches wide, so neither the POSTNET tool (2.85 inches) nor the IMb tool (2.93) is
  // refused.
  LabelDefinition wide = newLabelDefinition();
  wide.labelWidth = 4.0f;
  auto s = open(wide, false);
  layout::TGLabelPanel& panel = *s->LabelPanel();
  using S = layout::TLPanelState;
  const struct {
    const char* name;
    const char* hint;
    S state;
  } tools[] = {
      {"SelectionTool", "Selection tool", S::psPointing},
      {"TextTool", "Text tool", S::psLabel},
      {"MultiLineTool", "Multi-line text tool", S::psMultiLineLabel},
      {"CounterTool", "Counter tool", S::psCounterLabel},
      {"SymbolTool", "Symbol tool", S::psSymbolLabel},
      {"RectangleTool", "Rectangle tool", S::psRectangle},
      {"EllipseTool", "Ellipse tool", S::psEllipse},
      {"RoundRectangleTool", "Round Rectangle tool", S::psRoundRectangle},
      {"LineTool", "Line Tool", S::psLine},
      {"ClipArtTool", "Clip Art Tool", S::psImage},
      {"PostnetTool", "Postnet Barcode tool", S::psPostNetBarCode},
      {"ImbTool", "Intelligent Mail barcode tool", S::psIMBarCode},
      {"BarcodeTool", "Barcode tool", S::psBarCode2D},
      {"DataFieldTool", "Database Field tool", S::psDataLabel},
      {"MemoFieldTool", "Database Memo Field tool", S::psMultiLineDataLabel},
      {"AddressTool", "Database Mailing Address tool", S::psAddressLabel},
  };
  for (const auto& t : tools) {
    auto* b = child<QToolButton>(*s, t.name);
    EXPECT_EQ(b->toolTip(), t.hint);
    clickButton(*s, t.name);
    EXPECT_EQ(panel.PanelState(), t.state) << t.name;
    EXPECT_TRUE(b->isChecked());
    // Pointing is set for the selection tool alone.
    EXPECT_EQ(panel.Pointing, t.state == S::psPointing);
  }
  // A counter placed with its tool: back to the selection tool.
  clickButton(*s, "CounterTool");
  // The counter goes where the click lands, and the tool falls back to selection.
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(panel.objects().size(), 1u);
  EXPECT_EQ(panel.PanelState(), S::psPointing);
  EXPECT_TRUE(child<QToolButton>(*s, "SelectionTool")->isChecked());
  EXPECT_TRUE(saveShown(*s));

  const struct {
    const char* name;
    const char* hint;
  } toggles[] = {{"ShowGridButton", "Show grid"},
                 {"SnapButton", "Snap to Grid"},
                 {"ShowArtButton", "Show art"},
                 {"FieldNamesButton", "Toggle display of field names or field values"}};
  for (const auto& t : toggles) EXPECT_EQ(child<QToolButton>(*s, t.name)->toolTip(), t.hint);
  clickButton(*s, "ShowGridButton");
  EXPECT_TRUE(panel.ShowGrid);
  // Showing the grid uses the 4 by 4 size.
  EXPECT_EQ(panel.gridSize(), layout::TGridSize::gs4x4);
  const bool snapping = panel.snapToGrid();
  clickButton(*s, "SnapButton");
  EXPECT_EQ(panel.snapToGrid(), !snapping);
  // With snap on the handle moves in steps of 4, with it off in steps of 1.
  EXPECT_EQ(panel.handle().GridX, snapping ? 1 : 4);
  clickButton(*s, "FieldNamesButton");
  // Showing field names means data values are no longer shown.
  EXPECT_FALSE(s->design().DisplayDataValues);
  clickButton(*s, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1073"});
}

TEST_F(DesignScreenTest, PostnetNeedsAWideEnoughLabel) {
  // The default 2.625-inch label: the tool is refused, selection stays checked and Save stays
  // hidden.
  auto s = open(newLabelDefinition(), false);
  clickButton(*s, "PostnetTool");
  EXPECT_EQ(ui.infoTexts(), QStringList{kPostnetToolRefused});
  EXPECT_EQ(s->LabelPanel()->PanelState(), layout::TLPanelState::psPointing);
  EXPECT_TRUE(child<QToolButton>(*s, "SelectionTool")->isChecked());
  EXPECT_FALSE(saveShown(*s));
}

TEST_F(DesignScreenTest, ImbNeedsAWideEnoughLabel) {
  // The IMb limit of 2.93 inches is inclusive.
  EXPECT_TRUE(wideEnoughForImb(2.93));
  EXPECT_FALSE(wideEnoughForImb(2.92));
  // The limit is never less than the barcode's own length.
  EXPECT_GE(kImbMinimumWidth, layout::ImbCode::kLength);
  auto s = open(newLabelDefinition(), false);  // 2.625 inches
  clickButton(*s, "ImbTool");
  EXPECT_EQ(ui.infoTexts(), QStringList{kImbToolRefused});
  EXPECT_EQ(s->LabelPanel()->PanelState(), layout::TLPanelState::psPointing);
  EXPECT_TRUE(child<QToolButton>(*s, "SelectionTool")->isChecked());
  EXPECT_FALSE(saveShown(*s));
}

// The tools as the user takes them: each opens its dialog on the object it
// placed, and the mailer ID chosen once is where the next barcode starts.
TEST_F(DesignScreenTest, BarcodeToolsPlaceTheirObjectsThroughTheirDialogs) {
  LabelDefinition wide = newLabelDefinition();
  wide.labelWidth = 4.0f;
  auto s = open(wide, false);
  layout::TGLabelPanel& panel = *s->LabelPanel();
  steps.add("Intelligent Mail Barcode", [](QDialog& d) {
    // The first dialog offers no mailer ID.
    EXPECT_EQ(d.findChild<QLineEdit*>("MailerIdEdit")->text(), "");
    d.findChild<QLineEdit*>("MailerIdEdit")->setText("123456");
    d.findChild<QLineEdit*>("ServiceTypeEdit")->setText("300");
    clickButton(d, "OkButton");
  });
  clickButton(*s, "ImbTool");
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(20, 40));
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(panel.objects().size(), 1u);
  auto* imb = dynamic_cast<layout::TGIMBarCode*>(panel.objects()[0].get());
  ASSERT_NE(imb, nullptr);
  EXPECT_EQ(imb->mailerId(), "123456");
  EXPECT_EQ(imb->serviceType(), "300");
  // Fields the test leaves alone take defaults: identifier 00, the ZIP and STREET fields, serials
  // from a counter.
  EXPECT_EQ(imb->barcodeIdentifier(), "00");
  EXPECT_EQ(imb->zipCodeField(), "ZIP");
  EXPECT_EQ(imb->addressField(), "STREET");
  EXPECT_EQ(imb->serialSource(), layout::TImbSerialSource::ssCounter);
  // The barcode keeps its printed size: 2.93 by 0.145 inches.
  EXPECT_EQ(imb->boundsRect(), QRect(20, 40, 282, 14));
  EXPECT_EQ(panel.PanelState(), layout::TLPanelState::psPointing);
  EXPECT_TRUE(saveShown(*s));

  steps.add("Intelligent Mail Barcode", [](QDialog& d) {
    // The next dialog starts from the mailer ID and service type chosen last time.
    EXPECT_EQ(d.findChild<QLineEdit*>("MailerIdEdit")->text(), "123456");
    EXPECT_EQ(d.findChild<QLineEdit*>("ServiceTypeEdit")->text(), "300");
    clickButton(d, "CancelButton");
  });
  clickButton(*s, "ImbTool");
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(20, 70));
  EXPECT_TRUE(steps.done());
  // Cancel in the dialog still leaves the placed barcode, holding the remembered mailer ID.
  ASSERT_EQ(panel.objects().size(), 2u);
  EXPECT_EQ(static_cast<layout::TGIMBarCode*>(panel.objects()[1].get())->mailerId(), "123456");

  steps.add("Barcode", [](QDialog& d) {
    auto* source = d.findChild<QComboBox*>("SourceCombo");
    // The source is picked by its caption; the object stores the field name and shows the current
    // record's value.
    source->setCurrentIndex(source->findText("Last Name"));
    clickButton(d, "OkButton");
  });
  clickButton(*s, "BarcodeTool");
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_TRUE(steps.done());
  ASSERT_EQ(panel.objects().size(), 3u);
  auto* qr = dynamic_cast<layout::TGBarCode2D*>(panel.objects()[2].get());
  ASSERT_NE(qr, nullptr);
  EXPECT_EQ(qr->settings().dataFieldName, "LNAME");
  EXPECT_EQ(qr->value(), "Adams");
  // No tool in this test brought up a message.
  EXPECT_TRUE(ui.infoTexts().isEmpty());
}

TEST_F(DesignScreenTest, ANarrowerLabelDropsTheImbItCannotHold) {
  LabelDefinition wide = newLabelDefinition();
  wide.labelWidth = 4.0f;
  // Two across, 4.1 inches apart.
  wide.horizPitch = 4.1f;
  wide.across = 2;
  auto s = open(wide, false, [&](layout::TGLabelPanel& panel) {
    place(panel, std::make_unique<layout::TGPostNetBarCode>(), {10, 20, 80, 20});
    place(panel, std::make_unique<layout::TGIMBarCode>(), {10, 60, 282, 14});
  });
  steps.add("Label Layout", [](QDialog& d) {
    clickButton(d, "ManualButton");
    clickButton(d, "OkButton");
  });
  steps.add("User Defined Label Layout", [](QDialog& d) {
    auto* width = d.findChild<QLineEdit*>("LabelWidthEdit");
    // 2.9 inches: at least POSTNET's 2.85, below the IMb's 2.93.
    width->setText("2.9");  // enough for POSTNET, not for the IMb
    // QLineEdit::setText does not emit textEdited, so the test emits it as typing would.
    emit width->textEdited("2.9");
    clickButton(d, "OkButton");
  });
  clickButton(*s, "ChangeLayoutButton");
  EXPECT_TRUE(steps.done());
  // Exactly one warning, the one for the IMb.
  EXPECT_EQ(ui.infoTexts(), QStringList{kImbRemovedWarning});
  ASSERT_EQ(s->LabelPanel()->objects().size(), 1u);
  EXPECT_EQ(s->LabelPanel()->objects()[0]->className(), "TGPostNetBarCode");
}

TEST_F(DesignScreenTest, RecordButtonsMoveAndCountLabels) {
  layout::TGCounterLabel* counter = nullptr;
  layout::TGPDLabel* name = nullptr;
  auto s = open(newLabelDefinition(), false, [&](layout::TGLabelPanel& panel) {
    // Starts at 1 and steps on each label.
    auto c = std::make_unique<layout::TGCounterLabel>();
    c->setStartingNumber(1);
    c->setRepeatEach(1);
    counter = static_cast<layout::TGCounterLabel*>(place(panel, std::move(c), {0, 0, 60, 20}));
    auto n = std::make_unique<layout::TGPDLabel>();
    n->setDataFieldDescript("Last Name");
    name = static_cast<layout::TGPDLabel*>(place(panel, std::move(n), {0, 30, 100, 20}));
  });
  // Counters start over and data fields load the current record before the first check.
  s->design().resetCounters();
  s->design().refreshData();
  EXPECT_EQ(name->caption(), "Adams");
  // The counter moves on with every button but First, which starts it over: Next on the last
  // record stays on Clark yet counts 4, and Last and Prior count on from 1.
  const struct {
    const char* button;
    QString counter, name;
  } moves[] = {{"NextButton", "2", "Brown"}, {"NextButton", "3", "Clark"},
               {"NextButton", "4", "Clark"}, {"FirstButton", "1", "Adams"},
               {"LastButton", "2", "Clark"}, {"PriorButton", "3", "Brown"}};
  for (const auto& m : moves) {
    clickButton(*s, m.button);
    EXPECT_EQ(counter->counterText(), m.counter) << m.button;
    EXPECT_EQ(name->caption(), m.name) << m.button;
  }
  clickButton(*s, "FieldNamesButton");
  // Field names show as the field's description in brackets.
  EXPECT_EQ(name->caption(), "[Last Name]");
  // Browsing records and toggling field names are not changes to the design.
  EXPECT_FALSE(saveShown(*s));
}

TEST_F(DesignScreenTest, ZoomReadOutAndNoChangeKeepSaveHidden) {
  auto s = open(newLabelDefinition(), false, [&](layout::TGLabelPanel& panel) {
    place(panel, std::make_unique<layout::TGPostNetBarCode>(), {10, 20, 100, 20});
  });
  layout::TGLabelPanel& panel = *s->LabelPanel();
  auto* zoom = child<QLabel>(*s, "ZoomLabel");
  EXPECT_EQ(zoom->text(), "100%");
  for (int i = 0; i < 6; ++i) clickButton(*s, "ZoomUpButton");
  EXPECT_EQ(zoom->text(), "150%");
  // Six steps from 100 stop at 150: 252 × 1.5 by 96 × 1.5.
  EXPECT_EQ(panel.size(), QSize(378, 144));
  // The read-out divides by the pixels of an inch at this zoom.
  QMouseEvent move(QEvent::MouseMove, QPointF(144, 72), panel.mapToGlobal(QPointF(144, 72)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&panel, &move);
  // 144 / (1.5 × 96) = 1.00 inch across and 72 / 144 = 0.50 down.
  EXPECT_EQ(child<QLabel>(*s, "LeftLabel")->text(), "Left: 1.00");
  EXPECT_EQ(child<QLabel>(*s, "TopLabel")->text(), "Top: 0.50");
  panel.setFocus();
  // Keypad minus steps down; twelve presses stop at 50 percent, 126 by 48.
  for (int i = 0; i < 12; ++i) QTest::keyClick(&panel, Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(zoom->text(), "50%");
  EXPECT_EQ(panel.size(), QSize(126, 48));
  // Keypad plus steps up one.
  QTest::keyClick(&panel, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(zoom->text(), "60%");
  for (int i = 0; i < 4; ++i) clickButton(*s, "ZoomUpButton");
  EXPECT_EQ(zoom->text(), "100%");
  EXPECT_EQ(panel.size(), QSize(252, 96));
  // With a selection the read-out gives the selection frame's corner.
  panel.select(panel.objectPointers()[0]);
  QApplication::sendEvent(&panel, &move);
  EXPECT_EQ(child<QLabel>(*s, "LeftLabel")->text(), "Left: 0.08");  // 8 / 96
  EXPECT_EQ(child<QLabel>(*s, "TopLabel")->text(), "Top: 0.19");    // 18 / 96
  // Zooming, pointing and selecting show no Save.
  EXPECT_FALSE(saveShown(*s));
}

TEST_F(DesignScreenTest, ARightClickOnTheSurfaceShowsItsMenuAlone) {
  auto s = open(newLabelDefinition(), false);
  layout::TGLabelPanel& panel = *s->LabelPanel();
  // Every menu that shows is noted and closed (the window's own would run
  // modally).
  QStringList shown;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&shown] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* m = qobject_cast<QMenu*>(w);
      if (!m || !m->isVisible()) continue;
      // A menu is recorded by its first item's text, an empty menu as empty text.
      shown << (m->actions().isEmpty() ? QString() : m->actions()[0]->text());
      m->close();
    }
  });
  watch.start(5);
  const QPoint at(200, 60);  // the label's background
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), panel.mapToGlobal(QPointF(at)),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
  // The press and the context-menu event that comes with it must open one menu between them.
  QApplication::sendEvent(&panel, &press);
  // What the window system sends along with a right-button press.
  QContextMenuEvent menu(QContextMenuEvent::Mouse, at, panel.mapToGlobal(at));
  QApplication::sendEvent(&panel, &menu);
  QTest::qWait(50);
  EXPECT_EQ(shown, QStringList({"Undo"}));  // the surface menu's first item
}

TEST_F(DesignScreenTest, PageKeysScrollTheDesignExceptInTheDescription) {
  LabelDefinition big = newLabelDefinition();
  big.labelWidth = 4.0f;
  big.labelHeight = 6.0f;  // 576 pixels high
  auto s = open(big, false);
  // 400 pixels high, less than the label's 576, so the area scrolls.
  s->resize(500, 400);
  QTest::qWait(20);
  layout::TGLabelPanel& panel = *s->LabelPanel();
  QScrollBar* bar = child<QScrollArea>(*s, "DesignArea")->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  panel.setFocus();
  // End and Home go to the ends of the scroll bar; PageDown moves one single step, not a page.
  const struct {
    Qt::Key key;
    int value;  // -1: one step further than before
  } keys[] = {{Qt::Key_End, bar->maximum()}, {Qt::Key_Home, 0}, {Qt::Key_PageDown, -1}};
  for (const auto& k : keys) {
    const int before = bar->value();
    QTest::keyClick(&panel, k.key);
    EXPECT_EQ(bar->value(), k.value < 0 ? before + bar->singleStep() : k.value) << k.key;
  }
  // From one step down, PageUp returns to 0.
  QTest::keyClick(&panel, Qt::Key_PageUp);
  EXPECT_EQ(bar->value(), 0);
  auto* description = child<QLineEdit>(*s, "DescriptionEdit");
  description->setFocus();
  QTest::keyClick(description, Qt::Key_End);
  // In the description the keys move the text cursor, and the design does not scroll.
  QTest::keyClick(description, Qt::Key_PageDown);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(description->cursorPosition(), description->text().size());
}

TEST_F(DesignScreenTest, ChangeLayoutResizesDropsPostnetAndShowsArt) {
  LabelDefinition wide = newLabelDefinition();
  wide.labelWidth = 4.0f;
  wide.horizPitch = 4.1f;
  wide.across = 2;
  auto s = open(wide, false, [&](layout::TGLabelPanel& panel) {
    // This one starts at x 300, past the 240 pixels a 2.5-inch label will have.
    place(panel, std::make_unique<layout::TGPostNetBarCode>(), {300, 20, 80, 20});
    place(panel, std::make_unique<layout::TGPostNetBarCode>(), {10, 60, 80, 20});
  });
  layout::TGLabelPanel& panel = *s->LabelPanel();
  // 4 × 96 pixels.
  EXPECT_EQ(panel.width(), 384);
  // The layout change below happens at 110 percent.
  clickButton(*s, "ZoomUpButton");

  steps.add("Label Layout", [](QDialog& d) {
    clickButton(d, "ManualButton");
    clickButton(d, "OkButton");
  });
  steps.add("User Defined Label Layout", [](QDialog& d) {
    auto* width = d.findChild<QLineEdit*>("LabelWidthEdit");
    width->setText("2.5");
    emit width->textEdited("2.5");
    auto* shape = d.findChild<QComboBox*>("ShapeCombo");
    // Index 2 of the shape list, which the check below expects to be an ellipse.
    shape->setCurrentIndex(2);
    clickButton(d, "OkButton");
  });
  clickButton(*s, "ChangeLayoutButton");
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(ui.infoTexts(), QStringList{kPostnetRemovedWarning});
  ASSERT_EQ(panel.objects().size(), 1u);  // the first one went
  // The design keeps its numbers; the surface shows them at its zoom.
  EXPECT_EQ(panel.objects()[0]->top(), 60);
  panel.select(panel.objectPointers()[0]);
  // 60 × 1.1 = 66, less 2 for the frame: 64.
  EXPECT_EQ(panel.handle().frame().top(), qRound(60 * 1.1f) - 2);
  panel.clearSelection();
  EXPECT_EQ(child<QLabel>(*s, "ZoomLabel")->text(), "110%");
  // 2.5 × 96 = 240 and 96, each at 110 percent: 264 by 106.
  EXPECT_EQ(panel.size(), QSize(qRound(240 * 1.1f), qRound(96 * 1.1f)));
  EXPECT_EQ(panel.Shape, layout::TLabelShapeType::lsEllipse);
  // A layout set by hand makes the stock user defined.
  EXPECT_EQ(s->definition().manufacturer, "USER");
  EXPECT_EQ(child<QLabel>(*s, "StockCaption")->text(), "User Defined Label Layout");
  EXPECT_TRUE(saveShown(*s));

  // A template with art: the picture is drawn behind the design.
  steps.add("Label Layout", [](QDialog& d) { clickButton(d, "OkButton"); });
  steps.add("Select Label Template", [](QDialog& d) {
    // The list opens on the Avery Laserjet manufacturer.
    EXPECT_EQ(d.findChild<QComboBox*>("ManufacturerCombo")->currentText(), "Avery Laserjet");
    auto* list = d.findChild<QListWidget*>("TemplateList");
    list->setCurrentItem(list->findItems("Avery 5163  Shipping", Qt::MatchExactly).value(0));
    clickButton(d, "OkButton");
  });
  clickButton(*s, "ChangeLayoutButton");
  EXPECT_EQ(s->definition().templateDescription, "Avery 5163  Shipping");
  EXPECT_EQ(child<QLabel>(*s, "StockCaption")->text(), "Avery 5163  Shipping");
  auto* art = child<QToolButton>(*s, "ShowArtButton");
  EXPECT_TRUE(art->isEnabled() && art->isChecked());
  // 384 by 192, the 5163 art at 96 pixels an inch, as StockArt also finds.
  EXPECT_EQ(panel.Picture.size(), QSize(384, 192));
  // The template brings its own shape back.
  EXPECT_EQ(panel.Shape, layout::TLabelShapeType::lsRoundRect);
  clickButton(*s, "ShowArtButton");
  // Turning art off drops the picture.
  EXPECT_TRUE(panel.Picture.isNull());
  EXPECT_EQ(ui.infoTexts().size(), 1);  // 4 inches hold the code
}

TEST_F(DesignScreenTest, DefaultFontComesFromAndGoesToTheSettings) {
  ASSERT_TRUE(settings->writeValues(
      "Label",
      {{"DefaultFontName", "Courier New"}, {"DefaultFontSize", "12"}, {"DefaultFontBold", "1"}}));
  auto s = open(newLabelDefinition(), false);
  auto* button = child<QPushButton>(*s, "DefaultFontButton");
  // Name, size and style, as read from the Label section of the settings.
  EXPECT_EQ(button->text(), "Default Font: Courier New, 12 pt , bold");
  QFont times("Times New Roman");
  times.setPointSize(9);
  times.setItalic(true);
  // The scripted UI answers the font dialog with Times New Roman, 9 point, italic.
  ui.fonts = {{times, QColor()}};
  clickButton(*s, "DefaultFontButton");
  // The dialog is shown the current default.
  EXPECT_EQ(ui.shown.last().text, "Courier New, 12");
  EXPECT_EQ(button->text(), "Default Font: Times New Roman, 9 pt , italic");
  EXPECT_EQ(s->LabelPanel()->surfaceFont.name, "Times New Roman");
  // The choice is also written back, with bold off and italic on.
  const layout::LayoutFont stored = readDefaultLabelFont(*settings);
  EXPECT_EQ(stored.name, "Times New Roman");
  EXPECT_EQ(stored.size, 9);
  EXPECT_FALSE(stored.bold);
  EXPECT_TRUE(stored.italic);
  clickButton(*s, "DefaultFontButton");  // cancelled: nothing changes
  EXPECT_EQ(button->text(), "Default Font: Times New Roman, 9 pt , italic");
}

TEST_F(DesignScreenTest, SaveWritesTheFileAndCancelLeavesItAlone) {
  // A design on file with one text object.
  {
    // Built in code and saved, so the file's bytes can be compared after each run.
    layout::Design design;
    design.setSize({252, 96});
    auto text = std::make_unique<layout::TGPLabel>();
    text->loaded();
    design.placeObject(std::move(text), {10, 10, 80, 20});
    QString error;
    ASSERT_TRUE(design.save(layoutPath, &error));
  }
  const QByteArray before = bytes(layoutPath);
  LabelDefinition def = newLabelDefinition();
  def.description = "Club";
  // A copy to show that def comes back unchanged after Cancel and after a failed save.
  const LabelDefinition original = def;

  // Cancel after changes: neither the file nor the definition changes.
  steps.add("Label Design Screen", [](QDialog& d) {
    auto* s = static_cast<TLabelDesignScreen*>(&d);
    EXPECT_FALSE(saveShown(d));
    EXPECT_EQ(s->LabelPanel()->objects().size(), 1u);
    // Typing into the description counts as a change and shows Save.
    QTest::keyClicks(d.findChild<QLineEdit*>("DescriptionEdit"), " list");
    EXPECT_TRUE(saveShown(d));
    s->LabelPanel()->SelectAll();
    s->LabelPanel()->deleteSelection();
    clickButton(d, "CancelButton");
  });
  // On Cancel designLabel returns false.
  EXPECT_FALSE(designLabel(context, def, layoutPath, false));
  EXPECT_EQ(def, original);
  EXPECT_EQ(bytes(layoutPath), before);

  // A file that cannot be written is reported and the window stays open.
  const QString badPath = dir.filePath("gone/BIN00001.L");
  steps.add("Label Design Screen", [](QDialog& d) {
    QTest::keyClicks(d.findChild<QLineEdit*>("DescriptionEdit"), "X");
    clickButton(d, "SaveButton");
    EXPECT_TRUE(d.isVisible());
    clickButton(d, "CancelButton");
  });
  EXPECT_FALSE(designLabel(context, def, badPath, false));
  EXPECT_EQ(def, original);
  // One message, naming the failure to create the file.
  ASSERT_EQ(ui.infoTexts().size(), 1);
  EXPECT_TRUE(ui.infoTexts()[0].startsWith("Cannot create file"))
      << ui.infoTexts()[0].toStdString();

  // Save: the design goes to the file at zoom 1, the stock and the
  // description (50 characters kept) into the definition.
  steps.add("Label Design Screen", [](QDialog& d) {
    auto* s = static_cast<TLabelDesignScreen*>(&d);
    auto* description = d.findChild<QLineEdit*>("DescriptionEdit");
    description->clear();
    QTest::keyClicks(description, QString(55, 'D'));
    clickButton(d, "ZoomUpButton");
    s->LabelPanel()->SelectAll();
    s->LabelPanel()->deleteSelection();
    clickButton(d, "SaveButton");
  });
  EXPECT_TRUE(designLabel(context, def, layoutPath, false));
  // 55 characters typed, 50 kept.
  EXPECT_EQ(def.description, QString(50, 'D'));
  EXPECT_EQ(bytes(layoutPath), QByteArray::fromHex("0100"));
  EXPECT_TRUE(steps.done());

  // A new design saved as it starts holds its starting object.
  QFile::remove(layoutPath);
  // Without the file, the design starts from the new design's single address block.
  LabelDefinition fresh = newLabelDefinition();
  steps.add("Label Design Screen", [](QDialog& d) { clickButton(d, "SaveButton"); });
  // isNew, so the starting object is placed before Save.
  EXPECT_TRUE(designLabel(context, fresh, layoutPath, true));
  EXPECT_TRUE(bytes(layoutPath).contains("TGDMultiLineAddressLabel"));
}

}  // namespace
}  // namespace labels
