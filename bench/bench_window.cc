/*
 * Builds a benchmark main window on the test doubles, with its own program folder under the
 * temporary folder.
 */
#include "bench_window.h"

#include <QDir>

namespace benchsupport {

BenchWindow::BenchWindow(const QString& name)
    : home(QDir::tempPath() + "/quillpost-" + name + "-home/") {
  // Created before the window is built, which receives this folder twice.
  QDir().mkpath(home);
  window = std::make_unique<mainwindow::TAddressMain>(
      mainwindow::MainWindowServices{&ui, &printers, &help, home, home});
}

}  // namespace benchsupport
