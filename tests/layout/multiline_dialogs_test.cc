// The multi-line objects' dialogs as the user works them: every check box
// and ZIP place of "Address Label Layout" (the places enabled only with the
// ZIP), Ok storing all of them and Cancel none; the "Multi-line Text Editor"
// taking typed lines, refusing text a design cannot hold; both Help buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "layout/layout_test_host.h"
#include "layout/multiline_dialogs.h"
#include "layout/multiline_objects.h"

namespace layout {
namespace {

class MultiLineDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { setScreenPixelsPerInch(96); }
  TestHost host;
};

const char* const kBoxes[] = {"UseName",      "UseTitle", "UseCompany", "UseStreet",  "UseStreet2",
                              "UseCityState", "UseZip",   "UsePhone",   "UseCountry", "UpperCase"};

TEST_F(MultiLineDialogsTest, AddressLayoutShowsAndStoresEverySetting) {
  TGDMultiLineAddressLabel block;
  host.adopt(block);
  struct Case {
    const char* button;
    bool stored;
  } cases[] = {{"CancelButton", false}, {"OkButton", true}};
  for (const Case& c : cases) {
    block.setOptions({});
    whenShown(
        [](QDialog* d) {
          EXPECT_EQ(d->windowTitle(), "Address Label Layout");
          // It opens on the object's settings: the new object's defaults.
          QStringList on;
          for (const char* name : kBoxes) {
            auto* b = d->findChild<QCheckBox*>(name);
            if (b->isChecked()) on << b->text();
          }
          EXPECT_EQ(on, QStringList({"&Name", "&Title", "&Organization", "Address &1", "Address &2",
                                     "City + &State", "&Zip/Postal code", "&Country"}));
          EXPECT_TRUE(d->findChild<QRadioButton*>("zoAfterState")->isChecked());
          // Every box turned over by a click.
          for (const char* name : kBoxes) d->findChild<QCheckBox*>(name)->click();
          // The ZIP places follow the ZIP box.
          EXPECT_FALSE(d->findChild<QRadioButton*>("zoBeforeCountry")->isEnabled());
          d->findChild<QCheckBox*>("UseZip")->click();
          EXPECT_TRUE(d->findChild<QRadioButton*>("zoBeforeCountry")->isEnabled());
          d->findChild<QRadioButton*>("zoBeforeCountry")->click();
          d->findChild<QPushButton*>("HelpButton")->click();
        },
        c.button);
    EXPECT_EQ(block.editLayout(), c.stored);
    AddressBlockOptions expected;  // the defaults, as Cancel leaves them
    if (c.stored) {
      expected = {false, false, false, false, false,
                  false, true,  true,  false, TZipFormatOptions::zoBeforeCountry,
                  true};
    }
    EXPECT_EQ(block.options(), expected) << c.button;
  }
  EXPECT_EQ(host.helpCalls.calls, QStringList({"context 40009", "context 40009"}));
}

TEST_F(MultiLineDialogsTest, TextEditorTakesTheTypedLines) {
  TGMultiLineLabel text;
  host.adopt(text);
  text.setItems({"First", "Second"});
  struct Case {
    const char* typed;  // appended at the end of the text
    const char* button;
    QStringList items;
    QStringList messages;
  } cases[] = {
      {"\nThird\n", "OkButton", {"First", "Second", "Third"}, {}},
      {"\nFourth", "CancelButton", {"First", "Second", "Third"}, {}},
      // A character Windows-1252 lacks would be lost in the design file.
      {"\n\xe2\x82\xac ok \xe4\xb8\xad", "OkButton", {"First", "Second", "Third"}, {}},
  };
  int n = 0;
  for (const Case& c : cases) {
    whenShown(
        [&c](QDialog* d) {
          EXPECT_EQ(d->windowTitle(), "Multi-line Text Editor");
          auto* edit = d->findChild<QPlainTextEdit*>("Lines");
          edit->moveCursor(QTextCursor::End);
          typeInto(edit, QString::fromUtf8(c.typed));
          d->findChild<QPushButton*>("HelpButton")->click();
        },
        c.button);
    text.editText();
    EXPECT_EQ(text.items(), c.items) << n++;
  }
  EXPECT_EQ(host.scripted.infoTexts().size(), 1);
  EXPECT_EQ(host.helpCalls.calls.size(), 3);
  EXPECT_EQ(host.helpCalls.calls[0], "context 40001");
}

}  // namespace
}  // namespace layout
