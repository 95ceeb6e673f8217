// What the fuzz targets over Qt share: the offscreen QGuiApplication they
// need for fonts and painting, made once, and keeping the input that broke
// one of a target's rules.
#pragma once

#include <QByteArrayView>
#include <QGuiApplication>
#include <cstdlib>
#include <fstream>
#include <string>

namespace fuzz {

// Makes the application on the first call and says so; later calls do nothing.
inline bool startGuiOnce(const char* name) {
  static bool done = false;
  if (done) return false;
  done = true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static std::string program = name;
  static char* argv[] = {program.data(), nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
  return true;
}

// Keeps the input beside the run as `file`, then stops.
[[noreturn]] inline void brokenRule(const char* file, QByteArrayView input) {
  std::ofstream(file, std::ios::binary)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
  std::abort();
}

}  // namespace fuzz
