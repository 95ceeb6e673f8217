// Quillpost: mailing lists kept in xBase address files.
#include <QApplication>
#include <QDir>

#include "app/single_instance.h"
#include "data/program_folder.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/wiring.h"
#include "platform/qt_help.h"
#include "platform/qt_printers.h"
#include "platform/qt_ui.h"
#include "data/settings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quillpost");
  QApplication::setWindowIcon(QIcon(":/quillpost.svg"));

  const QString home = data::programFolder();
  // The guard is keyed by the program folder: a second start on the same folder returns 0 at once,
  // and this one listens only after that check.
  app::SingleInstance guard(app::instanceKey(home));
  if (guard.otherRunning()) return 0;
  guard.listen();

  // The wait cursor covers building the window and is restored before the window is shown.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  platform::QtUi ui;
  data::Settings settings(data::settingsFilePath());
  // Reads PdfPrinter from section Misc, with true passed as the default.
  platform::QtPrinters printers(settings.readBool("Misc", "PdfPrinter", true));
  platform::QtHelp help(data::shareFolder() + "help");
  mainwindow::MainWindowServices services{&ui, &printers, &help, home, data::shareFolder()};
  mainwindow::TAddressMain window(services);
  mainwindow::wireDialogs(window);
  ui.setParentWindow(&window);
  QObject::connect(&guard, &app::SingleInstance::raiseRequested, &window, [&window] {
    // Clears only the minimised bit, so a maximised window comes back maximised, then shows,
    // raises and activates it.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
  });
  QApplication::restoreOverrideCursor();
  window.show();
  return app.exec();
}
