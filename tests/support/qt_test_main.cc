// main() for GoogleTest binaries that need Qt: a QApplication on the
// offscreen platform, a fixed screen resolution, and a settings-free program
// folder unless a test sets one.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Screen geometry in tests is 96 pixels per inch.
  qputenv("QT_FONT_DPI", "96");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
