// Every window's Help button and F1 land on a page written for it: the
// context number the window opens is in the shipped index, and its page is
// there with a title.
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include "dialer/dialer_dialog.h"
#include "envelopes/envelope_design_screen.h"
#include "envelopes/envelope_dialogs.h"
#include "envelopes/envelope_preprint_dialog.h"
#include "envelopes/envelope_screen.h"
#include "labels/bulk_mail_dialog.h"
#include "labels/choose_label_layout_dialog.h"
#include "labels/label_cells_dialog.h"
#include "labels/label_design_screen.h"
#include "labels/label_edit_dialog.h"
#include "labels/label_setup_screen.h"
#include "labels/select_label_dialog.h"
#include "layout/barcode_2d_dialog.h"
#include "layout/image_dialog.h"
#include "layout/imb_dialog.h"
#include "layout/multiline_dialogs.h"
#include "layout/text_dialogs.h"
#include "letters/letter_designer.h"
#include "letters/letter_preview.h"
#include "letters/letters_screen.h"
#include "letters/spell_check_dialog.h"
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
#include "mainwindow/taddress_main.h"
#include "platform/help.h"
#include "platform/page_settings_dialog.h"
#include "platform/paragraph_dialog.h"
#include "platform/preview_form.h"
#include "platform/text_find_dialog.h"
#include "printing/print_status_window.h"
#include "printing/printer_calibration_dialog.h"
#include "recordviews/tag_all_records.h"
#include "reports/builtin_reports_tab.h"
#include "reports/copy_to_clipboard_dialog.h"
#include "reports/count_zip_codes_dialog.h"
#include "reports/date_selector.h"
#include "reports/print_current_record.h"
#include "reports/report_designer.h"
#include "reports/report_properties.h"
#include "reports/report_setup.h"
#include "utilities/ascii_import_dialog.h"
#include "utilities/ascii_match_dialog.h"
#include "utilities/convert_case_dialog.h"
#include "utilities/copy_out_dialog.h"
#include "utilities/dbf_import_dialogs.h"
#include "utilities/dbf_match_dialog.h"
#include "utilities/delete_records_dialog.h"
#include "utilities/dup_check_dialog.h"
#include "utilities/search_replace_dialog.h"
#include "utilities/state_zip_dialog.h"

namespace platform {
namespace {

// One window's expected help number; the name is used only in the failure trace and in the
// duplicate-number message.
struct WindowHelp {
  const char* window;
  int context;
};

// The number each window's Help button and F1 open.
const WindowHelp kWindows[] = {
    {"main window", mainwindow::kMainHelpContext},
    {"Getting Started", mainwindow::kGettingStartedHelpContext},
    {"Create new database", mainwindow::kNewDatabaseHelpContext},
    {"Specify Field Lengths", mainwindow::kFieldLengthsHelpContext},
    {"New Record", mainwindow::TGetFirstLastZip::kHelpContext},
    {"Search", mainwindow::kSearchHelpContext},
    {"Address Filter", mainwindow::kAddressQueryHelpContext},
    {"Searching memos", mainwindow::kSearchingHelpContext},
    {"Address Browse", mainwindow::kBrowseHelpContext},
    {"Preferences", mainwindow::kPreferencesHelpContext},
    {"Rebuild Indexes", mainwindow::kReindexHelpContext},
    {"Rebuild System Indexes", mainwindow::kSystemReindexHelpContext},
    {"Tagging", recordviews::kTaggingHelpContext},
    {"Printer Calibration", printing::kPrinterCalibrationHelpContext},
    {"Select Label Template", labels::kSelectLabelHelpContext},
    {"Label Layout", labels::kChooseLabelLayoutHelpContext},
    {"User Defined Label Layout", labels::kLabelEditHelpContext},
    {"Label Design Screen", labels::kLabelDesignHelpContext},
    {"Print Labels", labels::kLabelSetupHelpContext},
    {"Labels Print (label cells)", labels::kLabelCellsHelpContext},
    {"Bulk Mail Presorting", labels::kBulkMailHelpContext},
    {"print and preview status", printing::kPrintStatusHelpContext},
    {"preview", platform::kPreviewHelpContext},
    {"Print Letters", letters::kLettersScreenHelpContext},
    {"Letter Designer", letters::kLetterDesignHelpContext},
    {"Spell Check", letters::kSpellCheckHelpContext},
    {"Letter preview", letters::kLetterPreviewHelpContext},
    {"Page Settings (letters)", platform::kPageSettingsHelpContext},
    {"Paragraph Settings", platform::kParagraphHelpContext},
    {"Find and Replace", platform::kTextFindHelpContext},
    {"Select a Date", reports::TDateSelector::kHelpContext},
    {"Copy Record To Clipboard", reports::TCopyToClipBoard::kHelpContext},
    {"Dial Phone Number", dialer::TQPDialer::kHelpContext},
    {"Import from DBF", utilities::kDbfImportHelpContext},
    {"Import older files", utilities::kImportOlderHelpContext},
    {"DBF field match", utilities::kDbfMatchHelpContext},
    {"Import from ASCII", utilities::kAsciiImportHelpContext},
    {"ASCII field match", utilities::kAsciiMatchHelpContext},
    {"Export", utilities::kCopyOutHelpContext},
    {"Convert Case", utilities::kConvertCaseHelpContext},
    {"Delete Records", utilities::kDeleteRecordsHelpContext},
    {"Check and Repair Duplicates", utilities::kDupCheckHelpContext},
    {"Check State and Zip Codes", utilities::kStateZipHelpContext},
    {"Search and Replace", utilities::kSearchReplaceHelpContext},
    {"Multi-line Text Editor", layout::kHelpMultiLineTextEditor},
    {"Address Label Layout", layout::kHelpAddressLabelLayout},
    {"Load Image File", layout::kHelpLoadImage},
    {"Text", layout::kHelpText},
    {"Symbol Selector", layout::kHelpSymbolSelector},
    {"Counter", layout::kHelpCounter},
    {"Select Field", layout::kHelpSelectField},
    {"Text 3D Effects", layout::kHelp3DEffects},
    {"Intelligent Mail Barcode", layout::kHelpImbSettings},
    {"Barcode", layout::kHelpBarcodeSettings},
    {"Print Envelope", envelopes::kEnvelopeScreenHelpContext},
    {"Envelope Size", envelopes::kChooseEnvelopeLayoutHelpContext},
    {"Paper Feed Method", envelopes::kEnvelopeFeedHelpContext},
    {"Envelope Print", envelopes::kEnvelopePrePrintHelpContext},
    {"Envelope Design Screen", envelopes::kEnvelopeDesignHelpContext},
    {"Print Report", reports::kReportSetupHelpContext},
    {"Report Designer", reports::kReportDesignerHelpContext},
    {"Report Layout", reports::kReportPropertiesHelpContext},
    {"Built In Reports", reports::kBuiltInReportsHelpContext},
    {"Count Zip Codes", reports::kCountZipCodesHelpContext},
    {"Print Current Record", reports::kPrintCurrentRecordHelpContext},
};

// The links of the Getting Started screen open pages by number too.
const char* const kGettingStartedLinks[] = {"NEW",
                                            "DBASE",
                                            "ASCII",
                                            "ADD",
                                            "CHANGE",
                                            "FIND",
                                            "DELETE",
                                            "TECHNICAL SUPPORT",
                                            "FREQUENTLY ASKED QUESTIONS"};

// QP_SOURCE_DIR is a build-time string macro, so these tests read the help folder in the source
// tree rather than an installed copy.
const QString kFolder = QStringLiteral(QP_SOURCE_DIR "/help");

// The page of context read from the shipped folder, with its title; a
// failure names what is missing.
::testing::AssertionResult hasPage(const HelpIndex& index, int context) {
  // pageFor returns an empty string for a number that index.txt does not list, including negative
  // numbers, so an empty page means the number has no page.
  const QString page = index.pageFor(context);
  if (page.isEmpty()) return ::testing::AssertionFailure() << "index.txt lists no page";
  // The index holds file names relative to the help folder.
  QFile f(kFolder + "/" + page);
  if (!f.open(QIODevice::ReadOnly))
    return ::testing::AssertionFailure() << page.toStdString() << " is missing";
  // helpPageText splits the page into its title and its body text; both are trimmed below, so a
  // page whose title or body holds only whitespace still fails.
  const HelpPageText text = helpPageText(QString::fromUtf8(f.readAll()));
  if (text.title.trimmed().isEmpty())
    return ::testing::AssertionFailure() << page.toStdString() << " has no <title>";
  if (text.text.trimmed().isEmpty())
    return ::testing::AssertionFailure() << page.toStdString() << " is empty";
  // Reached only after the index entry, the file, a title and a body have all been found.
  return ::testing::AssertionSuccess();
}

// Checks two rules for every window in kWindows: its number must lead to a real page, and no other
// window may use the same number.
TEST(HelpContexts, EveryWindowsNumberOpensItsOwnPage) {
  const HelpIndex index = HelpIndex::load(kFolder);
  // Maps each number to the window that claimed it, so a duplicate can name the window it clashes
  // with.
  QMap<int, QString> owners;
  for (const WindowHelp& w : kWindows) {
    // The trace carries both name and number, e.g. "Search 1234", so a failure says which window
    // and which number broke.
    SCOPED_TRACE(std::string(w.window) + " " + std::to_string(w.context));
    EXPECT_TRUE(hasPage(index, w.context));
    // Two windows on one number would show one of them the other's page.
    EXPECT_FALSE(owners.contains(w.context)) << "also " << owners.value(w.context).toStdString();
    // Inserted after the check; QMap::insert overwrites, so if a third window repeats a number,
    // its message names the most recent earlier owner.
    owners.insert(w.context, w.window);
  }
}

TEST(HelpContexts, GettingStartedLinksOpenPages) {
  const HelpIndex index = HelpIndex::load(kFolder);
  for (const char* link : kGettingStartedLinks) {
    SCOPED_TRACE(link);
    // Zero is taken to mean the link has no number.
    const int context = mainwindow::gettingStartedLinkContext(link);
    // ASSERT ends the whole test at the first link without a number, since looking up page 0 would
    // give a misleading failure.
    ASSERT_NE(context, 0);
    EXPECT_TRUE(hasPage(index, context));
  }
}

TEST(HelpContexts, LinksBetweenPagesLandOnPages) {
  const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)[\"#]"));
  const HelpIndex index = HelpIndex::load(kFolder);
  // Only pages listed in the index are scanned here.
  for (const HelpIndex::Entry& e : index.entries()) {
    QFile f(kFolder + "/" + e.page);
    // A listed page that cannot be opened stops the test, since its links cannot be checked.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << e.page.toStdString();
    const QString html = QString::fromUtf8(f.readAll());
    for (const QRegularExpressionMatch& m : href.globalMatch(html))
      EXPECT_TRUE(QFile::exists(kFolder + "/" + m.captured(1)))
          << e.page.toStdString() << " links to " << m.captured(1).toStdString();
  }
}

}  // namespace
}  // namespace platform
