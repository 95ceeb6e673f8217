// The fixture of the main window's tests: a program folder of its own, the
// platform's test doubles, and a window started in it as the program would.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTest>
#include <functional>
#include <memory>

#include "mainwindow/taddress_main.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"
#include "support/test_dir.h"

namespace mainwindow {

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    home = QString::fromStdString(dir.path()) + "/";
    services = {&ui, &printers, &help, home, QP_SHARE_DIR "/"};
  }

  // Writes the settings file anew.
  void writeSettings(const QByteArray& text) {
    QFile ini(home + "QUILLP.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(text);
  }
  // A window on the program folder, its entries wired, shown and through its
  // first activation.
  void makeWindow(const std::function<void(TAddressMain&)>& wire) {
    window = std::make_unique<TAddressMain>(services);
    if (wire) wire(*window);
    window->show();
    QTest::qWait(20);
  }
  // The same on a settings file that switches the Getting Started screen
  // off, followed by more settings.
  void startWindow(const std::function<void(TAddressMain&)>& wire,
                   const QByteArray& moreSettings = QByteArray()) {
    writeSettings("[Misc]\r\nGettingStarted=1\r\n" + moreSettings);
    makeWindow(wire);
  }

  // Records with these last names (ISDEL false), added while the window
  // does not follow the cursor; then the window shows the first record.
  void addRecords(std::initializer_list<const char*> lastNames) {
    data::RecordCursor& c = window->tableQPW();
    window->setTrackTableEvents(false);
    for (const char* last : lastNames) {
      ASSERT_TRUE(c.insert());
      ASSERT_TRUE(c.setText("LNAME", last));
      ASSERT_TRUE(c.setLogical("ISDEL", false));
      ASSERT_TRUE(c.post());
    }
    window->setTrackTableEvents(true);
    window->recordFirstClick();
  }

  xbase::testing::TestDir dir;
  QString home;
  platform::ScriptedUi ui;
  platform::FakePrinters printers;
  platform::RecordingHelp help;
  MainWindowServices services;
  std::unique_ptr<TAddressMain> window;
};

}  // namespace mainwindow
