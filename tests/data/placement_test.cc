// Window placement: the arithmetic, and the wiring on a real (offscreen)
// window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "data/placement.h"
#include "data/settings.h"

namespace data {
namespace {

// A pixels-per-inch value is appended only above 96. Both 72 and 96 give the plain section name.
TEST(PlacementTest, SectionNameCarriesPixelsPerInchAbove96) {
  EXPECT_EQ(placementSection("TAddressMain", 96), "TAddressMain_Placement");
  EXPECT_EQ(placementSection("TAddressMain", 72), "TAddressMain_Placement");
  EXPECT_EQ(placementSection("TAddressMain", 120), "TAddressMain_Placement120");
}

// Left 100, Top 50, Right 1000, Bottom 700 give a 900x650 normal rect. On an 800x600 screen the
// right edge 1000 is pulled back to 800, shifting left by 200 to x -100. The bottom edge 700 is
// pulled back to 600, shifting up by 100 to y -50. The size is kept either way.
TEST(PlacementTest, SavedOnAWideScreenRestoredOnANarrowOneMovesLeft) {
  // Saved maximized on a 1024x768 screen with normal bounds 900x650.
  const SavedPlacement saved{100, 50, 1000, 700, true};
  const RestoredPlacement r = restoredPlacement(saved, QRect(0, 0, 800, 600));
  EXPECT_FALSE(r.center);
  EXPECT_TRUE(r.maximized);
  EXPECT_EQ(r.bounds.width(), 900);
  EXPECT_EQ(r.bounds.height(), 650);
  EXPECT_EQ(r.bounds.left(), -100);
  EXPECT_EQ(r.bounds.top(), -50);
  EXPECT_EQ(r.bounds.x() + r.bounds.width(), 800);

  // On a screen as large as the one saved on, nothing is moved.
  const RestoredPlacement same = restoredPlacement(saved, QRect(0, 0, 1024, 768));
  EXPECT_EQ(same.bounds, QRect(100, 50, 900, 650));
}

// A Bottom of 0 makes the restored placement ask for centring instead of using the saved bounds.
TEST(PlacementTest, BottomZeroCentres) {
  const RestoredPlacement r =
      restoredPlacement(SavedPlacement{10, 10, 500, 0, false}, QRect(0, 0, 800, 600));
  EXPECT_TRUE(r.center);
  EXPECT_FALSE(r.maximized);
}

// (801 - 300) / 2 is 250 and (601 - 200) / 2 is 200. In the second case, left is 10 + (-199 / 2) =
// 10 - 99 = -89, and top is 10 + (-49 / 2) = 10 - 24 = -14.
TEST(PlacementTest, CentringTruncatesTowardZero) {
  EXPECT_EQ(centeredRect(QSize(300, 200), QRect(0, 0, 801, 601)), QRect(250, 200, 300, 200));
  // (301 - 500) / 2 is -99, not -100.
  EXPECT_EQ(centeredRect(QSize(500, 100), QRect(10, 10, 301, 51)).topLeft(), QPoint(-89, -14));
}

// Each test gets a fresh temporary folder with a Settings over QUILLP.ini inside it. dir_ is
// declared first so its path exists when settings_ is built.
class PlacementWindowTest : public ::testing::Test {
 protected:
  QTemporaryDir dir_;
  Settings settings_{dir_.filePath("QUILLP.ini")};
};

// Restoring also writes the placement back at once. That is why Right (30 + 400 = 430) and
// Maximized "0" are found in the section afterwards.
TEST_F(PlacementWindowTest, RestoresSavedBoundsAndSavesAtOnce) {
  ASSERT_TRUE(
      settings_.writeValues("TTestWindow_Placement",
                            {{"Left", "30"}, {"Top", "40"}, {"Right", "430"}, {"Bottom", "340"}}));
  QWidget w;
  restoreFormPlacement(&w, settings_, nullptr, "TTestWindow");
  EXPECT_EQ(w.geometry(), QRect(30, 40, 400, 300));
  EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(settings_.readInt("TTestWindow_Placement", "Right", 0), 430);
  EXPECT_EQ(settings_.readString("TTestWindow_Placement", "Maximized"), "0");
}

// With nothing saved, the frame is centred on the primary screen's available area, and a nonzero
// Bottom is then stored.
TEST_F(PlacementWindowTest, NothingSavedCentresOnTheScreen) {
  QWidget w;
  w.resize(200, 100);
  restoreFormPlacement(&w, settings_, nullptr, "TTestWindow");
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(w.frameGeometry().topLeft(), centeredRect(QSize(200, 100), screen).topLeft());
  EXPECT_NE(settings_.readInt("TTestWindow_Placement", "Bottom", 0), 0);
}

// Saving a maximized window writes its normal bounds, not the maximized size, so Left and Right
// come back as 20 and 320.
TEST_F(PlacementWindowTest, MaximizedKeepsItsNormalBounds) {
  ASSERT_TRUE(settings_.writeValues(
      "TTestWindow_Placement",
      {{"Left", "20"}, {"Top", "20"}, {"Right", "320"}, {"Bottom", "220"}, {"Maximized", "1"}}));
  QWidget w;
  restoreFormPlacement(&w, settings_, nullptr, "TTestWindow");
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  saveFormPlacement(&w, settings_, "TTestWindow");
  EXPECT_EQ(settings_.readInt("TTestWindow_Placement", "Left", 0), 20);
  EXPECT_EQ(settings_.readInt("TTestWindow_Placement", "Right", 0), 320);
  EXPECT_TRUE(settings_.readBool("TTestWindow_Placement", "Maximized", false));
}

// A dialog is centred over the main window's frame geometry. placementClassName of a plain QWidget
// is its class name.
TEST_F(PlacementWindowTest, DialogsCentreOverTheMainWindow) {
  QWidget main;
  main.setGeometry(100, 100, 600, 400);
  QWidget dialog;
  dialog.resize(201, 101);
  centerForm(&dialog, &main);
  EXPECT_EQ(dialog.frameGeometry().topLeft(),
            centeredRect(QSize(201, 101), main.frameGeometry()).topLeft());
  EXPECT_EQ(placementClassName(&dialog), "QWidget");
}

}  // namespace
}  // namespace data
