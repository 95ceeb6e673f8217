// "Dial Phone &1" and "Dial Phone &2" of the record view: each opens "Dial
// Phone Number" on its own number of the current record, and Dial reaches
// the modem (a pseudo-terminal on COM 1).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "dialer/dialer_dialog.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "support/pty_modem.h"

namespace mainwindow {
namespace {

class DialButtonsTest : public WindowTest {
 protected:
  QPushButton* button(const char* name) { return window->findChild<QPushButton*>(name); }
  QLineEdit* edit(const char* name) { return window->findChild<QLineEdit*>(name); }

  // Clicks a dial button; act works the dialer and may close it. The number
  // it opened with, or a null string when it did not open.
  QString dial(const char* name, const std::function<void(dialer::TQPDialer&)>& act) {
    QString number;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<dialer::TQPDialer*>(QApplication::activeModalWidget());
      if (!d) return;
      number = d->number();
      act(*d);
      if (d->isVisible()) d->reject();
    });
    QTest::mouseClick(button(name), Qt::LeftButton);
    QTest::qWait(10);
    return number;
  }

  xbase::testing::PtyModem modem;
};

TEST_F(DialButtonsTest, EachButtonDialsItsOwnNumber) {
  ASSERT_TRUE(modem.ok());
  startWindow(wireDialogs,
              "[Dialing]\r\nPrefix=9\r\nDevice1=" + QByteArray(modem.device().c_str()) + "\r\n");
  // No record yet: nothing to dial.
  EXPECT_FALSE(button("DialButton")->isVisible());
  QTest::mouseClick(button("AddButton"), Qt::LeftButton);
  edit("LNameEdit")->setText("Jones");
  edit("PhoneEdit")->setText("555-1234");
  edit("Phone2Edit")->setText("(555) 987-6543");
  EXPECT_FALSE(button("DialButton")->isVisible());  // not while editing
  ASSERT_TRUE(window->saveButtonClick());

  for (const char* name : {"DialButton", "DialButton2"}) {
    EXPECT_TRUE(button(name)->isVisible()) << name;
    EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_NE(button(name)->statusTip(), "Not available yet") << name;
  }
  EXPECT_EQ(button("DialButton")->text(), "Dial Phone &1");
  EXPECT_EQ(button("DialButton2")->text(), "Dial Phone &2");

  EXPECT_EQ(dial("DialButton2",
                 [](dialer::TQPDialer& d) {
                   QTest::mouseClick(d.findChild<QPushButton*>("Dialbutton"), Qt::LeftButton);
                 }),
            "(555) 987-6543");
  EXPECT_EQ(ui.infoTexts(), QStringList{"Pick up phone"});
  EXPECT_EQ(modem.received(), "ATDT9(555) 987-6543\r\nATH\r\n");

  // Cancel dials nothing.
  EXPECT_EQ(dial("DialButton",
                 [](dialer::TQPDialer& d) {
                   QTest::mouseClick(d.findChild<QPushButton*>("Cancelbutton"), Qt::LeftButton);
                 }),
            "555-1234");
  EXPECT_EQ(modem.received(100), "");
}

}  // namespace
}  // namespace mainwindow
