// "Report Designer" and "Report Layout" driven through their controls: a new
// report's bands, the sizers and the page-height limit, the band tool
// rules, Save with its checks, Change Layout to A4 landscape and back, the
// ruler's numbers, the memo menu, the default font, the record buttons, the
// toggles, selection across bands and undo.
#include "reports/report_designer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "layout/shape_objects.h"
#include "reports/designed_report_fixture.h"
#include "reports/report_properties.h"
#include "reports/report_ruler.h"
#include "support/whats_this.h"

namespace reports {
namespace {

using labels::clickButton;
using labels::ModalSteps;

// Each test starts from three records whose memos are "First memo", "Second memo" and "Third
// memo". The report is cleared of the header, detail and footer objects the base fixture placed,
// and given new-report settings.
class ReportDesignerTest : public ReportFileFixture {
 protected:
  void SetUp() override {
    ReportFileFixture::SetUp();
    makeFile({{"First memo"}, {"Second memo"}, {"Third memo"}});
    report.clear();
    report.vars = ReportVars::newReport(96);
  }
  // Builds the designer on the fixture's cursor, engine, scripted UI and recording help. It then
  // waits until the window is on screen, so that mouse events and screen mapping act on laid-out
  // widgets.
  std::unique_ptr<TReportDesigner> open() {
    ReportDesignerContext c;
    c.cursor = &cursor;
    c.engine = &engine;
    c.ui = &ui;
    c.help = &help;
    c.programFolder = folder;
    auto designer = std::make_unique<TReportDesigner>(c, report);
    designer->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(designer.get()));
    return designer;
  }
  // Drags a sizer by dy screen pixels.
  void dragSizer(TReportDesigner& d, const char* name, int dy) {
    auto* sizer = d.findChild<QWidget*>(name);
    ASSERT_NE(sizer, nullptr);
    // The pointer moves on the screen while the sizer moves with its band.
    const QPoint start = sizer->mapToGlobal(QPoint(20, 2));
    // Each point is mapped when it is used, after the sizer has moved, so a drag of dy screen
    // pixels reaches the sizer as its own local positions.
    auto local = [&](int down) { return sizer->mapFromGlobal(start + QPoint(0, down)); };
    QTest::mousePress(sizer, Qt::LeftButton, {}, local(0));
    QTest::mouseMove(sizer, local(dy / 2));
    QTest::mouseMove(sizer, local(dy));
    QTest::mouseRelease(sizer, Qt::LeftButton, {}, local(dy));
  }
  QCheckBox* box(TReportDesigner& d, const char* name) { return d.findChild<QCheckBox*>(name); }
  // A rectangle placed on a band through the design.
  layout::TGGraphicControl* placeBox(layout::Design& band, const QRect& r) {
    // The object goes straight into the band's design, without the drawing tools and without the
    // band's rules about which objects it takes.
    return band.placeObject(std::make_unique<layout::Trpshapes>(), r);
  }

  // Records each help request, such as "context 1062" from the designer's Help button.
  platform::RecordingHelp help;
};

TEST_F(ReportDesignerTest, ANewReportShowsHeaderAndDetailOnLetterPortrait) {
  auto d = open();
  testsupport::expectEveryControlDescribed(*d);
  EXPECT_EQ(d->PHeader()->height(), 33);
  EXPECT_EQ(d->PDetail()->height(), 33);
  EXPECT_FALSE(d->PFooter()->isVisible());
  EXPECT_FALSE(d->MemoControl()->isVisible());
  EXPECT_TRUE(box(*d, "UseHeader")->isChecked());
  EXPECT_TRUE(box(*d, "UseDetail")->isChecked());
  EXPECT_FALSE(box(*d, "UseMemo")->isChecked());
  EXPECT_FALSE(box(*d, "UseFooter")->isChecked());
  EXPECT_FALSE(d->findChild<QToolButton*>("MemoPropertiesButton")->isVisible());
  // A quarter inch narrower than the space between the margins.
  EXPECT_EQ(d->PHeader()->width(), 816 - 48 - 48 - 24);
  // 816 pixels is 8.5 inches at 96 an inch. Taking off two half-inch margins of 48 and the quarter
  // inch of 24 gives 696, which is also the ruler's width. The ruler starts at the 0.5-inch left
  // margin.
  EXPECT_EQ(d->HRuler1()->width(), 696);
  EXPECT_DOUBLE_EQ(d->HRuler1()->StartInch(), 0.5);
  EXPECT_EQ(d->findChild<QPushButton*>("DefaultFontbutton")->text(), "Default Font: Arial, 10 pt ");
}

TEST_F(ReportDesignerTest, TheDetailSizerStopsWhereTheBandsFillThePage) {
  auto d = open();
  dragSizer(*d, "DetailSizer", 60);
  // A 60-pixel drag on the 33-pixel detail band gives 93, so screen pixels and band pixels match
  // one to one.
  EXPECT_EQ(report.vars.detailHeight, 93);
  EXPECT_EQ(d->PDetail()->height(), 93);
  dragSizer(*d, "DetailSizer", 2000);
  // 11 inches less the margins: 960 pixels for header and detail.
  EXPECT_EQ(report.vars.detailHeight, 960 - 33);
  // Ticking the footer now gives it no room.
  clickButton(*d, "UseFooter");
  EXPECT_TRUE(report.vars.useFooter);
  EXPECT_EQ(report.vars.footerHeight, 0);
  // Pulling the detail band up 100 pixels frees room. Unticking and ticking the footer again then
  // gives it a 20-pixel band.
  dragSizer(*d, "DetailSizer", -100);
  clickButton(*d, "UseFooter");
  clickButton(*d, "UseFooter");
  EXPECT_EQ(report.vars.footerHeight, 20);
  EXPECT_EQ(d->PFooter()->height(), 20);
}

TEST_F(ReportDesignerTest, ASizerPullsObjectsBackIntoItsBand) {
  auto d = open();
  report.vars.detailHeight = 96;
  // Set directly, the new height only reaches the panel after ArrangePage.
  d->ArrangePage();
  layout::TGGraphicControl* o = placeBox(report.detail(), {40, 70, 30, 20});
  dragSizer(*d, "DetailSizer", -46);
  EXPECT_EQ(report.vars.detailHeight, 50);
  // The box ran from 70 to 90. After the band shrinks from 96 to 50, its top moves to 50, the new
  // band height.
  EXPECT_EQ(o->top(), 50);
}

TEST_F(ReportDesignerTest, BandToolRules) {
  auto d = open();
  const struct {
    const char* tool;
    // A pointer to the designer's getter for the band under test, called through d below.
    TReportPanel* (TReportDesigner::*band)() const;
    bool accepted;
  } cases[] = {
      {"DrawFieldButton", &TReportDesigner::PHeader, false},
      {"DrawFieldButton", &TReportDesigner::PDetail, true},
      {"DrawDateTimebutton", &TReportDesigner::PDetail, false},
      {"DrawDateTimebutton", &TReportDesigner::PFooter, true},
      {"DrawPagebutton", &TReportDesigner::PHeader, true},
      {"DrawImageButton", &TReportDesigner::PFooter, false},
      {"DrawImageButton", &TReportDesigner::PHeader, true},
      {"DrawRectanglebutton", &TReportDesigner::PFooter, true},
  };
  for (const auto& c : cases) {
    clickButton(*d, c.tool);
    // Choosing a drawing tool marks the band as taking it or not, and turns pointing off on that
    // band.
    EXPECT_EQ((d.get()->*c.band)()->acceptsTool, c.accepted) << c.tool;
    EXPECT_FALSE((d.get()->*c.band)()->Pointing) << c.tool;
  }
  // A press on a band that does not take the tool only beeps.
  clickButton(*d, "DrawFieldButton");
  ui.beeps = 0;
  QTest::mousePress(d->PHeader(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(d->PHeader(), Qt::LeftButton, {}, QPoint(60, 25));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_TRUE(report.header().isEmpty());
  // Through the designer the refusal is only a beep: no message is shown, unlike a direct
  // CreateObject in the next test.
  EXPECT_TRUE(ui.shown.isEmpty());
  clickButton(*d, "Pointerbutton");
  // The pointer tool makes every band accept it and point again.
  for (TReportPanel* p : {d->PHeader(), d->PDetail(), d->PFooter()}) {
    EXPECT_TRUE(p->acceptsTool);
    EXPECT_TRUE(p->Pointing);
  }
}

TEST_F(ReportDesignerTest, AnObjectRefusedByItsBandBeepsWithTheMessage) {
  const struct {
    TRPanelState tool;
    TRPanelKind band;
    const char* message;
  } cases[] = {
      {TRPanelState::psDataLabel, TRPanelKind::rpkHeader,
       "This object may only be used in the detail band"},
      {TRPanelState::psMultiLineDataLabel, TRPanelKind::rpkDetail,
       "This object may only be used in the memo band"},
      {TRPanelState::psDateTime, TRPanelKind::rpkDetail,
       "This object may only be used in the header or footer bands"},
      {TRPanelState::psPageNumber, TRPanelKind::rpkDetail,
       "This object may only be used in the header or footer bands"},
      {TRPanelState::psImage, TRPanelKind::rpkFooter,
       "This object may only be used in the header band"},
  };
  // Each case builds its own 600 by 60 report band and a panel of the given kind, outside the
  // designer. It clears the scripted UI, so exactly one beep and one info message belong to that
  // case.
  for (const auto& c : cases) {
    layout::Design band(layout::DesignKind::Report);
    band.setSize({600, 60});
    TReportPanel panel(band, c.band, &ui, QString());
    panel.setPanelState(c.tool);
    ui.clear();
    ui.beeps = 0;
    panel.CreateObject({10, 10, 5, 5});
    EXPECT_EQ(ui.beeps, 1) << c.message;
    EXPECT_EQ(ui.infoTexts(), QStringList{c.message});
    EXPECT_TRUE(band.isEmpty());
  }
}

TEST_F(ReportDesignerTest, ADrawnObjectIsPlacedSelectedAndUndone) {
  auto d = open();
  clickButton(*d, "DrawRectanglebutton");
  // The drag covers only 5 by 3 pixels, from (10, 5) to (15, 8).
  QTest::mousePress(d->PDetail(), Qt::LeftButton, {}, QPoint(10, 5));
  QTest::mouseMove(d->PDetail(), QPoint(15, 8));
  QTest::mouseRelease(d->PDetail(), Qt::LeftButton, {}, QPoint(15, 8));
  ASSERT_EQ(report.detail().objects().size(), 1u);
  const auto* o = report.detail().objects()[0].get();
  // A small drag makes an object 50 wide and 15 high.
  EXPECT_EQ(o->className(), "Trpshapes");
  EXPECT_EQ(o->width(), 50);
  EXPECT_EQ(o->height(), 15);
  EXPECT_EQ(d->PDetail()->handle().selection().size(), 1u);
  // Back to the selection tool.
  EXPECT_TRUE(d->findChild<QToolButton*>("Pointerbutton")->isChecked());
  EXPECT_TRUE(d->PDetail()->Pointing);
  // A press on another band clears this band's selection.
  QTest::mousePress(d->PHeader(), Qt::LeftButton, {}, QPoint(300, 10));
  QTest::mouseRelease(d->PHeader(), Qt::LeftButton, {}, QPoint(300, 10));
  EXPECT_TRUE(d->PDetail()->handle().selection().empty());
  // Lets pending events run before the undo key reaches the detail panel.
  QTest::qWait(1);
  // Ctrl+Z undoes the placing and Ctrl+Y redoes it.
  QTest::keyClick(d->PDetail(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(report.detail().isEmpty());
  QTest::keyClick(d->PDetail(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(report.detail().objects().size(), 1u);
}

TEST_F(ReportDesignerTest, SaveDeletesWhatLiesOutsideItsBand) {
  auto d = open();
  report.vars.detailHeight = 96;
  d->ArrangePage();
  // The detail band is 96 high and 696 wide. A box 12 below the bottom and one 11 past the right
  // edge are deleted, while those 8 below and 10 past stay, and the survivors keep their order.
  placeBox(report.detail(), {0, 96 + 12, 20, 15});
  layout::TGGraphicControl* kept = placeBox(report.detail(), {0, 96 + 8, 20, 15});
  placeBox(report.detail(), {696 + 11, 0, 20, 15});
  layout::TGGraphicControl* right = placeBox(report.detail(), {696 + 10, 0, 20, 15});
  clickButton(*d, "SaveButton");
  EXPECT_EQ(d->result(), kReportDesignerSave);
  EXPECT_EQ(report.detail().objectPointers(),
            (std::vector<layout::TGGraphicControl*>{kept, right}));
}

TEST_F(ReportDesignerTest, SavingADetailBandDraggedToNothingClearsIt) {
  auto d = open();
  placeBox(report.detail(), {0, 0, 20, 15});
  placeBox(report.header(), {0, 0, 20, 15});
  // The 33-pixel detail band dragged up 40 stops at 0.
  dragSizer(*d, "DetailSizer", -40);
  EXPECT_EQ(d->PDetail()->height(), 0);
  clickButton(*d, "SaveButton");
  EXPECT_EQ(d->result(), kReportDesignerSave);
  // Saving a zero-high detail band unticks it, zeroes its height and empties its objects, while
  // the header's object stays.
  EXPECT_FALSE(box(*d, "UseDetail")->isChecked());
  EXPECT_FALSE(report.vars.useDetail);
  EXPECT_EQ(report.vars.detailHeight, 0);
  EXPECT_TRUE(report.detail().isEmpty());
  EXPECT_EQ(report.header().objects().size(), 1u);
}

TEST_F(ReportDesignerTest, SaveWithNoBandIsRefusedAndCancelKeepsNothing) {
  auto d = open();
  // With header and detail unticked, and footer and memo off since the start, no band is left. The
  // refusal keeps the designer open for Cancel.
  clickButton(*d, "UseHeader");
  clickButton(*d, "UseDetail");
  clickButton(*d, "SaveButton");
  EXPECT_EQ(ui.infoTexts(),
            QStringList{"No report bands are selected. Please select at least one"});
  EXPECT_TRUE(d->isVisible());
  clickButton(*d, "CancelButton");
  EXPECT_EQ(d->result(), kReportDesignerCancel);
}

TEST_F(ReportDesignerTest, ChangeLayoutToA4LandscapeAndBack) {
  auto d = open();
  // Set before the dialog opens, to show that a band setting the dialog does not touch survives
  // Save.
  report.vars.bands[kFooterBand].top = true;
  ModalSteps steps;
  // The step runs on the modal window titled "Report Layout" that the Change Layout button opens;
  // steps.done() checks that it ran.
  steps.add("Report Layout", [](QDialog& dialog) {
    clickButton(dialog, "A4Size");
    clickButton(dialog, "Landscape");
    auto* left = dialog.findChild<QDoubleSpinBox*>("LeftMargin");
    left->setValue(1.0);
    // A click on the miniature's header band opens its tab.
    auto* tabs = dialog.findChild<QTabWidget*>("PageControl");
    auto* mini = dialog.findChild<QWidget*>("PageMiniature");
    QTest::mouseClick(mini, Qt::LeftButton, {}, QPoint(8 + 20 + 5, 8 + 10 + 1));
    // Tab index 1 is the header band's tab.
    EXPECT_EQ(tabs->currentIndex(), 1);
    clickButton(dialog, "HeaderBottom");
    dialog.findChild<QSpinBox*>("HeaderShadePercent")->setValue(40);
    clickButton(dialog, "SaveButton");
  });
  clickButton(*d, "ChangeLayoutButton");
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(d->Layout()->text(), "A4 Size, Landscape");
  const PaperMatch m = matchPaper(report.vars.pageWidth, report.vars.pageHeight, 96);
  EXPECT_EQ(m.paper, ReportPaper::A4);
  EXPECT_TRUE(m.landscape);
  // A left margin of 1.0 inch is stored as 96 pixels.
  EXPECT_EQ(report.vars.leftMargin, 96);
  EXPECT_TRUE(report.vars.bands[kHeaderBand].bottom);
  EXPECT_EQ(report.vars.bands[kHeaderBand].shadePercent, 40);
  EXPECT_TRUE(report.vars.bands[kFooterBand].top);
  EXPECT_DOUBLE_EQ(d->HRuler1()->StartInch(), 1.0);
  // The A4 landscape width of 1121, less the 96-pixel left margin, the 48-pixel right margin and
  // the quarter inch of 24.
  EXPECT_EQ(d->PDetail()->width(), 1121 - 96 - 48 - 24);

  // Saved and read back, the dialog opens on what was chosen.
  QString error;
  // The saved file is loaded into a new design and a fresh layout dialog. That dialog must open on
  // A4, landscape, the margins and the shade set above.
  ASSERT_TRUE(report.save(folder + "sysdata/BIN00001.R", 96, &error));
  ReportDesign read;
  ASSERT_TRUE(read.load(folder + "sysdata/BIN00001.R", 96, &error));
  TReportProperties again(read.vars, &ui, &help);
  EXPECT_TRUE(again.findChild<QRadioButton*>("A4Size")->isChecked());
  EXPECT_TRUE(again.findChild<QRadioButton*>("Landscape")->isChecked());
  EXPECT_DOUBLE_EQ(again.findChild<QDoubleSpinBox*>("LeftMargin")->value(), 1.0);
  EXPECT_DOUBLE_EQ(again.findChild<QDoubleSpinBox*>("TopMargin")->value(), 0.5);
  EXPECT_EQ(again.findChild<QSpinBox*>("HeaderShadePercent")->value(), 40);

  // Defaults, then Cancel: nothing changes.
  steps.add("Report Layout", [](QDialog& dialog) {
    // Defaults changes only the dialog's own copy: after Cancel, the layout text and the header's
    // bottom setting are as saved.
    clickButton(dialog, "DefaultsButton");
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("LetterSize")->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("HeaderBottom")->isChecked());
    clickButton(dialog, "CancelButton");
  });
  clickButton(*d, "ChangeLayoutButton");
  EXPECT_EQ(d->Layout()->text(), "A4 Size, Landscape");
  EXPECT_TRUE(report.vars.bands[kHeaderBand].bottom);
}

TEST_F(ReportDesignerTest, DefaultsAndShadeColourInTheLayoutDialog) {
  ReportVars v = ReportVars::newReport(96);
  // The dialog starts on A4 portrait with the memo band's right set, so Defaults has something to
  // reset.
  setPaper(v, ReportPaper::A4, false, 96);
  v.bands[kMemoBand].right = true;
  TReportProperties dialog(v, &ui, &help);
  dialog.show();
  // The scripted answer for the colour dialog: blue.
  ui.colors = {QColor(0, 0, 255)};
  clickButton(dialog, "HelpButton");
  // The layout dialog asks for context 1063, where the designer itself asks for 1062.
  EXPECT_EQ(help.calls, QStringList{"context 1063"});
  clickButton(dialog, "MemoShadeColor");
  EXPECT_EQ(dialog.vars().bands[kMemoBand].shadeColor, layout::clBlue);
  dialog.defaultsClick();
  // 816 is Letter's 8.5 inches at 96 pixels an inch.
  EXPECT_EQ(dialog.vars().pageWidth, 816);
  EXPECT_EQ(dialog.vars().bands[kMemoBand], BandStyle());
  EXPECT_EQ(dialog.layoutText(), "Letter Size, Portrait");
}

TEST_F(ReportDesignerTest, TheRulerNumbersTheInchesFromTheLeftMargin) {
  THRuler ruler;
  ruler.resize(300, 33);
  ruler.setStartInch(1.0);
  std::vector<QString> texts;
  std::vector<int> xs;
  for (const auto& n : ruler.numbers(96)) {
    texts.push_back(n.text);
    xs.push_back(n.x);
  }
  EXPECT_EQ(texts, (std::vector<QString>{"1", "2", "3", "4"}));
  // Inch marks fall every 96 pixels from the start: 0, 96, 192 and 288 in a 300-pixel ruler. Each
  // number is drawn 3 pixels right of its mark, counting from the 1-inch start.
  EXPECT_EQ(xs, (std::vector<int>{3, 99, 195, 291}));
  const auto ticks = ruler.ticks(96);
  // Tick 0 runs the ruler's full 33-pixel height. Tick 1 sits 6 pixels in, a sixteenth of an inch,
  // and at that step tick 8 falls at the half inch, drawn 16 long against 8 for the sixteenth.
  EXPECT_EQ(ticks[0].length, 33);
  EXPECT_EQ(ticks[1].length, 8);
  EXPECT_EQ(ticks[8].length, 16);
  EXPECT_EQ(ticks[1].x, 6);
  ruler.setAlignHRuler(Qt::AlignLeft);
  EXPECT_EQ(ruler.AlignHRuler(), Qt::AlignTop);
}

TEST_F(ReportDesignerTest, TheMemoBandShowsTheMemoInItsFontAndAlignment) {
  auto d = open();
  clickButton(*d, "UseMemo");
  EXPECT_TRUE(report.vars.useMemo);
  // Ticking UseMemo shows the memo band at 33 pixels, holding the current record's memo, which is
  // the first record's.
  EXPECT_EQ(d->MemoControl()->height(), 33);
  EXPECT_TRUE(d->findChild<QToolButton*>("MemoPropertiesButton")->isVisible());
  EXPECT_EQ(d->MemoControl()->toPlainText(), "First memo");
  d->memoMenu()->findChild<QAction*>("MemoCentered")->trigger();
  // Alignments are stored as numbers (0 left, 1 right, 2 centred), and the memo control shows them
  // as its text alignment.
  EXPECT_EQ(report.vars.memoAlignment, 2);
  EXPECT_TRUE(d->memoMenu()->findChild<QAction*>("MemoCentered")->isChecked());
  EXPECT_EQ(d->MemoControl()->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
  d->memoMenu()->findChild<QAction*>("MemoRight")->trigger();
  EXPECT_EQ(report.vars.memoAlignment, 1);
  d->memoMenu()->findChild<QAction*>("MemoLeft")->trigger();
  EXPECT_EQ(report.vars.memoAlignment, 0);
  QFont chosen("Times New Roman");
  chosen.setPointSize(14);
  chosen.setItalic(true);
  // The scripted answer for the font dialog; the memo's name, size and italic are taken from it.
  ui.fonts = {{chosen, QColor()}};
  d->memoMenu()->findChild<QAction*>("MemoFont")->trigger();
  EXPECT_EQ(report.vars.memoFontName, "Times New Roman");
  EXPECT_EQ(report.vars.memoFontSize, 14);
  EXPECT_TRUE(report.vars.memoItalic);
  EXPECT_EQ(d->MemoControl()->font().family(), "Times New Roman");

  // The record buttons move the address file and show its record.
  clickButton(*d, "RecordNext");
  EXPECT_EQ(d->MemoControl()->toPlainText(), "Second memo");
  clickButton(*d, "RecordLast");
  EXPECT_EQ(d->MemoControl()->toPlainText(), "Third memo");
  clickButton(*d, "RecordPrev");
  // From the third record, Previous goes to record 2, and First then goes to record 1.
  EXPECT_EQ(cursor.recNo(), 2u);
  clickButton(*d, "RecordFirst");
  EXPECT_EQ(cursor.recNo(), 1u);
}

TEST_F(ReportDesignerTest, TheDefaultFontGoesToNewObjectsAndTheCaption) {
  auto d = open();
  QFont chosen("Courier New");
  chosen.setPointSize(12);
  chosen.setBold(true);
  // The scripted answer for the font dialog, shown in the button's caption as name, size and bold.
  ui.fonts = {{chosen, QColor()}};
  clickButton(*d, "DefaultFontbutton");
  EXPECT_EQ(d->findChild<QPushButton*>("DefaultFontbutton")->text(),
            "Default Font: Courier New, 12 pt , bold");
  EXPECT_EQ(report.vars.defaultFontName, "Courier New");
  EXPECT_TRUE(report.vars.defaultBold);
  // The footer panel's surface font takes the new default too.
  EXPECT_EQ(d->PFooter()->surfaceFont.name, "Courier New");
  // Cancelled, nothing changes.
  clickButton(*d, "DefaultFontbutton");
  EXPECT_EQ(report.vars.defaultFontSize, 12);
}

TEST_F(ReportDesignerTest, TheToggles) {
  auto d = open();
  clickButton(*d, "ShowGrid");
  // Show Grid turns the grid on in all three panels.
  for (TReportPanel* p : {d->PHeader(), d->PDetail(), d->PFooter()}) EXPECT_TRUE(p->ShowGrid);
  clickButton(*d, "SnapToGrid");
  // Snap to grid is on at first, so one click turns it off on every panel.
  for (TReportPanel* p : {d->PHeader(), d->PDetail(), d->PFooter()}) EXPECT_FALSE(p->snapToGrid());
  clickButton(*d, "ShowFieldNamesButton");
  // Show Field Names switches the detail band from data values to field names, and a second click
  // switches it back.
  EXPECT_FALSE(report.detail().DisplayDataValues);
  clickButton(*d, "ShowFieldNamesButton");
  EXPECT_TRUE(report.detail().DisplayDataValues);
  clickButton(*d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1062"});
}

}  // namespace
}  // namespace reports
