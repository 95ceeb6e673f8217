// Utilities, Convert Case from the main window: the entry is on once a file
// with records is open, and after the dialog the window shows the record it
// showed before, converted, and follows the cursor's events again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "mainwindow/record_view.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

class ConvertCaseMenuTest : public WindowTest {};

TEST_F(ConvertCaseMenuTest, ConvertsAndComesBackToTheRecordShown) {
  startWindow(wireDialogs);
  data::RecordCursor& c = window->tableQPW();
  ASSERT_TRUE(c.isOpen());
  window->setTrackTableEvents(false);
  for (const char* last : {"adams", "baker", "clark"}) {
    ASSERT_TRUE(c.insert());
    ASSERT_TRUE(c.setText("LNAME", last));
    ASSERT_TRUE(c.setText("CITY", "NEW  YORK"));
    ASSERT_TRUE(c.setLogical("ISDEL", false));
    ASSERT_TRUE(c.post());
  }
  window->setTrackTableEvents(true);
  window->recordFirstClick();
  window->recordNextClick();
  const uint32_t shown = c.recNo();
  EXPECT_TRUE(window->action("mnuConvertCase")->isEnabled());

  ui.answers = {true};  // Convert now?
  bool tracking = true;
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->objectName(), "TConvertToUpper");
    tracking = window->trackTableEvents();
    for (const char* name : {"rAllRecords", "ToProperCase"}) {
      auto* b = d->findChild<QRadioButton*>(name);
      QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    ran = true;
    QTest::mouseClick(d->findChild<QPushButton*>("ConvertButton"), Qt::LeftButton);
  });
  window->trigger("mnuConvertCase");
  ASSERT_TRUE(ran);
  EXPECT_FALSE(tracking);  // off while the dialog ran
  EXPECT_TRUE(window->trackTableEvents());
  EXPECT_EQ(c.recNo(), shown);
  EXPECT_EQ(window->recordView()->editor("LNAME")->text(), "Baker");
  EXPECT_EQ(window->recordView()->editor("CITY")->text(), "New  York");
  QStringList names;
  for (uint32_t r = 1; r <= 3; ++r) {
    c.goTo(r);
    names << c.text("LNAME");
  }
  EXPECT_EQ(names, (QStringList{"Adams", "Baker", "Clark"}));
}

}  // namespace
}  // namespace mainwindow
