// LabelPrintJob: one label print or preview (DoPrint): the layout file into
// the design, the records chosen, the presort when asked, the sheet asked
// of the printer and checked, the run through its status window, and the
// preview "Preview Labels" afterwards. The address file's view, order and
// current record are put back however the run ends.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "labels/label_run.h"
#include "platform/recording_canvas.h"
#include "printing/print_canvas_factory.h"
#include "printing/print_status_window.h"
#include "printing/record_choice.h"

namespace data {
class Apollo;
}
namespace layout {
class Design;
}

namespace labels {

struct LabelPrintRequest {
  LabelDefinition definition;
  bool preview = false;
  printing::RecordScope scope = printing::RecordScope::MatchingFilter;
  bool fromCurrent = false;
  bool presort = false;
  CellSelection cells = allCells();
  int copies = 1;
  int firstCell = 0;   // cells before it stay empty on the first sheet
  QString layoutPath;  // the design to print; empty: the definition's layout file
  // The job's design is built already (a template's starting design, made
  // in memory): no layout file is read.
  bool designBuilt = false;
};

// What a run is lent besides the address file. Unset members take the
// program's own: the canvases of printing::PrintServices, TLabelPrinter
// shown modally, the preview window of the services.
struct LabelPrintHooks {
  // Runs the bulk-mail presort over the address file's view (it writes
  // the program folder's PRESORT.PSL); true when it completed.
  std::function<bool()> presort;
  std::function<std::unique_ptr<platform::PrintCanvas>()> printerCanvas;
  std::function<std::unique_ptr<platform::RecordingCanvas>(const platform::PrintCanvas& printer)>
      previewCanvas;
  // Runs the job on canvas with the walk, as the status window does.
  std::function<printing::PrintStatusOutcome(platform::PrintCanvas& canvas, LabelRun& run,
                                             bool preview)>
      runStatus;
  std::function<void(std::shared_ptr<const platform::Recording> recording)> showPreview;
};

enum class LabelJobEnd {
  Completed,       // printed, or previewed (and the preview shown)
  Stopped,         // a preview stopped by the user: the pages made are shown
  StockRefused,    // the stock could not print (the user was told why)
  MissingLayout,   // the layout file is gone (or unreadable)
  ViewRefused,     // the engine refused the view of the record choice
  NoRecords,       // the choice, or the presort, holds no record to print
  PresortMissing,  // presort chosen and none completed
  PaperDeclined,   // the sheet could not be confirmed and the user said No
  Aborted,
  Failed,  // the output failed, or an object could not print its piece (the
           // user was told why) and nothing went out
};

class LabelPrintJob {
 public:
  // design: the design to print into, connected to the address file;
  // engine: the address file's; programFolder ends in "/".
  LabelPrintJob(layout::Design& design, data::Apollo& engine, platform::Ui& ui,
                const printing::PrintServices& services, QString programFolder,
                LabelPrintHooks hooks = {});

  // presortValid: whether a completed presort of this visit may be used;
  // set when the presort is run here.
  LabelJobEnd DoPrint(const LabelPrintRequest& request, bool* presortValid);

  // The status line the last run ended with (empty when it never ran).
  const QString& endLine() const { return endLine_; }

  // The sheet a definition prints on, in portrait terms, each rounded to two
  // decimals; and whether the printer's sheet w x h (in the definition's
  // orientation) lies within 0.05 inch of the definition's.
  static QSizeF sheetInPortrait(const LabelDefinition& def);
  static bool sheetConfirmed(const LabelDefinition& def, double width, double height);
  // The question asked when the printer's sheet does not match.
  static QString paperQuestion(const QSizeF& portraitSheet);
  // Asks the canvas for the definition's paper and orientation.
  static void requestPaper(const LabelDefinition& def, platform::PrintCanvas& canvas);

 private:
  layout::Design& design_;
  data::Apollo& engine_;
  platform::Ui& ui_;
  printing::PrintServices services_;
  QString programFolder_;
  LabelPrintHooks hooks_;
  QString endLine_;
};

}  // namespace labels
