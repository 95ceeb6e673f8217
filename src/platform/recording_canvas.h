// The canvas that records: every page as a list of page items in inches, so
// that the preview can draw any page at any zoom, and the same pages can be
// replayed onto a printer or into a PDF file later.
#pragma once

#include <memory>
#include <vector>

#include "platform/print_canvas.h"

namespace platform {

struct Recording {
  Sheet sheet;
  QString title;
  std::vector<PageOps> pages;
  bool finished = false;  // false while the job is still recording

  int pageCount() const { return static_cast<int>(pages.size()); }
};

class RecordingCanvas : public PrintCanvas {
 public:
  // The recording of the current or last job; a new job starts a new one, so
  // a preview may keep the previous one as long as it likes.
  std::shared_ptr<const Recording> recording() const { return recording_; }

 protected:
  Start startJob(QString* error) override;
  bool startPage(QString* error) override;
  bool finishJob(bool discard, QString* error) override;
  void put(const PageOp& op) override;

 private:
  std::shared_ptr<Recording> recording_ = std::make_shared<Recording>();
};

// Runs one job on target that draws the recorded pages first to last (from
// 1), on the recording's sheet, with its title. target's events are restored
// afterwards.
JobResult replayRecording(const Recording& recording, PrintCanvas& target, int firstPage = 1,
                          int lastPage = -1);

}  // namespace platform
