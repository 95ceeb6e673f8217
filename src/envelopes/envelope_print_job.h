// EnvelopePrintJob: one envelope print or preview (DoPrint): the feed and
// printer preferences, the layout file into the design, the envelope's
// paper asked of the printer, the pre-print dialog, the records chosen, the
// walk through its status window, and the preview "Preview Envelope"
// afterwards. The address file's view, order and current record are put
// back however the run ends.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "envelopes/envelope_designs.h"
#include "envelopes/envelope_run.h"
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

namespace envelopes {

struct EnvelopePrintRequest {
  EnvelopeDefinition definition;
  bool preview = false;
  printing::RecordScope scope = printing::RecordScope::CurrentRecord;
  bool fromCurrent = false;
  // The design is built already (made in memory): no layout file is read.
  bool designBuilt = false;
  // The printer, paper source, paper and orientation of the settings file
  // are made the printer's, and kept again after the pre-print dialog.
  // Without, only the feed is read (the printer was chosen elsewhere).
  bool printerPreferences = true;
};

// What a run is lent besides the address file. Unset members take the
// program's own: the preview canvas of printing::PrintServices, no pre-print
// dialog, TEnvelopeForm shown modally, the preview window of the services.
struct EnvelopePrintHooks {
  std::function<std::unique_ptr<platform::RecordingCanvas>(const platform::PrintCanvas& printer)>
      previewCanvas;
  // The pre-print dialog on the printer with the feed; false when the user
  // cancels, else the feed as the user left it.
  std::function<bool(platform::PrintCanvas& printer, EnvelopeFeed* feed, int sizeCode)> prePrint;
  std::function<printing::PrintStatusOutcome(platform::PrintCanvas& canvas, EnvelopeRun& run,
                                             bool preview)>
      runStatus;
  std::function<void(std::shared_ptr<const platform::Recording> recording)> showPreview;
};

enum class EnvelopeJobEnd {
  Completed,      // printed, or previewed (and the preview shown)
  Stopped,        // a preview stopped by the user: the envelopes made are shown
  MissingLayout,  // the layout file is gone or unreadable (the user was told)
  UnknownSize,    // the size code is none of the list's (the user was told)
  Cancelled,      // the pre-print dialog was cancelled
  ViewRefused,    // the engine refused the view of the record choice
  NoRecords,      // the choice holds no record to print
  Aborted,
  Failed,
};

class EnvelopePrintJob {
 public:
  // design: the design to print into, connected to the address file;
  // engine: the address file's; printer: the canvas that prints (its
  // printer and paper are set here); programFolder ends in "/".
  EnvelopePrintJob(layout::Design& design, data::Apollo& engine, platform::Ui& ui,
                   const printing::PrintServices& services, QString programFolder,
                   platform::PrintCanvas& printer, EnvelopePrintHooks hooks = {});

  EnvelopeJobEnd DoPrint(const EnvelopePrintRequest& request);

  // The status line the last run ended with (empty when it never ran).
  const QString& endLine() const { return endLine_; }
  // The feed the last run used.
  const EnvelopeFeed& feed() const { return feed_; }
  // Envelopes the last walk made.
  int envelopesPrinted() const { return printed_; }

 private:
  layout::Design& design_;
  data::Apollo& engine_;
  platform::Ui& ui_;
  printing::PrintServices services_;
  QString programFolder_;
  platform::PrintCanvas& printer_;
  EnvelopePrintHooks hooks_;
  QString endLine_;
  EnvelopeFeed feed_;
  int printed_ = 0;
};

}  // namespace envelopes
