// PrinterCalibrationEntry: the four values of the printer calibration as a
// user enters them, read into the calibration the printer canvas applies
// and back.
//
// The offsets are what the user measures on a test page printed without
// correction: how far a ruler mark lies to the right of (below) where it
// should. The canvas moves everything by its offset, so the stored offset
// is the measured distance with its sign turned: entering what was
// measured moves the mark back. The scales are factors (1 = as designed)
// about the sheet's top-left corner.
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
