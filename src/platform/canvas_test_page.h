// The printer test page: rulers in inches from the sheet's corner, a
// one-inch square, text turned four ways, and a dashed line where the
// printer says it cannot reach. Measured with a ruler, it tells whether a
// printer places things where they are asked (and what calibration it needs).
#pragma once

namespace platform {

class PrintCanvas;

// Draws the page on a canvas whose job is running.
void drawTestPage(PrintCanvas& canvas);

}  // namespace platform
