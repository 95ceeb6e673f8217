// Print Envelopes from the main window (the Envelopes button and the menu):
// the Print Envelope screen opens on ENVELOPE.DBF with the name and address
// fields visible, its record buttons walk the main window's file, and the
// record and printer come back afterwards.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"

namespace mainwindow {
namespace {

class PrintEnvelopesMenuTest : public WindowTest {
 protected:
  struct Seen {
    QString caption;
    bool fullName = false;
    bool filterChoice = false;
    bool currentChosen = false;
    QString lastShown;
    QString lastAfterNext;
  };
  // Opens the screen by name, looks, walks one record on and closes it.
  Seen openScreen(const char* name) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      QWidget* d = QApplication::activeModalWidget();
      ASSERT_NE(d, nullptr);
      seen.caption = d->windowTitle();
      seen.fullName = window->tableQPW().isVisible("FullName");
      seen.filterChoice = d->findChild<QRadioButton*>("rbQFilter")->isEnabled();
      seen.currentChosen = d->findChild<QRadioButton*>("rbQCurrent")->isChecked();
      seen.lastShown = d->findChild<QLabel*>("LastText")->text();
      QTest::mouseClick(d->findChild<QToolButton*>("RecordNext"), Qt::LeftButton);
      seen.lastAfterNext = window->tableQPW().text("LNAME");
      printers.selectPrinter("Other");
      QTest::mouseClick(d->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
    });
    if (QString(name) == "Envelopesbutton") {
      QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
    } else {
      window->trigger(name);
    }
    return seen;
  }
};

TEST_F(PrintEnvelopesMenuTest, TheEnvelopeScreenOpensAndEverythingComesBack) {
  printers = platform::FakePrinters({"Main", "Other"}, "Main");
  startWindow(wireDialogs);
  addRecords({"adams", "baker", "clark"});
  window->tableQPW().next();
  const uint32_t recno = window->tableQPW().recNo();
  const QString last = window->tableQPW().text("LNAME");
  auto* button = window->findChild<QPushButton*>("Envelopesbutton");
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->toolTip(), "Click here or press CTRL+E to print/design envelopes");

  Seen seen = openScreen("Envelopesbutton");
  EXPECT_EQ(seen.caption, "Print Envelope");
  EXPECT_TRUE(seen.fullName);
  EXPECT_FALSE(seen.filterChoice);  // no filter set
  EXPECT_TRUE(seen.currentChosen);
  EXPECT_EQ(seen.lastShown, last);
  EXPECT_NE(seen.lastAfterNext, last);  // the screen walked the main window's file
  EXPECT_FALSE(window->tableQPW().isVisible("FullName"));
  EXPECT_EQ(window->tableQPW().recNo(), recno);
  EXPECT_EQ(printers.currentPrinter(), "Main");
  EXPECT_TRUE(QFile::exists(home + "sysdata/ENVELOPE.DBF"));

  window->filter().values.texts[data::kFilterLast] = "b";
  window->filter().expression = "LNAME = \"b\"";
  ASSERT_TRUE(window->apollo1().query(window->filter().expression));
  window->recordFirstClick();
  QAction* menu = nullptr;
  for (QAction* a : window->findChildren<QAction*>())
    if (a->objectName() == "mnuPrintEnvelopes") menu = a;
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isEnabled());
  EXPECT_EQ(menu->shortcut(), QKeySequence("Ctrl+E"));
  seen = openScreen("mnuPrintEnvelopes");
  EXPECT_TRUE(seen.filterChoice);
  EXPECT_EQ(window->apollo1().dbFilter(), "LNAME = \"b\"");
}

}  // namespace
}  // namespace mainwindow
