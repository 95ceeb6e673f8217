#include "mainwindow/wiring.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "data/address_file.h"
#include "data/placement.h"
#include "data/program_folder.h"
#include "mainwindow/browse_wiring.h"
#include "mainwindow/dbf_io_wiring.h"
#include "mainwindow/finding_wiring.h"
#include "mainwindow/getting_started.h"
#include "mainwindow/hand_over.h"
#include "mainwindow/envelope_wiring.h"
#include "mainwindow/label_wiring.h"
#include "mainwindow/letters_wiring.h"
#include "mainwindow/new_database_dialog.h"
#include "mainwindow/new_record_dialog.h"
#include "mainwindow/rebuild_indexes_dialog.h"
#include "mainwindow/record_reports_wiring.h"
#include "mainwindow/reports_wiring.h"
#include "mainwindow/system_reindex_dialog.h"
#include "mainwindow/taddress_main.h"
#include "mainwindow/tags_wiring.h"
#include "platform/ui.h"
#include "reports/clipboard_text.h"
#include "reports/copy_to_clipboard_dialog.h"
#include "reports/date_selector.h"
#include "utilities/ascii_import_dialog.h"
#include "utilities/convert_case_dialog.h"
#include "utilities/delete_records_dialog.h"
#include "utilities/dup_check_dialog.h"
#include "utilities/search_replace_dialog.h"
#include "utilities/state_zip_dialog.h"

namespace mainwindow {

namespace {

// Runs a dialog centred over the main window.
int runModal(QDialog& dialog, TAddressMain& window) {
  data::centerForm(&dialog, &window);
  return dialog.exec();
}

// "Rebuild Indexes for this file" (also run when an opened file's index is
// missing or invalid).
void rebuildIndexesClick(TAddressMain& window) {
  platform::Ui& ui = *window.services().ui;
  QApplication::restoreOverrideCursor();
  if (!window.tableQPW().isOpen()) {
    ui.infoBox("You need to have a database file open first");
    return;
  }
  window.tableQPW().disableControls();
  TQPReindex dialog(window.tableQPW(), window.apollo1(), ui, *window.services().help, &window);
  runModal(dialog, window);
  window.tableQPW().enableControls();
  window.setCurrentOrder(window.currentOrderTag());
  window.filter().applyFilter(window.apollo1(), ui, window.globalTagId());
  window.tableQPW().first();
  window.setButtons();
}

// "Rebuild System File indexes".
void systemReindexClick(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  TSystemReindex dialog(s.programFolder + "sysdata/", *s.ui, *s.help, &window);
  runModal(dialog, window);
}

// "Copy To Clipboard": the record as text, in the groups the user ticks.
void toClipboardClick(TAddressMain& window) {
  reports::TCopyToClipBoard dialog(window.services().help, &window);
  if (runModal(dialog, window) != reports::TCopyToClipBoard::kOk) return;
  data::RecordCursor& c = window.tableQPW();
  reports::copyRecordToClipboard([&c](const QString& f) { return c.text(f); }, dialog.choices(),
                                 *window.services().ui);
}

// "Convert Case": the dialog writes into the open file, so the window stops
// following the cursor's events and repainting meanwhile, and shows the
// record it showed before.
void convertCaseClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  HandOverSteps steps;
  steps.trackingOff = true;
  steps.rememberRecord = true;
  steps.suspendUpdates = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    const MainWindowServices& s = window.services();
    utilities::TConvertToUpper dialog(window.apollo1(), !window.filter().expression.isEmpty(),
                                      *s.ui, s.help, &window);
    runModal(dialog, window);
  }
  handOver.after();
}

// The steps of the dialogs that work in the view of the filter alone
// (Delete Records, Search and Replace): afterwards the window shows the
// filter's view again from its first record.
HandOverSteps filterViewSteps(const QString& filter) {
  HandOverSteps steps;
  steps.trackingOff = true;
  steps.setView = true;
  steps.viewDuring = filter;
  steps.suspendUpdates = true;
  steps.applyFilterAfter = true;
  steps.firstRecordAfter = true;
  steps.currentOrderAfter = true;
  steps.setButtonsAfter = true;
  return steps;
}

// "Delete Records": the dialog deletes within the view of the filter alone;
// afterwards the window shows the filter's view again from its first record.
void deleteRecordsClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const QString filter = window.filter().expression;
  HandOver handOver(window, filterViewSteps(filter));
  if (!handOver.before()) return;
  {
    const MainWindowServices& s = window.services();
    utilities::TDeleteRecords dialog(window.apollo1(), filter, *s.ui, s.help, &window);
    runModal(dialog, window);
  }
  handOver.after();
}

// "Check && Repair Duplicates": the dialog walks the file's live records and
// lists the candidates in a temporary index of the program folder; afterwards
// the window shows the filter's view in its own order again. The check
// removes its index however it ends.
void dupCheckClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const MainWindowServices& s = window.services();
  const QString indexPath = s.programFolder + utilities::kDupIndexFile;
  HandOverSteps steps;
  steps.trackingOff = true;
  steps.suspendUpdates = true;
  steps.setView = true;
  steps.viewDuring = "!ISDEL";
  steps.applyFilterAfter = true;
  steps.currentOrderAfter = true;
  steps.setButtonsAfter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    utilities::TDupCheck dialog(window.apollo1(), window.globalTagId(), indexPath, *s.ui, s.help,
                                &window);
    runModal(dialog, window);
  }
  handOver.after();
}

// "Check and Repair State and Zip Codes": the check reads the states and
// provinces table, so without it the window does not open; the window sets
// an order of its own, so the window's order and view come back after it.
void checkStateZipClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const MainWindowServices& s = window.services();
  data::SystemTables tables(s.programFolder + "sysdata/", *s.ui);
  if (!QFileInfo::exists(tables.path(data::SystemTable::kCsz))) {
    s.ui->infoBox(
        "The file CSZ.DBF has been removed from the SYSDATA directory. Unable to continue.");
    return;
  }
  HandOverSteps steps;
  steps.trackingOff = true;
  steps.suspendUpdates = true;
  steps.rememberView = true;
  steps.setView = true;
  steps.viewDuring = "!ISDEL";
  steps.currentOrderAfter = true;
  HandOver handOver(window, steps);
  if (!handOver.before()) return;
  {
    utilities::TStateZipCheck dialog(window.apollo1(), tables, window.globalTagId(), *s.ui, s.help,
                                     &window);
    runModal(dialog, window);
  }
  handOver.after();
}

// "Search and Replace Field Values": in the view of the filter alone, as
// Delete Records.
void searchReplaceClick(TAddressMain& window) {
  if (!window.tableQPW().isOpen()) return;
  const QString filter = window.filter().expression;
  HandOver handOver(window, filterViewSteps(filter));
  if (!handOver.before()) return;
  {
    const MainWindowServices& s = window.services();
    utilities::TSearchAndReplace dialog(window.apollo1(), filter, *s.ui, s.help, &window);
    runModal(dialog, window);
  }
  handOver.after();
}

// "Import from ASCII File": the import removes and rebuilds the index, so
// the window lets go of the file, the dialog opens it alone in a cursor of
// its own (with the window's display labels and visibility, which decide
// what is offered for pairing), and the window opens it afresh afterwards.
void asciiImportClick(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  lendAddressFileAlone(window, [&](data::Apollo& engine) {
    utilities::TAsciiImport dialog(engine, *s.ui, s.help, &window);
    runModal(dialog, window);
  });
}

}  // namespace

void wireDialogs(TAddressMain& window) {
  const MainWindowServices& s = window.services();
  platform::Help& help = *s.help;

  window.makeAvailable("mnuRebuildIndexes", [&window] { rebuildIndexesClick(window); });
  window.makeAvailable("mnuSystemReindex", [&window] { systemReindexClick(window); });
  window.makeAvailable("ToClipboard1", [&window] { toClipboardClick(window); });
  window.makeAvailable("mnuConvertCase", [&window] { convertCaseClick(window); });
  window.makeAvailable("mnuDeleteRecords", [&window] { deleteRecordsClick(window); });
  window.makeAvailable("mnuCheckDuplicates", [&window] { dupCheckClick(window); });
  window.makeAvailable("mnuCheckStateZip", [&window] { checkStateZipClick(window); });
  window.makeAvailable("mnuSearchReplace", [&window] { searchReplaceClick(window); });
  window.makeAvailable("mnuImportASCII", [&window] { asciiImportClick(window); });

  window.makeAvailable("mnuGettingStarted", [&window, &help] {
    data::Settings settings = window.settings();
    const QString sample =
        data::findFileNoCase(window.services().programFolder, QStringLiteral("DATA/SAMPLE.DBF"));
    const bool haveSample = QFileInfo(sample).isFile();
    TGettingStarted dialog(settings, help, &window, haveSample ? sample : QString());
    runModal(dialog, window);
    if (dialog.sampleChosen()) window.openQpwDbf(sample);
  });

  window.dateDialog = [&window, &help](QString* stored) {
    reports::TDateSelector dialog(&help, &window);
    dialog.setStoredDate(*stored);
    QString result = dialog.storedResult(runModal(dialog, window));
    if (result.isNull()) return false;
    *stored = result;
    return true;
  };

  window.newRecordDialog = [&window, &help](const Preferences& prefs, NewRecordAnswers* answers) {
    NewRecordAsk ask;
    ask.zip = prefs.plugCityState;
    ask.names = prefs.autoDupCheck;
    data::RecordCursor& c = window.tableQPW();
    ask.lastWidth = c.field("LNAME")->width;
    ask.firstWidth = c.field("FNAME")->width;
    ask.zipWidth = c.field("ZIP")->width;
    TGetFirstLastZip dialog(ask, &help, &window);
    if (runModal(dialog, window) != QDialog::Accepted) return false;
    answers->last = dialog.last();
    answers->first = dialog.first();
    answers->zip = dialog.zip();
    return true;
  };

  window.newDatabaseDialog = [&window, &help](QString* name, data::NewFileWidths* widths) {
    data::Settings settings = window.settings();
    TNewDataBaseName dialog(settings, help, &window);
    dialog.setName(*name);
    if (runModal(dialog, window) != QDialog::Accepted) return false;
    *name = dialog.name();
    *widths = dialog.widths();
    return true;
  };

  wireFinding(window);
  wireLabels(window);
  wireEnvelopes(window);
  wireLetters(window);
  wireReports(window);
  wireTags(window);
  wireBrowsePreferences(window);
  wireDbfImportExport(window);
  wireRecordReports(window);
}

}  // namespace mainwindow
