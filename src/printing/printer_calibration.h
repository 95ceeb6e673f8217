// PrinterCalibrationEntry: the four values of the printer calibration as a
// user enters them, read into the calibration the printer canvas applies
// and back.
//
// The offsets are what the user measures on a test page printed without
// correction: how far the 1-inch mark of the top ruler lies to the right
// of where it should, and the 2-inch mark of the left ruler below. The
// scales are the corrections the user enters (1 = as designed) about the
// sheet's top-left corner.
//
// The canvas puts a point p at offset + scale * p. A printer that prints
// q at a + b * q, corrected by scale = 1 / b, prints p at a + b * offset + p,
// so the offset that brings every point home is -a * scale. From the mark
// at m measured d off, a = m + d - m / scale, and the stored offset is
// m - scale * (m + d): with scale 1 that is the measured distance with its
// sign turned.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/printer_canvas.h"

namespace printing {

class PrinterCalibrationEntry {
 public:
  // The fields in the order the dialog shows them.
  enum Field { Right, Down, ScaleAcross, ScaleDown, FieldCount };

  // Offsets beyond this many inches are a mistake, not a printer's error.
  static constexpr double kMaxOffset = 1.0;
  static constexpr double kMinScale = 0.5;
  static constexpr double kMaxScale = 1.5;
  // Where the measured marks stand on the test page, inches from the
  // sheet's left and top edges.
  static constexpr double kAcrossMark = 1.0;
  static constexpr double kDownMark = 2.0;

  // The four texts for a stored calibration.
  static QStringList texts(const platform::Calibration& calibration);
  // Reads the four texts. Empty when they make a calibration (put in *out);
  // otherwise the message that tells the user what is wrong, and which
  // field (in *badField) so the dialog can put the cursor there.
  static QString read(const QStringList& texts, platform::Calibration* out,
                      int* badField = nullptr);
  // A calibration from what was measured on an uncorrected test page.
  static platform::Calibration fromMeasured(double right, double down, double scaleAcross,
                                            double scaleDown);
};

}  // namespace printing
