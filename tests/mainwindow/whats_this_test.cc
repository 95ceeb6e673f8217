// The main window and its dialogs: every control and every menu command
// tells a first-time user what it does, and Help and F1 open each window's
// page.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "data/new_file_widths.h"
#include "mainwindow/address_browse.h"
#include "mainwindow/address_query_form.h"
#include "mainwindow/field_lengths_dialog.h"
#include "mainwindow/getting_started.h"
#include "mainwindow/new_database_dialog.h"
#include "mainwindow/new_record_dialog.h"
#include "mainwindow/preferences_dialog.h"
#include "mainwindow/rebuild_indexes_dialog.h"
#include "mainwindow/search_box.h"
#include "mainwindow/searching_window.h"
#include "mainwindow/system_reindex_dialog.h"
#include "mainwindow/window_test.h"
#include "mainwindow/wiring.h"
#include "support/whats_this.h"

namespace mainwindow {
namespace {

// Adds nothing to WindowTest, so each test gets its own program folder, the recording help double
// and a window started through startWindow.
class MainWindowWhatsThis : public WindowTest {};

TEST_F(MainWindowWhatsThis, TheMainWindowDescribesEveryControlAndCommand) {
  // startWindow writes settings that keep the Getting Started screen from opening, so the main
  // window itself is the one under test.
  startWindow(wireDialogs);
  // One record is added, so the controls are checked with a record showing rather than on an empty
  // table.
  addRecords({"Jones"});
  testsupport::expectEveryControlDescribed(*window);
  // The names of any commands without a description are joined one per line into the failure
  // message, so each one is reported.
  const QStringList commands = testsupport::undescribedActions(*window);
  EXPECT_TRUE(commands.isEmpty()) << commands.join("\n").toStdString();
  // Calls recorded while the window started are dropped, so the comparison sees only what F1 asks
  // for.
  help.calls.clear();
  QTest::keyClick(window.get(), Qt::Key_F1);
  // Exactly one call is expected; RecordingHelp writes a context call as "context N".
  EXPECT_EQ(help.calls, QStringList{QString("context %1").arg(kMainHelpContext)});
}

TEST_F(MainWindowWhatsThis, EveryDialogDescribesEveryControlAndOpensItsHelp) {
  startWindow(wireDialogs);
  addRecords({"Jones"});
  // The lambdas below capture settings and target by reference, so these locals must outlive every
  // factory call, which all happen in this test's loop.
  data::Settings settings = window->settings();
  QueryFormTarget target{&window->filter(), &window->apollo1(), &ui, window->globalTagId()};
  struct Window {
    const char* name;
    int context;
    // A factory rather than a dialog, so each dialog is built only when its turn comes and is
    // destroyed at the end of its iteration before the next is made.
    std::function<std::unique_ptr<QDialog>()> make;
  };
  const Window windows[] = {
      {"Getting Started", kGettingStartedHelpContext,
       [&] { return std::make_unique<TGettingStarted>(settings, help); }},
      {"Create new database", kNewDatabaseHelpContext,
       [&] { return std::make_unique<TNewDataBaseName>(settings, help); }},
      {"Specify Field Lengths", kFieldLengthsHelpContext,
       [&] { return std::make_unique<TSpecifyFieldLengths>(data::NewFileWidths{}, help); }},
      {"New Record", TGetFirstLastZip::kHelpContext,
       [&] {
         return std::make_unique<TGetFirstLastZip>(NewRecordAsk{true, true}, &help);
       }},
      {"Search", kSearchHelpContext,
       [&] { return std::make_unique<TSearchBox>("Last Name", help); }},
      {"Address Filter", kAddressQueryHelpContext,
       [&] { return std::make_unique<TAddressQueryForm>(*window->recordView(), target, help); }},
      {"Searching", kSearchingHelpContext,
       [&] {
         return std::make_unique<TQPWSearching>(window->tableQPW(), "garden", true, ui, &help);
       }},
      {"Address Browse", kBrowseHelpContext,
       [&] {
         return std::make_unique<TAddressBrowseForm>(window->tableQPW(), settings, help,
                                                     window.get());
       }},
      {"Preferences", kPreferencesHelpContext,
       [&] { return std::make_unique<TPreferences>(settings, ui, help); }},
      {"Rebuild Indexes", kReindexHelpContext,
       [&] {
         return std::make_unique<TQPReindex>(window->tableQPW(), window->apollo1(), ui, help);
       }},
      {"Rebuild System Indexes", kSystemReindexHelpContext,
       [&] { return std::make_unique<TSystemReindex>(home + "sysdata/", ui, help); }},
  };
  for (const Window& w : windows) {
    // Any failure inside this iteration names the dialog it happened in.
    SCOPED_TRACE(w.name);
    std::unique_ptr<QDialog> d = w.make();
    testsupport::expectEveryControlDescribed(*d);
    // Clearing here keeps an earlier dialog's calls, or calls made during construction, out of
    // this dialog's comparison.
    help.calls.clear();
    testsupport::askForHelp(*d);
    const QString page = QString("context %1").arg(w.context);
    // Exactly two calls are expected, both for the dialog's own page; a missing call, an extra
    // call or another number fails.
    EXPECT_EQ(help.calls, QStringList({page, page}));
  }
}

}  // namespace
}  // namespace mainwindow
