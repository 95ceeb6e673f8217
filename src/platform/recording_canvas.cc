/*
 * Records print jobs as lists of page operations and plays them back onto another canvas. startJob
 * makes a fresh Recording, so a preview still holding the previous shared pointer keeps its pages,
 * and put appends each operation to the last page. replayRecording borrows the target's event
 * hooks for one job and puts them back afterwards.
 */
#include "platform/recording_canvas.h"

namespace platform {

PrintCanvas::Start RecordingCanvas::startJob(QString*) {
  recording_ = std::make_shared<Recording>();
  recording_->sheet = sheet();
  recording_->title = title();
  // The job opens on one empty page, so drawing done before any startPage has a page to go on.
  recording_->pages.emplace_back();
  return Start::Started;
}

bool RecordingCanvas::startPage(QString*) {
  recording_->pages.emplace_back();
  return true;
}

bool RecordingCanvas::finishJob(bool, QString*) {
  // An aborted job keeps what it recorded: a stopped preview shows the pages
  // made so far, and the caller decides whether an aborted one is shown.
  recording_->finished = true;
  return true;
}

void RecordingCanvas::put(const PageOp& op) {
  if (recording_->pages.empty()) recording_->pages.emplace_back();
  recording_->pages.back().push_back(op);
}

JobResult replayRecording(const Recording& recording, PrintCanvas& target, int firstPage,
                          int lastPage) {
  // With 5 pages recorded, firstPage 2 and lastPage -1 give pages 2 to 5, and lastPage 9 is cut to
  // 5. When first is beyond last, nothing is drawn.
  const int last = lastPage < 0 ? recording.pageCount() : std::min(lastPage, recording.pageCount());
  const int first = std::max(1, firstPage);
  const PrintCanvas::Event savedBefore = target.onBeforePrint;
  const PrintCanvas::Event savedPrint = target.onPrint;
  const PrintCanvas::Event savedNewPage = target.onNewPage;
  target.onBeforePrint = nullptr;
  target.onNewPage = nullptr;
  target.onPrint = [&](PrintCanvas& c) {
    for (int page = first; page <= last && !c.stopped(); ++page) {
      if (page > first) c.newPage();
      for (const PageOp& op : recording.pages[page - 1]) c.drawOp(op);
    }
  };
  target.setSheet(recording.sheet);
  if (target.title().isEmpty()) target.setTitle(recording.title);
  const JobResult result = target.runPrintJob();
  target.onBeforePrint = savedBefore;
  target.onPrint = savedPrint;
  target.onNewPage = savedNewPage;
  return result;
}

}  // namespace platform
