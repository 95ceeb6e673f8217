// The steps around a dialog: what is remembered comes back, what was
// switched off comes on again, and a dialog that may not run does not.
#include "mainwindow/hand_over.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "mainwindow/taddress_main.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {
namespace {

TEST(HandOver, PrintRunStepsPutEverythingBack) {
  xbase::testing::TestDir dir;
  const QString home = QString::fromStdString(dir.path()) + "/";
  QFile ini(home + "QUILLP.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Misc]\r\nGettingStarted=1\r\n");
  ini.close();
  platform::ScriptedUi ui;
  platform::FakePrinters printers({"Laser", "Inkjet"}, "Laser");
  platform::RecordingHelp help;
  TAddressMain window({&ui, &printers, &help, home, QP_SHARE_DIR "/"});
  window.show();
  QTest::qWait(20);
  data::RecordCursor& c = window.tableQPW();
  ASSERT_TRUE(c.isOpen());

  HandOverSteps labels;
  labels.printerReady = labels.needRecords = labels.rememberPrinter = true;
  labels.rememberRecord = labels.rememberView = labels.suspendUpdates = true;
  labels.trackingOff = labels.extraFields = true;
  HandOver empty(window, labels);
  EXPECT_FALSE(empty.before());  // no records in view

  for (const char* name : {"Adams", "Baker", "Clark"}) {
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setText("LNAME", name));
    ASSERT_TRUE(c.setLogical("ISDEL", false));
    ASSERT_TRUE(c.post());
  }
  window.apollo1().query("!ISDEL");
  c.goTo(2);
  printers.selectPrinter("Inkjet");

  HandOver run(window, labels);
  ASSERT_TRUE(run.before());
  EXPECT_FALSE(window.trackTableEvents());
  EXPECT_TRUE(c.isVisible("FullName"));
  EXPECT_TRUE(c.controlsDisabled());
  // What a print run does meanwhile.
  window.apollo1().query("UPPER(LNAME)=\"C\"");
  c.first();
  printers.selectPrinter("Laser");
  run.after();
  EXPECT_TRUE(window.trackTableEvents());
  EXPECT_FALSE(c.isVisible("FullName"));
  EXPECT_FALSE(c.controlsDisabled());
  EXPECT_EQ(window.apollo1().dbFilter(), "!ISDEL");
  EXPECT_EQ(c.recNo(), 2u);
  EXPECT_EQ(printers.currentPrinter(), "Inkjet");

  // No printer at all: the run stops at the check with its message.
  platform::FakePrinters none = platform::FakePrinters::none();
  TAddressMain other({&ui, &none, &help, home, QP_SHARE_DIR "/"});
  HandOverSteps print;
  print.printerReady = true;
  HandOver stopped(other, print);
  ui.clear();
  EXPECT_FALSE(stopped.before());
  EXPECT_EQ(ui.infoTexts(), QStringList{"There are no installed printers.\r\nUnable to perform "
                                        "printer related operations"});
}

}  // namespace
}  // namespace mainwindow
