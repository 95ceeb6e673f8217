// Window placement: resizable windows remember their normal-state bounds and
// whether they were maximized, per window class, in the settings file; every
// dialog is centred before it is shown. The arithmetic is in pure functions;
// the three window functions at the end only read and apply them.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace data {

class Settings;

// A window's saved placement: Left, Top, Right, Bottom (right and bottom
// exclusive, so width = right - left) and Maximized.
struct SavedPlacement {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool maximized = false;
};

// The settings section of a window class: class name + "_Placement", plus the
// screen's pixels per inch when that is above 96 ("TAddressMain_Placement120").
QString placementSection(const QString& className, int pixelsPerInch);

SavedPlacement readPlacement(const Settings& settings, const QString& section,
                             bool maximizedDefault);
bool writePlacement(Settings& settings, const QString& section, const SavedPlacement& p);

struct RestoredPlacement {
  bool center = false;  // Bottom was 0: centre the window instead
  QRect bounds;         // the bounds to set when not centring
  bool maximized = false;
};

// Where a window goes on a screen: a saved rectangle that reaches past the
// screen's right or bottom edge moves left or up by the difference, keeping
// its size; Bottom 0 means nothing was saved and the window is centred.
RestoredPlacement restoredPlacement(const SavedPlacement& saved, const QRect& screen);

// size centred over the rectangle over: left = over.left + (over.width -
// width) / 2, top likewise, the division truncating toward zero.
QRect centeredRect(const QSize& size, const QRect& over);

// The class name a window's placement is saved under: its Qt class name
// without namespace (so a window class needs Q_OBJECT).
QString placementClassName(const QWidget* w);

// Reads the window's placement, applies it (or centres the window), maximizes
// it when it was maximized, and saves the placement again at once. Run when a
// resizable window is first shown. mainWindow is whom a centred window is
// centred over (null for the main window itself). className overrides
// placementClassName.
void restoreFormPlacement(QWidget* w, Settings& settings, QWidget* mainWindow = nullptr,
                          const QString& className = QString());
// Saves the window's normal-state bounds and whether it is maximized.
void saveFormPlacement(QWidget* w, Settings& settings, const QString& className = QString());

// Centres a window before it is shown: the main window (w == mainWindow, or
// no main window) on the screen; another window on the screen when the main
// window is maximized, else over the main window. A window with a maximize
// button also gets a system menu.
void centerForm(QWidget* w, QWidget* mainWindow);

}  // namespace data
