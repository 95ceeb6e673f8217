#include "platform/canvas_test_page.h"

#include <cmath>

#include "platform/print_canvas.h"

namespace platform {

void drawTestPage(PrintCanvas& c) {
  const double width = c.pageWidthInches();
  const double height = c.pageHeightInches();

  c.setFillBrush(Qt::white, BrushStyle::Clear);
  c.setTextFont("Arial", 14);
  c.setTextBold(true);
  c.setTextPosition(0, 0.75);
  c.printLeftAt("Quillpost test page", 1.0);
  c.setTextFont("Arial", 9);
  c.setTextPosition(0, 1.0);
  c.printLeftAt(QStringLiteral("Printer: %1   Sheet: %2 x %3 inches   %4 x %5 dpi")
                    .arg(c.printerName().isEmpty() ? QStringLiteral("(none)") : c.printerName())
                    .arg(width, 0, 'f', 2)
                    .arg(height, 0, 'f', 2)
                    .arg(c.deviceDpiX())
                    .arg(c.deviceDpiY()),
                1.0);

  // Rulers along the top and the left, from the sheet's edges: ticks every
  // tenth of an inch, longer at halves and whole inches, numbered inches.
  c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -1);
  c.setTextFont("Arial", 8);
  for (int tenth = 1; tenth < std::floor(width * 10); ++tenth) {
    const double x = tenth / 10.0;
    const double len = tenth % 10 == 0 ? 0.25 : tenth % 5 == 0 ? 0.15 : 0.08;
    c.moveToPoint(x, 1.25);
    c.lineToPoint(x, 1.25 + len);
    if (tenth % 10 == 0) {
      c.setTextPosition(0, 1.2);
      c.printCenteredAt(QString::number(tenth / 10), x);
    }
  }
  for (int tenth = 20; tenth < std::floor(height * 10); ++tenth) {
    const double y = tenth / 10.0;
    const double len = tenth % 10 == 0 ? 0.25 : tenth % 5 == 0 ? 0.15 : 0.08;
    c.moveToPoint(0.25, y);
    c.lineToPoint(0.25 + len, y);
    if (tenth % 10 == 0) {
      c.setTextPosition(0, y + 0.05);
      c.printLeftAt(QString::number(tenth / 10), 0.55);
    }
  }

  // A one-inch square with its corner at (2, 2).
  c.setLinePen(Qt::black, PenStyle::Solid, PenMode::Copy, -1);
  c.drawRectangle(2, 2, 3, 3);
  c.setTextPosition(0, 3.2);
  c.printLeftAt("1 inch square at 2, 2", 2);

  // Text turned four ways about (5, 4).
  c.setTextFont("Arial", 10);
  for (int angle : {0, 90, 180, 270}) {
    c.setTextAngle(angle);
    c.setTextPosition(0, 4);
    c.printLeftAt(QStringLiteral("  %1 degrees").arg(angle), 5);
  }

  // Where the printer says it cannot print.
  c.setLinePen(Qt::gray, PenStyle::Dash, PenMode::Copy, -1);
  c.drawRectangle(c.unprintableLeft(), c.unprintableTop(), width - c.unprintableRight(),
                  height - c.unprintableBottom());
}

}  // namespace platform
