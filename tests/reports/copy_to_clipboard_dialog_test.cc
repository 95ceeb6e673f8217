// "Copy Record To Clipboard": the five groups start ticked; the buttons and
// keys end it with Ok (1) or Cancel (2).
#include "reports/copy_to_clipboard_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "platform/recording_help.h"

namespace reports {
namespace {

// findChild looks the widget up by object name and returns nullptr when there is none, so the
// tests assert before using it.
QCheckBox* box(QWidget& w, const char* name) {
  return w.findChild<QCheckBox*>(name);
}
QPushButton* button(QWidget& w, const char* name) {
  return w.findChild<QPushButton*>(name);
}

TEST(CopyToClipBoardDialog, BoxesStartTickedAndOkReportsTheChoice) {
  platform::RecordingHelp help;
  TCopyToClipBoard dialog(&help);
  EXPECT_EQ(dialog.windowTitle(), "Copy Record To Clipboard");
  // The "&&" in the expected text is Qt's escape for a literal ampersand in a button label.
  const std::pair<const char*, const char*> boxes[] = {{"name", "Name, Organization, Title"},
                                                       {"address", "Address"},
                                                       {"phonenumbers", "Phone Numbers"},
                                                       {"codes", "Codes"},
                                                       {"comments", "Comments 1 && 2"}};
  for (const auto& [name, text] : boxes) {
    ASSERT_NE(box(dialog, name), nullptr) << name;
    EXPECT_EQ(box(dialog, name)->text(), text);
    EXPECT_TRUE(box(dialog, name)->isChecked()) << name;
    EXPECT_FALSE(box(dialog, name)->whatsThis().isEmpty()) << name;
  }

  dialog.show();
  // One box by mouse (on its indicator), one by keyboard.
  QCheckBox* address = box(dialog, "address");
  QTest::mouseClick(address, Qt::LeftButton, {}, QPoint(6, address->height() / 2));
  box(dialog, "codes")->setFocus();
  QTest::keyClick(box(dialog, "codes"), Qt::Key_Space);
  // Help asks for context 1132 and leaves the dialog open.
  QTest::mouseClick(button(dialog, "HelpButton"), Qt::LeftButton);
  EXPECT_EQ(help.calls, QStringList{"context 1132"});
  EXPECT_TRUE(dialog.isVisible());

  QTest::mouseClick(button(dialog, "OkButton"), Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), TCopyToClipBoard::kOk);
  // Address was unticked by mouse and codes by the space key, so only name, phone numbers and
  // comments stay ticked.
  ClipboardChoices c = dialog.choices();
  EXPECT_TRUE(c.name);
  EXPECT_FALSE(c.address);
  EXPECT_TRUE(c.phoneNumbers);
  EXPECT_FALSE(c.codes);
  EXPECT_TRUE(c.comments);
}

TEST(CopyToClipBoardDialog, CancelButtonEscapeAndEnter) {
  {
    // Each block builds its own dialog, because every way tried here closes it.
    TCopyToClipBoard dialog(nullptr);
    dialog.show();
    QTest::mouseClick(button(dialog, "CancelButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), TCopyToClipBoard::kCancel);
  }
  {
    TCopyToClipBoard dialog(nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), TCopyToClipBoard::kCancel);
  }
  {
    // Ok is the default button.
    TCopyToClipBoard dialog(nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), TCopyToClipBoard::kOk);
  }
}

}  // namespace
}  // namespace reports
