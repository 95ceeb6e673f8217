// What the main window does around a dialog that uses the open address file:
// the checks and the remembering before the run, and the putting back after
// it. Each menu entry picks its steps; the dialogs added later use this.
#pragma once

#include <QString>
#include <functional>

namespace data {
class Apollo;
}

namespace mainwindow {

class TAddressMain;

struct HandOverSteps {
  bool printerReady = false;     // the printer check first; stop when none
  bool needRecords = false;      // stop unless a file is open with records in view
  bool rememberPrinter = false;  // printer choice put back afterwards
  bool rememberRecord = false;   // return to the current record afterwards
  bool rememberView = false;     // the view expression put back afterwards
  bool suspendUpdates = false;   // display updates off during the run
  bool trackingOff = false;      // TrackTableEvents off during the run
  bool extraFields = false;      // FullName, FullNameWithPrefix, CityStateZip visible
  bool setView = false;          // the view during the run is viewDuring
  QString viewDuring;
  bool applyFilterAfter = false;
  bool firstRecordAfter = false;
  bool currentOrderAfter = false;  // select CurrentOrderTag again
  bool setButtonsAfter = false;
};

class HandOver {
 public:
  HandOver(TAddressMain& window, const HandOverSteps& steps);
  // Runs the steps before the dialog; false when the dialog must not run.
  bool before();
  // Puts everything back; safe to call once after a successful before().
  void after();

 private:
  TAddressMain& window_;
  HandOverSteps steps_;
  QString printer_;
  QString view_;
  uint32_t recno_ = 0;
  bool started_ = false;
};

// The imports need the address file alone: the window lets go of it, a
// cursor of the import's own opens it exclusively with the labels and
// visibility the user sees, and run gets it. Afterwards the window opens it
// again and shows its order and filter from the first record; the working
// folder comes back as it was. Without an open file the user is told that
// one is needed and run is not called.
void lendAddressFileAlone(TAddressMain& window, const std::function<void(data::Apollo&)>& run);

}  // namespace mainwindow
