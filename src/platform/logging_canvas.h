// The canvas tests draw on: every page item and job step becomes a line of
// text with its positions in inches (three decimals), and the items are kept
// per page for exact checks. Its output can be made to fail on demand.
#pragma once

#include <QStringList>
#include <vector>

#include "platform/print_canvas.h"

namespace platform {

class LoggingCanvas : public PrintCanvas {
 public:
  // Test controls: the job cannot start (with this error), the user cancels
  // at the start, or the output fails when this page begins (0: never).
  QString failStartWith;
  bool cancelAtStart = false;
  int failAtPage = 0;
  QString finishError;  // the output cannot be finished

  QStringList log;             // "begin", "page 2", "end", "discard", items
  std::vector<PageOps> pages;  // the items of each page of the last job

  // One line for an item, as it appears in the log.
  static QString describe(const PageOp& op);

 protected:
  Start startJob(QString* error) override;
  bool startPage(QString* error) override;
  bool finishJob(bool discard, QString* error) override;
  void put(const PageOp& op) override;
};

}  // namespace platform
