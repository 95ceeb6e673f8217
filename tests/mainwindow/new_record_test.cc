// "New Record": which editors show for ZIP lookup and duplicate check, where
// the ZIP editor goes, and the keys that finish the dialog.
#include "mainwindow/new_record_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/recording_help.h"
#include "support/whats_this.h"

namespace mainwindow {
namespace {

// Tests the "New Record" dialog (TGetFirstLastZip) in its three modes. Each test builds a fresh
// dialog from ask(), which always asks for 20, 15 and 7 as the last name, first name and ZIP
// lengths, and shows it active before sending keys or clicks. The tests then check which editors
// exist and where they sit, which keys accept, reject or only move the focus, what last(), first()
// and zip() return afterwards, and the help page the Help button opens.
NewRecordAsk ask(bool zip, bool names) {
  return NewRecordAsk{zip, names, 20, 15, 7};
}

// findChild gives nullptr when the mode built no such editor; the mode test compares against
// nullptr, while other callers dereference the result and so must ask only for editors their mode
// builds.
QLineEdit* edit(QWidget& w, const char* name) {
  return w.findChild<QLineEdit*>(name);
}

// Shows the dialog and waits until it has the focus, as exec() would.
void showActive(TGetFirstLastZip& d) {
  d.show();
  // A failed ASSERT here leaves only this helper, so the calling test goes on with a dialog that
  // may not have the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
}

// The dialog with both parts asked sets lastTop, the reference that the ZIP-alone mode is compared
// with below.
TEST(NewRecordDialog, EditorsAndPlacesInTheThreeModes) {
  TGetFirstLastZip both(ask(true, true), nullptr);
  showActive(both);
  const int lastTop = edit(both, "LNameEdit")->geometry().top();
  EXPECT_LT(lastTop, edit(both, "FNameEdit")->geometry().top());
  EXPECT_LT(edit(both, "FNameEdit")->geometry().top(), edit(both, "ZipEdit")->geometry().top());

  struct Case {
    bool zip, names;
  };
  // Each mode builds its own dialog, so focus and text never carry from one case to the next.
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
    TGetFirstLastZip d(ask(c.zip, c.names), nullptr);
    showActive(d);
    EXPECT_EQ(d.windowTitle(), "New Record");
    SCOPED_TRACE(testing::Message() << "zip " << c.zip << " names " << c.names);
    EXPECT_EQ(edit(d, "LNameEdit") != nullptr, c.names);
    EXPECT_EQ(edit(d, "FNameEdit") != nullptr, c.names);
    EXPECT_EQ(edit(d, "ZipEdit") != nullptr, c.zip);
    if (c.names) {
      EXPECT_EQ(edit(d, "LNameEdit")->maxLength(), 20);
      EXPECT_EQ(edit(d, "FNameEdit")->maxLength(), 15);
      EXPECT_TRUE(edit(d, "LNameEdit")->hasFocus());
    }
    if (c.zip) {
      EXPECT_EQ(edit(d, "ZipEdit")->maxLength(), 7);
      EXPECT_EQ(d.findChild<QLabel*>("ZipLabel")->text(), "Zip Code or Postal Code");
    }
    if (c.zip && !c.names) {
      // Alone, the ZIP editor takes the last name's place.
      EXPECT_EQ(edit(d, "ZipEdit")->geometry().top(), lastTop);
      EXPECT_TRUE(edit(d, "ZipEdit")->hasFocus());
    }
    testsupport::expectEveryControlDescribed(d);
  }
}

TEST(NewRecordDialog, KeysThatFinishIt) {
  struct Case {
    const char* what;
    bool askZip, askNames;
    std::function<void(TGetFirstLastZip&)> act;
    // Cases that leave the dialog open use -1 and skip the result() check.
    int result;  // -1: still open
    QString last, first, zip;
  };
  // Leaves the focus in the first name with "Smith" and "Ann" typed, ready for the key under test.
  auto typeNames = [](TGetFirstLastZip& d) {
    QTest::keyClicks(edit(d, "LNameEdit"), "Smith");
    QTest::keyClick(edit(d, "LNameEdit"), Qt::Key_Tab);
    QTest::keyClicks(edit(d, "FNameEdit"), "Ann");
  };
  const Case cases[] = {
      {"Page Down in the last name", false, true,
       [](auto& d) {
         QTest::keyClicks(edit(d, "LNameEdit"), "Jones");
         QTest::keyClick(edit(d, "LNameEdit"), Qt::Key_PageDown);
       },
       QDialog::Accepted, "Jones", "", ""},
      {"Tab out of the first name without ZIP", false, true,
       [&](auto& d) {
         typeNames(d);
         QTest::keyClick(edit(d, "FNameEdit"), Qt::Key_Tab);
       },
       QDialog::Accepted, "Smith", "Ann", ""},
      {"Enter in the first name without ZIP", false, true,
       [&](auto& d) {
         typeNames(d);
         QTest::keyClick(edit(d, "FNameEdit"), Qt::Key_Return);
       },
       QDialog::Accepted, "Smith", "Ann", ""},
      {"Shift+Tab back to the last name", false, true,
       [&](auto& d) {
         typeNames(d);
         // Going back must not finish the dialog; the typed names stay in their editors.
         QTest::keyClick(edit(d, "FNameEdit"), Qt::Key_Backtab, Qt::ShiftModifier);
       },
       -1, "Smith", "Ann", ""},
      {"Tab from the first name to the ZIP", true, true,
       [&](auto& d) {
         typeNames(d);
         QTest::keyClick(edit(d, "FNameEdit"), Qt::Key_Tab);
         // With a ZIP asked, Tab from the first name moves on to the ZIP instead of accepting as
         // it does without one.
         EXPECT_TRUE(edit(d, "ZipEdit")->hasFocus());
       },
       -1, "Smith", "Ann", ""},
      {"Enter in the ZIP", true, true,
       [&](auto& d) {
         typeNames(d);
         QTest::keyClick(edit(d, "FNameEdit"), Qt::Key_Return);
         // Eight characters are typed and the 7-character limit drops the final "X", so zip()
         // returns "K1A 0B1".
         QTest::keyClicks(edit(d, "ZipEdit"), "K1A 0B1X");  // cut at 7
         QTest::keyClick(edit(d, "ZipEdit"), Qt::Key_Return);
       },
       QDialog::Accepted, "Smith", "Ann", "K1A 0B1"},
      {"Enter in the last name moves on", false, true,
       [](auto& d) {
         // Return on an empty last name only moves the focus, so the dialog stays open with
         // nothing entered.
         QTest::keyClick(edit(d, "LNameEdit"), Qt::Key_Return);
         EXPECT_TRUE(edit(d, "FNameEdit")->hasFocus());
       },
       -1, "", "", ""},
      {"Page Down in the ZIP alone", true, false,
       [](auto& d) {
         QTest::keyClicks(edit(d, "ZipEdit"), "90210");
         QTest::keyClick(edit(d, "ZipEdit"), Qt::Key_PageDown);
       },
       QDialog::Accepted, "", "", "90210"},
      {"Cancel clicked from the first name", false, true,
       [&](auto& d) {
         typeNames(d);
         // The template keyword is needed because d is a parameter of a generic lambda and
         // findChild takes an explicit template argument.
         auto* cancel = d.template findChild<QPushButton*>("CancelButton");
         cancel->setFocus(Qt::MouseFocusReason);  // what pressing the mouse on it does
         // Moving the focus from the first name by mouse must not accept the dialog the way Tab
         // does, or the click would land on a dialog that is already closed.
         EXPECT_TRUE(d.isVisible());
         QTest::mouseClick(cancel, Qt::LeftButton);
       },
       QDialog::Rejected, "Smith", "Ann", ""},
      {"Escape", true, true, [](auto& d) { QTest::keyClick(&d, Qt::Key_Escape); },
       QDialog::Rejected, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGetFirstLastZip d(ask(c.askZip, c.askNames), nullptr);
    showActive(d);
    c.act(d);
    if (c.result < 0) {
      EXPECT_TRUE(d.isVisible());
    } else {
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(d.result(), c.result);
    }
    // The values are read even after a rejection: Cancel keeps what was typed, and Escape gives
    // empty strings because nothing was typed.
    EXPECT_EQ(d.last(), c.last);
    EXPECT_EQ(d.first(), c.first);
    EXPECT_EQ(d.zip(), c.zip);
  }
}

// Help records context 1133 and leaves the dialog open.
TEST(NewRecordDialog, HelpOpensItsPage) {
  platform::RecordingHelp help;
  TGetFirstLastZip d(ask(true, false), &help);
  showActive(d);
  QTest::mouseClick(d.findChild<QPushButton*>("HelpButton"), Qt::LeftButton);
  EXPECT_EQ(help.calls, QStringList{"context 1133"});
  EXPECT_TRUE(d.isVisible());
}

}  // namespace
}  // namespace mainwindow
