// The report windows: every control tells a first-time user what it does,
// and Help and F1 open each window's page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/recording_help.h"
#include "reports/copy_to_clipboard_dialog.h"
#include "reports/date_selector.h"
#include "support/whats_this.h"

namespace reports {
namespace {

TEST(ReportsWhatsThis, EveryWindowDescribesEveryControlAndOpensItsHelp) {
  platform::RecordingHelp help;
  struct Window {
    const char* name;
    int context;
    std::function<std::unique_ptr<QDialog>()> make;
  };
  const Window windows[] = {
      {"Select a Date", TDateSelector::kHelpContext,
       [&] { return std::make_unique<TDateSelector>(&help); }},
      {"Copy Record To Clipboard", TCopyToClipBoard::kHelpContext,
       [&] { return std::make_unique<TCopyToClipBoard>(&help); }},
  };
  for (const Window& w : windows) {
    SCOPED_TRACE(w.name);
    std::unique_ptr<QDialog> d = w.make();
    testsupport::expectEveryControlDescribed(*d);
    // Help and F1 open the dialog's own page.
    help.calls.clear();
    testsupport::askForHelp(*d);
    const QString page = QString("context %1").arg(w.context);
    EXPECT_EQ(help.calls, QStringList({page, page}));
  }
}

}  // namespace
}  // namespace reports
