/*
 * Converts a window's saved placement to geometry and back. Sections are named per class and per
 * screen density. The pure functions work out where a saved rectangle lands on the screen's
 * available area and where a centred window goes. The widget functions read, apply and write
 * through Settings. restoreFormPlacement saves straight after applying, so the stored values match
 * the geometry actually set, including any shift or centring.
 */
#include "data/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "data/settings.h"

namespace data {

QString placementSection(const QString& className, int pixelsPerInch) {
  QString section = className + QStringLiteral("_Placement");
  // For example, ("TAbout", 120) gives "TAbout_Placement120", while 96 or below gives plain
  // "TAbout_Placement".
  if (pixelsPerInch > 96) section += QString::number(pixelsPerInch);
  return section;
}

SavedPlacement readPlacement(const Settings& settings, const QString& section,
                             bool maximizedDefault) {
  SavedPlacement p;
  // Missing keys read as 0, so a window never saved has Bottom 0 and is centred.
  p.left = settings.readInt(section, QStringLiteral("Left"), 0);
  p.top = settings.readInt(section, QStringLiteral("Top"), 0);
  p.right = settings.readInt(section, QStringLiteral("Right"), 0);
  p.bottom = settings.readInt(section, QStringLiteral("Bottom"), 0);
  // When the key is absent, the window keeps the maximized state it already has.
  p.maximized = settings.readBool(section, QStringLiteral("Maximized"), maximizedDefault);
  return p;
}

bool writePlacement(Settings& settings, const QString& section, const SavedPlacement& p) {
  return settings.writeValues(section, {{QStringLiteral("Left"), QString::number(p.left)},
                                        {QStringLiteral("Top"), QString::number(p.top)},
                                        {QStringLiteral("Right"), QString::number(p.right)},
                                        {QStringLiteral("Bottom"), QString::number(p.bottom)},
                                        {QStringLiteral("Maximized"),
                                         p.maximized ? QStringLiteral("1") : QStringLiteral("0")}});
}

RestoredPlacement restoredPlacement(const SavedPlacement& saved, const QRect& screen) {
  RestoredPlacement r;
  r.maximized = saved.maximized;
  // Bottom 0 is the "nothing saved" marker, and it is checked before any shifting.
  if (saved.bottom == 0) {
    r.center = true;
    return r;
  }
  int left = saved.left, top = saved.top, right = saved.right, bottom = saved.bottom;
  // Edges as the screen's right and bottom coordinates, exclusive like ours.
  const int screenRight = screen.x() + screen.width();
  const int screenBottom = screen.y() + screen.height();
  // Only the right and bottom edges are pulled in. For example, Left 900 and Right 1300 on a
  // screen ending at 1280 become 880 and 1280, keeping the width of 400.
  if (screenRight < right) {
    left += screenRight - right;
    right = screenRight;
  }
  if (screenBottom < bottom) {
    top += screenBottom - bottom;
    bottom = screenBottom;
  }
  r.bounds = QRect(QPoint(left, top), QSize(right - left, bottom - top));
  return r;
}

QRect centeredRect(const QSize& size, const QRect& over) {
  // C++ integer division truncates toward zero, as the placement always has.
  const int left = over.x() + (over.width() - size.width()) / 2;
  const int top = over.y() + (over.height() - size.height()) / 2;
  return QRect(QPoint(left, top), size);
}

namespace {

QScreen* screenOf(const QWidget* w) {
  QScreen* s = w ? w->screen() : nullptr;
  // Falls back to the primary screen. The helpers below fall back further, to 96 and 1024x768,
  // when there is no screen at all.
  return s ? s : QGuiApplication::primaryScreen();
}

int pixelsPerInch(const QScreen* s) {
  // The rounded logical DPI, for example 119.8 becomes 120, which selects the section.
  return s ? qRound(s->logicalDotsPerInch()) : 96;
}

QRect screenRect(const QScreen* s) {
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QString placementClassName(const QWidget* w) {
  QString name = QString::fromLatin1(w->metaObject()->className());
  // Drops any namespace prefix: "ui::TAddressMain" gives "TAddressMain".
  const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
  if (colons >= 0) name = name.mid(colons + 2);
  return name;
}

void restoreFormPlacement(QWidget* w, Settings& settings, QWidget* mainWindow,
                          const QString& className) {
  const QString cls = className.isEmpty() ? placementClassName(w) : className;
  QScreen* screen = screenOf(w);
  const QString section = placementSection(cls, pixelsPerInch(screen));
  const RestoredPlacement r =
      restoredPlacement(readPlacement(settings, section, w->isMaximized()), screenRect(screen));
  if (r.center)
    centerForm(w, mainWindow);
  else
    w->setGeometry(r.bounds);
  // Maximizing after setGeometry makes the bounds set above the ones the window returns to.
  if (r.maximized) w->setWindowState(w->windowState() | Qt::WindowMaximized);
  // Writes back the shifted or centred bounds, and creates the section when none existed.
  saveFormPlacement(w, settings, cls);
}

void saveFormPlacement(QWidget* w, Settings& settings, const QString& className) {
  const QString cls = className.isEmpty() ? placementClassName(w) : className;
  const bool maximized = w->isMaximized();
  // A maximized window's normal bounds are those it returns to.
  QRect r = (maximized || w->isFullScreen()) ? w->normalGeometry() : w->geometry();
  // When normalGeometry is not a valid rectangle, the current geometry is stored instead.
  if (!r.isValid()) r = w->geometry();
  SavedPlacement p;
  p.left = r.x();
  p.top = r.y();
  // Right and bottom are exclusive: x 100 with width 400 stores Right 500.
  p.right = r.x() + r.width();
  p.bottom = r.y() + r.height();
  p.maximized = maximized;
  writePlacement(settings, placementSection(cls, pixelsPerInch(screenOf(w))), p);
}

void centerForm(QWidget* w, QWidget* mainWindow) {
  if (w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint) &&
      !w->windowFlags().testFlag(Qt::WindowSystemMenuHint)) {
    const bool visible = w->isVisible();
    // Changing window flags hides a widget in Qt, so a visible one is shown again.
    w->setWindowFlag(Qt::WindowSystemMenuHint, true);
    if (visible) w->show();
  }
  // The size the window will show at, as show() would settle it.
  if (!w->testAttribute(Qt::WA_Resized)) w->adjustSize();
  // Centres on the screen for the main window itself, or when there is no main window, or when the
  // main window is maximized.
  const bool onScreen = !mainWindow || mainWindow == w || mainWindow->isMaximized();
  const QRect over =
      onScreen ? screenRect(screenOf(mainWindow ? mainWindow : w)) : mainWindow->frameGeometry();
  // The frame size includes the title bar and borders, so the whole frame is what gets centred.
  w->move(centeredRect(w->frameGeometry().size(), over).topLeft());
}

}  // namespace data
