// A main window for benchmarks: offscreen, with the platform's test doubles
// and a program folder of its own under the temporary folder.
#pragma once

#include <QString>
#include <memory>

#include "mainwindow/taddress_main.h"
#include "platform/fake_printers.h"
#include "platform/recording_help.h"
#include "platform/scripted_ui.h"

namespace benchsupport {

struct BenchWindow {
  // name: the program folder is <temp>/quillpost-<name>-home/.
  explicit BenchWindow(const QString& name);

  platform::ScriptedUi ui;
  platform::FakePrinters printers;
  platform::RecordingHelp help;
  QString home;
  std::unique_ptr<mainwindow::TAddressMain> window;
};

}  // namespace benchsupport
