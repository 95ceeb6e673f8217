// What the fuzz targets over Qt widgets share: the offscreen QApplication
// that design surfaces need, made once, at 96 pixels per inch as the tests
// have it.
#pragma once

#include <QApplication>
#include <string>

namespace fuzz {

// Makes the application on the first call and says so; later calls do nothing.
inline bool startWidgetsOnce(const char* name) {
  static bool done = false;
  if (done) return false;
  done = true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_FONT_DPI", "96");
  static int argc = 1;
  static std::string program = name;
  static char* argv[] = {program.data(), nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  return true;
}

}  // namespace fuzz
