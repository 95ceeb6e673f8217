// The text objects' dialogs as the user works them: the 3D effects sample
// follows every change and Ok copies it, Cancel changes nothing; the counter
// settings; the field list; the symbol selector's list, columns and font
// button; every Help button opens its topic.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "layout/layout_test_host.h"
#include "layout/text_dialogs.h"
#include "layout/text_objects.h"
#include "platform/recording_help.h"

namespace layout {
namespace {

// Every test gets a fresh RecordingHelp, which records each help request as a string such as
// "context 40008", and a fresh TestHost, whose scripted colour and font queues answer the dialogs'
// colour and font requests.
class TextDialogsTest : public ::testing::Test {
 protected:
  // Pinning the screen to 96 pixels per inch keeps point sizes and pixel heights converting the
  // same way in every test.
  void SetUp() override { setScreenPixelsPerInch(96); }
  platform::RecordingHelp help;
  TestHost host;
};

// The lambda works the dialog's controls while it is open, then the named button closes it. The
// run's result and the label's properties are checked afterwards.
TEST_F(TextDialogsTest, ThreeDEffectsOkCopiesTheSample) {
  TGPLabel label;
  host.adopt(label);
  // The queued red is used up by the ShadowColor click below. Without it, that colour request
  // would have no answer.
  host.scripted.colors << QColor(255, 0, 0);
  whenShown(
      [](QDialog* d) {
        auto* dialog = static_cast<TText3DEffectsDialog*>(d);
        EXPECT_EQ(dialog->windowTitle(), "Text 3D Effects");
        EXPECT_EQ(dialog->sample().caption(), "Sample");
        // Index 3 of the direction list comes back on the label as sdDownRight, and index 4 of the
        // highlight list comes back as hdUpLeft.
        d->findChild<QComboBox*>("ShadowDirection")->setCurrentIndex(3);  // Lower Right
        d->findChild<QComboBox*>("ShadowDepth")->setCurrentIndex(2);
        d->findChild<QComboBox*>("HighlightDirection")->setCurrentIndex(4);  // Upper Left
        d->findChild<QComboBox*>("HighlightDepth")->setCurrentIndex(1);
        d->findChild<QPushButton*>("ShadowColor")->click();
        // The sample already shows the depth and colour before Ok, so the sample follows each
        // change as it is made.
        EXPECT_EQ(dialog->sample().depthShadow(), 2);
        EXPECT_EQ(dialog->sample().colorShadow(), clRed);
        // Help is pressed while the dialog is still open. It must leave exactly one recorded call,
        // "context 40008".
        d->findChild<QPushButton*>("HelpButton")->click();
      },
      "OkButton");
  // Only Ok returns true. The shadow, highlight and colour settings are then copied from the
  // sample onto the label.
  ASSERT_TRUE(runText3DEffectsDialog(label, host.ui(), &help));
  EXPECT_EQ(label.directionShadow(), TShadowDirection::sdDownRight);
  EXPECT_EQ(label.depthShadow(), 2);
  EXPECT_EQ(label.directionHighlight(), THighlightDirection::hdUpLeft);
  EXPECT_EQ(label.depthHighlight(), 1);
  EXPECT_EQ(label.colorShadow(), clRed);
  // The sample's own caption, "Sample", is not copied, so the label keeps its "Text".
  EXPECT_EQ(label.caption(), "Text");
  EXPECT_EQ(help.calls, QStringList({"context 40008"}));
  // The main text starts at (1, 1), the shadow at (3, 3), the highlight at 0.
  EXPECT_EQ(label.textLayout().mainOrigin, QPoint(1, 1));
}

// The shadow depth is moved to index 5 and the dialog is then cancelled. The run returns false and
// the label keeps its default depth of 0.
TEST_F(TextDialogsTest, ThreeDEffectsCancelChangesNothing) {
  TGPLabel label;
  host.adopt(label);
  whenShown([](QDialog* d) { d->findChild<QComboBox*>("ShadowDepth")->setCurrentIndex(5); },
            "CancelButton");
  EXPECT_FALSE(runText3DEffectsDialog(label, host.ui(), &help));
  EXPECT_EQ(label.depthShadow(), 0);
}

TEST_F(TextDialogsTest, CounterSettings) {
  TGCounterLabel counter;
  host.adopt(counter);
  whenShown(
      [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Counter");
        // The ranges are part of the contract: RepeatEach runs from 1 to 999, and LeadingZeros
        // goes up to 9.
        EXPECT_EQ(d->findChild<QSpinBox*>("RepeatEach")->minimum(), 1);
        EXPECT_EQ(d->findChild<QSpinBox*>("RepeatEach")->maximum(), 999);
        EXPECT_EQ(d->findChild<QSpinBox*>("LeadingZeros")->maximum(), 9);
        // A negative starting number must be accepted, so the spin box's minimum goes at least as
        // low as -40.
        d->findChild<QSpinBox*>("StartingNumber")->setValue(-40);
        d->findChild<QSpinBox*>("RepeatEach")->setValue(3);
        d->findChild<QLineEdit*>("TextBefore")->setText("No. ");
        d->findChild<QLineEdit*>("TextAfter")->setText(" of 9");
        d->findChild<QSpinBox*>("LeadingZeros")->setValue(4);
        d->findChild<QPushButton*>("HelpButton")->click();
      },
      "OkButton");
  ASSERT_TRUE(runCounterDialog(counter, host.ui(), &help));
  EXPECT_EQ(counter.startingNumber(), -40);
  EXPECT_EQ(counter.repeatEach(), 3);
  EXPECT_EQ(counter.leadingZeros(), 4);
  // The caption shows the number unpadded. counterText pads the digits after the minus sign: -40
  // with 4 leading zeros becomes "-0040".
  EXPECT_EQ(counter.caption(), "No. -40 of 9");
  EXPECT_EQ(counter.counterText(), "No. -0040 of 9");
  EXPECT_EQ(help.calls, QStringList({"context 40006"}));
}

TEST_F(TextDialogsTest, SelectFieldPreselectsTheCurrentOne) {
  // chosen is both input and output. It picks the preselected row, and it is overwritten only when
  // Ok is pressed.
  QString chosen = "City";
  whenShown(
      [](QDialog* d) {
        auto* list = d->findChild<QListWidget*>("FieldList");
        EXPECT_EQ(list->currentItem()->text(), "City");
        list->setCurrentRow(0);
        d->findChild<QPushButton*>("HelpButton")->click();
      },
      "OkButton");
  ASSERT_TRUE(runSelectFieldDialog({"Last Name", "City"}, &chosen, host.ui(), &help));
  EXPECT_EQ(chosen, "Last Name");
  // "Gone" is not in the list, so row 0 becomes current, and Cancel leaves the string as it was.
  QString none = "Gone";
  whenShown([](QDialog* d) { EXPECT_EQ(d->findChild<QListWidget*>("FieldList")->currentRow(), 0); },
            "CancelButton");
  EXPECT_FALSE(runSelectFieldDialog({"Last Name", "City"}, &none, host.ui(), &help));
  EXPECT_EQ(none, "Gone");
  // Only the first run pressed Help, so exactly one call is expected.
  EXPECT_EQ(help.calls, QStringList({"context 40007"}));
}

TEST_F(TextDialogsTest, SymbolSelectorListsTheCharactersAndTakesTheFont) {
  TGSymbolLabel symbol;
  host.adopt(symbol);
  QFont chosen("Arial");
  chosen.setPointSize(36);
  chosen.setBold(true);
  chosen.setItalic(true);
  host.scripted.fonts << platform::ScriptedUi::FontChoice{chosen, QColor()};
  whenShown(
      [](QDialog* d) {
        auto* s = static_cast<TSymbolSelector*>(d);
        // The list has one row per code from 32 to 255, which is 224 rows. A code's row is code -
        // 32, so '[' (91) sits at row 59.
        EXPECT_EQ(s->list()->count(), 224);
        EXPECT_EQ(s->list()->currentRow(), '[' - 32);
        // The button reads family, comma, size with "pt", then a trailing space.
        EXPECT_EQ(s->fontButton()->text(), "WingDings, 24pt ");
        // This click uses up the queued Arial 36 pt choice and relabels the button.
        s->fontButton()->click();
        EXPECT_EQ(s->fontButton()->text(), "Arial, 36pt Italic ");
        s->list()->setCurrentRow(0xE9 - 32);  // é in Windows-1252
        d->findChild<QPushButton*>("HelpButton")->click();
      },
      "OkButton");
  ASSERT_TRUE(runSymbolSelector(symbol, host.ui(), &help));
  // The selected row turns back into its code, 0xE9, and becomes the caption as that single
  // character.
  EXPECT_EQ(symbol.caption(), QString::fromUtf8("\u00e9"));
  EXPECT_EQ(symbol.font().name, "Arial");
  EXPECT_EQ(symbol.font().size, 36);
  EXPECT_EQ(help.calls, QStringList({"context 40005"}));
}

// The list as the user sees it: the pictures of the symbol font, drawn in a
// font that has them, as many columns across as the font size asks for.
TEST_F(TextDialogsTest, SymbolSelectorShowsThePicturesInTheColumnsOfTheSize) {
  TGSymbolLabel symbol;
  host.adopt(symbol);
  QFont small("Symbol");
  small.setPointSize(11);
  host.scripted.fonts << platform::ScriptedUi::FontChoice{small, QColor()};
  // Counts the items whose top edge matches the first item's, which is the number of columns in
  // the first row.
  auto columns = [](QListWidget* list) {
    const int top = list->visualItemRect(list->item(0)).top();
    int n = 0;
    while (n < list->count() && list->visualItemRect(list->item(n)).top() == top) ++n;
    return n;
  };
  whenShown(
      [&](QDialog* d) {
        auto* s = static_cast<TSymbolSelector*>(d);
        QListWidget* list = s->list();
        // The list is drawn in Symbola rather than in the label's symbol font, so each row shows
        // its picture (U+262F for '[') instead of the raw code.
        EXPECT_EQ(list->font().family(), "Symbola");
        EXPECT_EQ(list->item('[' - 32)->text(), QString::fromUtf8("\u262F"));
        EXPECT_EQ(list->item(0xFC - 32)->text(), QString::fromUtf8("\u2714"));
        // At the default 24 pt, columnsFor gives 8, because every size from 21 to 30 gives 8.
        EXPECT_EQ(columns(list), 8);
        // The dialog is widened by 200 pixels but the column count stays at 8, so the columns
        // follow the font size, not the width.
        d->resize(d->width() + 200, d->height());
        QApplication::processEvents();
        EXPECT_EQ(columns(list), 8);
        // This takes the queued Symbol 11 pt. Size 11 falls in the 11 to 20 band, so the list
        // changes to 10 columns and 'a' now shows alpha.
        s->fontButton()->click();
        EXPECT_EQ(list->item('a' - 32)->text(), QString::fromUtf8("\u03B1"));
        EXPECT_EQ(columns(list), 10);
        list->setCurrentRow('a' - 32);
      },
      "OkButton");
  ASSERT_TRUE(runSymbolSelector(symbol, host.ui(), &help));
  // The caption stores the code 'a', not the picture the list showed.
  EXPECT_EQ(symbol.caption(), "a");
  EXPECT_EQ(symbol.font().name, "Symbol");
}

TEST_F(TextDialogsTest, SymbolSelectorColumnsFollowTheFontSize) {
  // The sizes are read in pairs across each band edge: 5 gives 1, 6–10 give 14, 11–20 give 10,
  // 21–30 give 8, 31–40 give 6, 41–50 give 4, 51–60 give 3, 61–72 give 2, and 73 falls back to 1.
  const int sizes[] = {5, 6, 10, 11, 20, 21, 30, 31, 40, 41, 50, 51, 60, 61, 72, 73};
  const int columns[] = {1, 14, 14, 10, 10, 8, 8, 6, 6, 4, 4, 3, 3, 2, 2, 1};
  for (size_t i = 0; i < std::size(sizes); ++i)
    EXPECT_EQ(TSymbolSelector::columnsFor(sizes[i]), columns[i]) << sizes[i];
  // A default LayoutFont with only bold set names Arial at 10 pt and adds "Bold ".
  LayoutFont bold;
  bold.bold = true;
  EXPECT_EQ(TSymbolSelector::fontButtonText(bold), "Arial, 10pt Bold ");
}

}  // namespace
}  // namespace layout
