// The label stock windows: the template view's clauses and opening
// position, the checks of a user-defined layout, and "Label Layout",
// "Select Label Template" and "User Defined Label Layout" driven through
// their controls, alone and as the Change Layout command runs them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <functional>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "labels/change_label_layout.h"
#include "labels/choose_label_layout_dialog.h"
#include "labels/label_edit_dialog.h"
#include "labels/label_template_query.h"
#include "labels/label_windows_test.h"
#include "labels/select_label_dialog.h"

namespace labels {
namespace {

// Each case pairs the manufacturer and product type as their combos show them, the European box
// and the search text with the exact filter buildLabelQuery must return. Clauses are joined by "
// and  ", with two blanks on each side. A product type of "All" adds no PRODTYPE clause. The
// European box adds the A4/A5 PAPERSIZE clause, which ends the query with no blank after it.
TEST(LabelTemplateQuery, ClausesStandTwoBlanksFromAnd) {
  struct Case {
    QString maker, type;
    bool european;
    QString search;
    QString query;
  } cases[] = {
      {"Avery Laserjet", "Address/Shipping Labels", false, "",
       R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="LJ"  and  UPPER(PRODTYPE)="ADDRESS/SHIPPING LABELS" )"},
      {"Avery Inkjet", "All", true, "",
       R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="IJ"  and  ("A4"$UPPER(PAPERSIZE) OR "A5"$UPPER(PAPERSIZE)))"},
      {"Avery Dot Matrix", "Card Products", false, "",
       R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="DM"  and  UPPER(PRODTYPE)="CARD PRODUCTS" )"},
      {"Costar LabelPrinter", "Miscellaneous", false, "",
       R"( UPPER(manufac)="COSTAR"  and  UPPER(printer)="LP"  and  UPPER(PRODTYPE)="MISCELLANEOUS" )"},
      {"Dymo LabelPrinter", "File Folder Labels", false, "",
       R"( UPPER(manufac)="DYMO"  and  UPPER(printer)="LP"  and  UPPER(PRODTYPE)="FILE FOLDER LABELS" )"},
      {"Brother LabelPrinter", "All", false, "",
       R"( UPPER(manufac)="BROTHER"  and  UPPER(printer)="LP" )"},
      // Every word typed must occur; a word holding a quote is quoted with
      // the other delimiter.
      {"Avery Laserjet", "All", false, "  5160\tship\"s ",
       R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="LJ"  and  "5160"$UPPER(DESCRIPT)  and  'SHIP"S'$UPPER(DESCRIPT) )"},
  };
  for (const Case& c : cases) {
    // Starting at true shows that the call itself clears the flag when the search is taken.
    bool refused = true;
    EXPECT_EQ(buildLabelQuery(c.maker, c.type, c.european, c.search, &refused), c.query)
        << c.maker.toStdString();
    EXPECT_FALSE(refused);
  }
  // Starting at false shows that the call sets the flag. The search text holds both quote
  // characters and a closing bracket, so no DESCRIPT clause is added and only the maker and
  // printer clauses remain.
  bool refused = false;
  EXPECT_EQ(buildLabelQuery("Avery Inkjet", "All", false, R"(a"b'c])", &refused),
            R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="IJ" )");
  EXPECT_TRUE(refused);
}

// Maps a stored definition's manufacturer, printer and product type codes to the combo entries the
// template window opens on. It also says whether the window then seeks the definition's own
// template. A USER stock opens on the defaults without seeking. Codes match in any case, as
// "avery"/"dm" shows. An empty type opens on "All". An unknown maker such as ACME, or AVERY with
// the LP printer, falls back to "Avery Laserjet", and a seek is still made.
TEST(LabelTemplateQuery, OpeningPositionOfADefinition) {
  struct Case {
    QString maker, printer, type;
    QString makerEntry, typeEntry;
    bool seek;
  } cases[] = {
      {"USER", "", "", "Avery Laserjet", "Address/Shipping Labels", false},
      {"AVERY", "LJ", "CARD PRODUCTS", "Avery Laserjet", "Card Products", true},
      {"AVERY", "IJ", "MISCELLANEOUS", "Avery Inkjet", "Miscellaneous", true},
      {"avery", "dm", "diskette labels", "Avery Dot Matrix", "Diskette Labels", true},
      {"AVERY", "LP", "", "Avery Laserjet", "All", true},
      {"COSTAR", "LP", "", "Costar LabelPrinter", "All", true},
      {"DYMO", "LP", "FILE FOLDER LABELS", "Dymo LabelPrinter", "File Folder Labels", true},
      {"BROTHER", "LP", "ADDRESS/SHIPPING LABELS", "Brother LabelPrinter",
       "Address/Shipping Labels", true},
      {"ACME", "IJ", "WIDGETS", "Avery Laserjet", "All", true},
  };
  for (const Case& c : cases) {
    const TemplatePosition p = positionLabelCombos(c.maker, c.printer, c.type);
    EXPECT_EQ(p.manufacturerEntry, c.makerEntry) << c.maker.toStdString();
    EXPECT_EQ(p.productTypeEntry, c.typeEntry) << c.type.toStdString();
    EXPECT_EQ(p.seekTemplate, c.seek);
  }
}

// ValidLabel returns the message of the first check that fails, or an empty string when all pass.
// The first case shows that 0.3 and 0.5 are allowed values, not exclusive limits. The pitch checks
// apply only with two or more columns or rows: a 1.5 pitch under a 2 inch width passes with across
// 1 and fails with across 2. The Page Width case also has a 0.1 inch depth, but only its first
// failure is reported.
TEST(LabelStockChecks, FirstFailureInOrder) {
  struct Case {
    float height, width, hpitch, vpitch;
    int across, down;
    float sheetWidth, sheetDepth;
    QString message;
  } cases[] = {
      {0.3f, 0.5f, 0.5f, 0.3f, 2, 2, 0.3f, 0.3f, ""},  // the bounds themselves pass
      {0.29f, 0.4f, 0.5f, 0.3f, 2, 2, 8.5f, 11, "Label Height must be at least .3 inches (or 7mm)"},
      {1, 0.49f, 0.5f, 1, 2, 2, 8.5f, 11, "Label Width must be at least .5 inch (or 13mm)"},
      {1, 2, 1.5f, 1, 1, 2, 8.5f, 11, ""},  // one column: the pitch may be smaller
      {1, 2, 1.5f, 1, 2, 2, 8.5f, 11, "Horizontal Pitch must be at least = Label Width"},
      {1, 2, 2, 0.9f, 2, 1, 8.5f, 11, ""},
      {1, 2, 2, 0.9f, 2, 2, 8.5f, 11, "Vertical Pitch must be at least = Label Height"},
      {1, 2, 2, 1, 2, 2, 0.29f, 0.1f, "Page Width must be at least .3 inch"},
      {1, 2, 2, 1, 2, 2, 8.5f, 0.29f, "Page Height must be at least .3 inches"},
  };
  // Each case starts from a default LabelDefinition and sets only the eight values the checks
  // read.
  for (const Case& c : cases) {
    LabelDefinition d;
    d.labelHeight = c.height;
    d.labelWidth = c.width;
    d.horizPitch = c.hpitch;
    d.vertPitch = c.vpitch;
    d.across = c.across;
    d.down = c.down;
    d.sheetWidth = c.sheetWidth;
    d.sheetDepth = c.sheetDepth;
    EXPECT_EQ(ValidLabel(d), c.message);
  }
}

// stockProblem applies one change per case to the default stock from newLabelDefinition, which the
// first case shows passes as it comes. A NaN width fails the same "more than 0" check as zero. In
// the 99 x 99 case the labels run off both the right edge and the foot, and only offRight is
// reported, so the horizontal extent is checked first. A midExtraX of 0.2 counts toward the
// horizontal extent and moves the last column's end past 8.5 to 8.543.
TEST(LabelStockChecks, EveryLabelHasASizeAndLiesOnTheSheet) {
  // %1 is where the last column ends and %2 is the Page Width. The expected numbers are written
  // without trailing zeros, as "11" and "8.5" are.
  const QString offRight =
      "The last column of labels ends %1 inches from the left edge, beyond the Page Width of %2 "
      "inches: Left Margin, Horizontal Pitch, Across or Label Width is too large";
  const QString offBottom =
      "The last row of labels ends %1 inches from the top edge, beyond the Page Height of %2 "
      "inches: Top Margin, Vertical Pitch, Down or Label Height is too large";
  struct Case {
    const char* what;
    std::function<void(LabelDefinition&)> change;
    QString message;
  } cases[] = {
      {"Avery 5160 as it comes", [](LabelDefinition&) {}, ""},
      {"no height", [](LabelDefinition& d) { d.labelHeight = 0; },
       "Label Height must be more than 0"},
      {"no width", [](LabelDefinition& d) { d.labelWidth = 0; }, "Label Width must be more than 0"},
      {"no number", [](LabelDefinition& d) { d.labelWidth = std::nanf(""); },
       "Label Width must be more than 0"},
      {"columns on one another", [](LabelDefinition& d) { d.horizPitch = 0; },
       "Horizontal Pitch must be at least = Label Width"},
      {"rows on one another", [](LabelDefinition& d) { d.vertPitch = 0; },
       "Vertical Pitch must be at least = Label Height"},
      {"one column, any pitch", [](LabelDefinition& d) { d.across = 1, d.horizPitch = 0; }, ""},
      {"no columns", [](LabelDefinition& d) { d.across = 0; }, "Across must be at least 1"},
      {"no rows", [](LabelDefinition& d) { d.down = -1; }, "Down must be at least 1"},
      {"no sheet", [](LabelDefinition& d) { d.sheetWidth = 0; },
       "Page Width must be at least .3 inch"},
      {"left of the sheet", [](LabelDefinition& d) { d.leftMargin = -0.1f; },
       "Left Margin must not be negative"},
      {"above the sheet", [](LabelDefinition& d) { d.topMargin = -0.1f; },
       "Top Margin must not be negative"},
      {"99 x 99 from the sheet's foot",
       [](LabelDefinition& d) { d.across = 99, d.down = 99, d.topMargin = 99.999f; },
       offRight.arg("273.783", "8.5")},
      {"30 rows on letter", [](LabelDefinition& d) { d.down = 30; }, offBottom.arg("30.79", "11")},
      {"a gap past the edge", [](LabelDefinition& d) { d.midExtraX = 0.2; },
       offRight.arg("8.543", "8.5")},
      {"labels to the very edges",
       [](LabelDefinition& d) {
         d.across = 2, d.down = 2, d.leftMargin = 0, d.topMargin = 0;
         // Two 4.25 inch columns with no margin end at exactly 8.5, and two 5.5 inch rows end at
         // exactly 11. The empty message shows that a stock ending on the sheet's edge is
         // accepted.
         d.labelWidth = d.horizPitch = 4.25f;
         d.labelHeight = d.vertPitch = 5.5f;
       },
       ""},
  };
  for (const Case& c : cases) {
    LabelDefinition d = newLabelDefinition();
    c.change(d);
    EXPECT_EQ(stockProblem(d), c.message) << c.what;
  }

  // Every stock of the shipped catalogue prints.
  platform::ScriptedUi ui;
  // Reads the catalogue in QP_SHARE_DIR directly rather than a temporary copy, because this loop
  // only reads it.
  data::RecordCursor templates;
  data::Apollo engine(&templates);
  ASSERT_TRUE(
      data::SystemTables(QP_SHARE_DIR "/sysdata/", ui).openTemplateTable(templates, engine));
  int checked = 0;
  // checked counts the rows visited, so an empty or unopened table fails the count below instead
  // of passing silently.
  for (templates.first(); !templates.eof(); templates.next(), ++checked) {
    const LabelDefinition t = readLabelDefinition(templates);
    EXPECT_EQ(stockProblem(t), "") << t.description.toStdString();
  }
  EXPECT_GT(checked, 300);
}

// A fixture for TLabelEdit. ui collects the messages the dialog shows, and help collects the help
// calls as "context N" texts.
class LabelEditTest : public ::testing::Test {
 protected:
  // Types text into a length box as a user would.
  static void type(TLabelEdit& d, const char* box, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(box);
    ASSERT_NE(e, nullptr) << box;
    // The focus moves to this box first, so the box the user was in is left. Later tests rely on
    // leaving a box to raise its pitch.
    e->setFocus();
    e->selectAll();
    // The old text is cleared by a key press rather than setText, so the dialog's edit handling
    // sees the change as it sees typing.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
  }
  static QString shown(TLabelEdit& d, const char* box) {
    return d.findChild<QLineEdit*>(box)->text();
  }
  static void open(TLabelEdit& d) {
    d.show();
    d.activateWindow();
    // Waits until the window is active, so that the focus changes and key clicks land in it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  }
  platform::ScriptedUi ui;
  platform::RecordingHelp help;
};

// 2.625 in x 25.4 = 66.675 shows as 67, and 11 in x 25.4 = 279.4 shows as 279: millimetres are
// shown whole. Switching back to inches shows 2.625 again, so the rounding does not touch the held
// value.
TEST_F(LabelEditTest, MillimetresAreWholeAndConvertOnOk) {
  TLabelEdit d(newLabelDefinition(), ui, &help);
  open(d);
  EXPECT_EQ(d.windowTitle(), "User Defined Label Layout");
  EXPECT_EQ(shown(d, "LabelWidthEdit"), "2.625");
  EXPECT_EQ(shown(d, "LabelHeightEdit"), "1.0");
  // The default stock's LTR code selects no PaperCombo entry, yet on Ok the stored paperSize stays
  // "LTR".
  EXPECT_EQ(d.findChild<QComboBox*>("PaperCombo")->currentIndex(), -1);
  EXPECT_EQ(d.findChild<QComboBox*>("ShapeCombo")->currentText(), "Rectangular with Rounded Edges");
  clickButton(d, "MillimetersButton");
  EXPECT_EQ(shown(d, "LabelWidthEdit"), "67");    // 66.675
  EXPECT_EQ(shown(d, "PaperHeightEdit"), "279");  // 279.4
  // Back and forth keeps the values as they were.
  clickButton(d, "InchesButton");
  EXPECT_EQ(shown(d, "LabelWidthEdit"), "2.625");
  clickButton(d, "MillimetersButton");
  type(d, "LabelWidthEdit", "67");
  clickButton(d, "OkButton");
  // The QDialog:: qualifier is needed because TLabelEdit's own result(), which returns the
  // definition, hides QDialog::result().
  EXPECT_EQ(d.QDialog::result(), QDialog::Accepted);
  // The typed 67 mm becomes 67 / 25.4 = 2.6378 and lands as 2.638.
  EXPECT_FLOAT_EQ(d.result().labelWidth, 2.638f);
  // The height box showed 25 mm, and Ok converts the shown 25 rather than the original inch: 25 /
  // 25.4 = 0.98425, stored as 0.984.
  EXPECT_FLOAT_EQ(d.result().labelHeight, 0.984f);  // 25 mm as shown, not 1 inch
  EXPECT_EQ(d.result().paperSize, "LTR");
  EXPECT_TRUE(ui.shown.isEmpty());
}

TEST_F(LabelEditTest, PaperCodeStaysUnlessAnEntryIsPicked) {
  // Each case gives the PaperCombo index picked. Index 1 stores LTRL and shows 11 x 8.5, and index
  // 2 stores A4 and shows 210 x 297 mm. Indexes 5 and 6 store USERP and USERL and keep the letter
  // size, 216 x 279 mm or 8.5 x 11.0 in. With no pick, the starting code is stored unchanged.
  struct Case {
    QString code;
    int pick;  // -1: none
    bool millimetres;
    QString width, height;  // shown after the pick
    QString stored;
  } cases[] = {
      {"A4L", -1, false, "11.69", "8.27", "A4L"},
      {"LTR", 6, false, "8.5", "11.0", "USERL"},  // Other Landscape keeps the size
      {"LTR", 5, true, "216", "279", "USERP"},
      {"LTR", 2, true, "210", "297", "A4"},
      {"A4", 1, false, "11.0", "8.5", "LTRL"},
  };
  for (const Case& c : cases) {
    LabelDefinition def = newLabelDefinition();
    def.paperSize = c.code;
    // A stock that fits every paper picked: A4 is narrower than letter, and
    // a landscape sheet is shorter.
    def.across = 2;
    def.down = 7;
    // With no pick the sheet size is not changed, so an A4L stock is given the A4 landscape sheet
    // itself.
    if (c.code == "A4L") {
      def.sheetWidth = 11.69f;
      def.sheetDepth = 8.27f;
    }
    TLabelEdit d(def, ui, &help);
    open(d);
    if (c.millimetres) clickButton(d, "MillimetersButton");
    if (c.pick >= 0) {
      auto* paper = d.findChild<QComboBox*>("PaperCombo");
      paper->setCurrentIndex(c.pick);
      // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
      // choices. The signal is therefore sent by hand to reach the dialog's pick handling.
      emit paper->activated(c.pick);
    }
    EXPECT_EQ(shown(d, "PaperWidthEdit"), c.width) << c.stored.toStdString();
    EXPECT_EQ(shown(d, "PaperHeightEdit"), c.height) << c.stored.toStdString();
    clickButton(d, "OkButton");
    EXPECT_EQ(d.result().paperSize, c.stored);
  }
}

// Leaving the width box raises the horizontal pitch to a wider label width, and leaving the height
// box raises the vertical pitch in the same way. Two 3 inch columns and eight 1.25 inch rows still
// fit on letter, so Ok accepts.
TEST_F(LabelEditTest, LeavingWidthOrHeightRaisesThePitch) {
  LabelDefinition def = newLabelDefinition();
  def.shape = "XX";
  // As many labels as fit on the sheet at the larger size.
  def.across = 2;
  def.down = 8;
  TLabelEdit d(def, ui, &help);
  open(d);
  // The shape code "XX" is shown as "Round", and picking index 1 below stores "SR".
  EXPECT_EQ(d.findChild<QComboBox*>("ShapeCombo")->currentText(), "Round");
  type(d, "LabelWidthEdit", "3");
  type(d, "LabelHeightEdit", "1.25");  // leaving the width raised its pitch
  EXPECT_EQ(shown(d, "HorizPitchEdit"), "3.0");
  d.findChild<QComboBox*>("ShapeCombo")->setCurrentIndex(1);
  clickButton(d, "OkButton");  // Ok leaves the height box first
  ASSERT_EQ(d.QDialog::result(), QDialog::Accepted);
  EXPECT_FLOAT_EQ(d.result().horizPitch, 3.0f);
  EXPECT_FLOAT_EQ(d.result().vertPitch, 1.25f);
  EXPECT_EQ(d.result().shape, "SR");
}

// Across is set to 1 so that a pitch of 1, smaller than the 2.625 width, passes. The only failure
// left is the 0.2 height, which is under the 0.3 minimum.
TEST_F(LabelEditTest, AFailedCheckKeepsTheWindowOpenAndHelpOpensItsPage) {
  TLabelEdit d(newLabelDefinition(), ui, &help);
  open(d);
  type(d, "LabelHeightEdit", "0.2");
  type(d, "VertPitchEdit", "1");
  d.findChild<QSpinBox*>("AcrossEdit")->setValue(1);
  type(d, "HorizPitchEdit", "1");  // one column: smaller than the width
  clickButton(d, "OkButton");
  // The failed check is reported through ui. The window stays open, the typed 0.2 is kept, and the
  // dialog is not accepted until the height is corrected.
  EXPECT_EQ(ui.infoTexts(), QStringList{"Label Height must be at least .3 inches (or 7mm)"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(shown(d, "LabelHeightEdit"), "0.2");
  type(d, "LabelHeightEdit", "0.3");
  clickButton(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1050"});
  clickButton(d, "OkButton");
  EXPECT_EQ(d.QDialog::result(), QDialog::Accepted);
  // With one column the stored pitch stays at 1.0, below the label width, because the pitch check
  // does not apply.
  EXPECT_FLOAT_EQ(d.result().horizPitch, 1.0f);
  EXPECT_EQ(d.result().across, 1);
}

// Thirty rows of the default stock end 30.79 inches down a letter sheet. stockProblem's message is
// shown and the window is neither closed nor accepted. Shrinking the pitch to 0.34 and the height
// to 0.3 brings all thirty rows onto the sheet.
TEST_F(LabelEditTest, LabelsOffTheSheetKeepTheWindowOpen) {
  TLabelEdit d(newLabelDefinition(), ui, &help);
  open(d);
  d.findChild<QSpinBox*>("DownEdit")->setValue(30);
  clickButton(d, "OkButton");
  EXPECT_EQ(ui.infoTexts(),
            QStringList{"The last row of labels ends 30.79 inches from the top edge, beyond the "
                        "Page Height of 11 inches: Top Margin, Vertical Pitch, Down or Label "
                        "Height is too large"});
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.QDialog::result(), QDialog::Accepted);
  type(d, "VertPitchEdit", "0.34");
  type(d, "LabelHeightEdit", "0.3");
  clickButton(d, "OkButton");
  ASSERT_EQ(d.QDialog::result(), QDialog::Accepted);
  EXPECT_EQ(d.result().down, 30);
}

// Opens the copied catalogue in description order, so the listed rows and "the last one" below
// follow DESCRIPT.
class SelectLabelTest : public SysdataTest {
 protected:
  void SetUp() override {
    SysdataTest::SetUp();
    ASSERT_TRUE(data::SystemTables(sysdata, ui).openTemplateTable(templates, engine));
    ASSERT_TRUE(engine.setOrder(QStringLiteral("DESCRIPT")));
  }
  static QString combo(QDialog& d, const char* name) {
    return d.findChild<QComboBox*>(name)->currentText();
  }
  static QStringList listed(QDialog& d) {
    QStringList out;
    auto* list = d.findChild<QListWidget*>("TemplateList");
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  // Returns an empty string when the list has no current row, for example when it is empty.
  static QString current(QDialog& d) {
    auto* item = d.findChild<QListWidget*>("TemplateList")->currentItem();
    return item ? item->text() : QString();
  }
  static bool okEnabled(QDialog& d) { return d.findChild<QPushButton*>("OkButton")->isEnabled(); }
  data::RecordCursor templates;
  data::Apollo engine{&templates};
};

// Each case opens TSelectLabel on a definition and checks the combos and the current row. chosen()
// and the sheet picture must follow that row. A user-defined stock opens on the defaults and the
// first row. A new stock opens on its own template. An unknown product type opens on "All".
TEST_F(SelectLabelTest, OpensWhereTheDefinitionCameFrom) {
  LabelDefinition user = newLabelDefinition();
  makeUserDefined(user);
  LabelDefinition unknownType = newLabelDefinition();
  unknownType.productType = "WIDGETS";
  LabelDefinition dymo = newLabelDefinition();
  dymo.manufacturer = "DYMO";
  dymo.printer = "LP";
  dymo.productType = "ADDRESS/SHIPPING LABELS";
  dymo.templateDescription = "Dymo 30256  Address";
  // brother starts as a copy of dymo with a different maker and no template description, so no row
  // matches it.
  LabelDefinition brother = dymo;
  brother.manufacturer = "BROTHER";
  brother.templateDescription = "";
  struct Case {
    const char* what;
    LabelDefinition def;
    QString maker, type;
    QString current;  // empty: the first one listed
  } cases[] = {
      {"user", user, "Avery Laserjet", "Address/Shipping Labels", ""},
      {"new", newLabelDefinition(), "Avery Laserjet", "Address/Shipping Labels",
       "Avery 5160  Address"},
      {"unknown type", unknownType, "Avery Laserjet", "All", "Avery 5160  Address"},
      {"dymo", dymo, "Dymo LabelPrinter", "Address/Shipping Labels", "Dymo 30256  Address"},
  };
  for (const Case& c : cases) {
    TSelectLabel d(templates, engine, c.def, &help);
    const QStringList rows = listed(d);
    ASSERT_FALSE(rows.isEmpty()) << c.what;
    EXPECT_EQ(combo(d, "ManufacturerCombo"), c.maker) << c.what;
    EXPECT_EQ(combo(d, "ProductTypeCombo"), c.type) << c.what;
    // An empty expected value stands for the first row listed.
    EXPECT_EQ(current(d), c.current.isEmpty() ? rows.first() : c.current) << c.what;
    EXPECT_EQ(d.chosen()->description, current(d));
    EXPECT_EQ(d.findChild<TSheetPicture*>("SheetPicture")->sheet()->description, current(d));
    EXPECT_TRUE(okEnabled(d));
  }
  // A template not in the view: the walk ends on the last one.
  TSelectLabel d(templates, engine, brother, &help);
  EXPECT_EQ(combo(d, "ManufacturerCombo"), "Brother LabelPrinter");
  EXPECT_EQ(current(d), listed(d).last());
  // Every row listed is a Brother stock, because the view holds only the chosen maker's templates.
  for (const QString& row : listed(d)) EXPECT_TRUE(row.startsWith("Brother")) << row.toStdString();
}

// Ticking European adds the paper clause to the product type clause, which swaps the US 5160 for
// the A4 L7160. The second click unticks it before the maker changes. Costar with the
// Address/Shipping type lists nothing, which disables Ok and the list and leaves chosen() empty.
// Dymo with "All" lists 19 stocks, and Ok returns one of them.
TEST_F(SelectLabelTest, ChoicesNarrowTheListAndAnEmptyViewLeavesOnlyCancel) {
  TSelectLabel d(templates, engine, newLabelDefinition(), &help);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  EXPECT_EQ(d.windowTitle(), "Select Label Template");
  EXPECT_EQ(d.findChild<QLabel*>("LabelWidthText")->text(), "2.625");
  EXPECT_EQ(d.findChild<QLabel*>("AcrossText")->text(), "3");
  clickButton(d, "EuropeanBox");
  EXPECT_EQ(
      d.query(),
      R"( UPPER(manufac)="AVERY"  and  UPPER(printer)="LJ"  and  UPPER(PRODTYPE)="ADDRESS/SHIPPING LABELS"  and  ("A4"$UPPER(PAPERSIZE) OR "A5"$UPPER(PAPERSIZE)))");
  EXPECT_TRUE(listed(d).contains("Avery L7160  Mailing"));
  EXPECT_FALSE(listed(d).contains("Avery 5160  Address"));
  clickButton(d, "EuropeanBox");
  d.findChild<QComboBox*>("ManufacturerCombo")->setCurrentText("Costar LabelPrinter");
  EXPECT_TRUE(listed(d).isEmpty());
  EXPECT_FALSE(okEnabled(d));
  EXPECT_FALSE(d.findChild<QListWidget*>("TemplateList")->isEnabled());
  EXPECT_FALSE(d.chosen());
  d.findChild<QComboBox*>("ManufacturerCombo")->setCurrentText("Dymo LabelPrinter");
  d.findChild<QComboBox*>("ProductTypeCombo")->setCurrentText("All");
  EXPECT_EQ(listed(d).size(), 19);
  clickButton(d, "HelpButton");
  EXPECT_EQ(help.calls, QStringList{"context 1048"});
  clickButton(d, "OkButton");
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.chosen()->description.startsWith("Dymo"));
}

// Every typed word must occur in the description, so "5160 address" keeps three rows. A typed
// quote is searched for as text, which finds nothing rather than breaking the query. The sheet
// picture shows the first row listed, or nothing when the list is empty.
TEST_F(SelectLabelTest, SearchBoxFindsByNumberOrWordAndShowsTheSheet) {
  TSelectLabel d(templates, engine, newLabelDefinition(), &help);
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  d.findChild<QComboBox*>("ProductTypeCombo")->setCurrentText("All");
  auto* search = d.findChild<QLineEdit*>("SearchEdit");
  struct Case {
    QString text;
    QStringList expected;  // exactly these, in description order
  } cases[] = {
      {"5163", {"Avery 15163  Shipping", "Avery 5163  Shipping"}},
      {"5160 address", {"Avery 15160  Address", "Avery 25160  Address", "Avery 5160  Address"}},
      {"no such stock", {}},
      {"5160\"", {}},  // a quote is text to find, not the end of the literal
  };
  for (const Case& c : cases) {
    // The box is cleared and filled by key clicks, so the list is checked as it stands after the
    // last key.
    search->clear();
    QTest::keyClicks(search, c.text);
    EXPECT_EQ(listed(d), c.expected) << c.text.toStdString();
    EXPECT_EQ(okEnabled(d), !c.expected.isEmpty());
    auto* picture = d.findChild<TSheetPicture*>("SheetPicture");
    EXPECT_EQ(picture->sheet().has_value(), !c.expected.isEmpty());
    if (!c.expected.isEmpty()) {
      EXPECT_EQ(picture->sheet()->description, c.expected.first());
    }
  }
  // A search holding both quote characters and a bracket is refused, as in the query test, and the
  // note shows. A plain search hides the note again.
  search->setText(R"(a"b'c])");
  EXPECT_TRUE(d.findChild<QLabel*>("SearchNote")->isVisible());
  search->setText("L7160");
  EXPECT_FALSE(d.findChild<QLabel*>("SearchNote")->isVisible());
  EXPECT_EQ(listed(d), QStringList{"Avery L7160  Mailing"});
  // 8.27 inches is the A4 width held by the L7160 row.
  EXPECT_FLOAT_EQ(d.chosen()->sheetWidth, 8.27f);
}

class ChangeLayoutTest : public SysdataTest {
 protected:
  // Runs the Change Layout command on the temporary sysdata. steps answers each modal window it
  // opens, matching the windows by caption in the order they were added.
  LayoutChange run(LabelDefinition& def) { return changeLabelLayout(def, {sysdata, &ui, &help}); }
  ModalSteps steps;
};

// Cancel leaves the definition unchanged and returns kNone. A template pick copies the stock and
// its art but keeps the label's own description and binary. The manual path returns kUserDefined.
// An edited catalogue row, and a missing catalogue, each end in kNone with a message.
TEST_F(ChangeLayoutTest, TemplateManualAndCancelled) {
  LabelDefinition def = newLabelDefinition();
  def.description = "Club";
  // These are set so the test can show that a template pick does not overwrite them.
  def.binary = "BIN00002.L";
  const LabelDefinition before = def;

  steps.add("Label Layout", [](QDialog& d) {
    EXPECT_TRUE(d.findChild<QRadioButton*>("TemplateButton")->isChecked());
    clickButton(d, "HelpButton");
    clickButton(d, "CancelButton");
  });
  EXPECT_EQ(run(def), LayoutChange::kNone);
  EXPECT_EQ(def, before);
  EXPECT_EQ(help.calls, QStringList{"context 1049"});

  steps.add("Label Layout", [](QDialog& d) { clickButton(d, "OkButton"); });
  steps.add("Select Label Template", [](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("TemplateList");
    list->setCurrentItem(list->findItems("Avery 5163  Shipping", Qt::MatchExactly).value(0));
    clickButton(d, "OkButton");
  });
  EXPECT_EQ(run(def), LayoutChange::kTemplate);
  EXPECT_EQ(def.templateDescription, "Avery 5163  Shipping");
  EXPECT_FLOAT_EQ(def.labelWidth, 4.0f);
  EXPECT_EQ(def.across, 2);
  EXPECT_EQ(def.art, "AV5163.SVG");
  EXPECT_EQ(def.description, "Club");
  EXPECT_EQ(def.binary, "BIN00002.L");

  steps.add("Label Layout", [](QDialog& d) {
    clickButton(d, "ManualButton");
    clickButton(d, "OkButton");
  });
  steps.add("User Defined Label Layout", [](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("LabelWidthEdit")->text(), "4.0");
    clickButton(d, "OkButton");
  });
  // The manual path marks the stock USER and clears its template description, art and printer, but
  // keeps the sizes the dialog showed.
  EXPECT_EQ(run(def), LayoutChange::kUserDefined);
  EXPECT_EQ(def.manufacturer, "USER");
  EXPECT_TRUE(def.templateDescription.isEmpty() && def.art.isEmpty() && def.printer.isEmpty());
  EXPECT_FLOAT_EQ(def.labelWidth, 4.0f);
  // done() is true only when every scripted window has opened and used its step.
  EXPECT_TRUE(steps.done());

  // A catalogue row edited so that its labels lie on one another is not taken.
  {
    data::RecordCursor templates;
    data::Apollo engine(&templates);
    ASSERT_TRUE(data::SystemTables(sysdata, ui).openTemplateTable(templates, engine));
    // Sets VERTPITCH to 0 in every row with this description, so the picked template has rows on
    // top of one another.
    for (templates.first(); !templates.eof(); templates.next()) {
      if (templates.text("DESCRIPT") != "Avery 5163  Shipping") continue;
      ASSERT_TRUE(templates.edit());
      ASSERT_TRUE(templates.setText("VERTPITCH", "0"));
      ASSERT_TRUE(templates.post());
    }
  }
  steps.add("Label Layout", [](QDialog& d) { clickButton(d, "OkButton"); });
  steps.add("Select Label Template", [](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("TemplateList");
    list->setCurrentItem(list->findItems("Avery 5163  Shipping", Qt::MatchExactly).value(0));
    clickButton(d, "OkButton");
  });
  const LabelDefinition kept = def;
  EXPECT_EQ(run(def), LayoutChange::kNone);
  EXPECT_EQ(def, kept);
  // The pick is refused with ValidLabel's message, and the definition kept above is untouched.
  EXPECT_EQ(ui.infoTexts(), QStringList{"Vertical Pitch must be at least = Label Height"});
  EXPECT_TRUE(steps.done());
  // Clears the messages so the next check sees only its own.
  ui.clear();

  // Without the catalogue the template path stops with the table's message.
  QFile::remove(sysdata + "/LBLTPL.DBF");
  steps.add("Label Layout", [](QDialog& d) { clickButton(d, "OkButton"); });
  const LabelDefinition user = def;
  EXPECT_EQ(run(def), LayoutChange::kNone);
  EXPECT_EQ(def, user);
  EXPECT_EQ(ui.infoTexts(), QStringList{"Unable to Open LBLTPL.DBF"});
}

}  // namespace
}  // namespace labels
