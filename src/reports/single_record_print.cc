// The current-record printout: see single_record_print.h.
#include "reports/single_record_print.h"

#include "data/clock.h"
#include "data/record_cursor.h"
#include "data/stored_date.h"
#include "layout/layout_values.h"
#include "reports/report_lines.h"

namespace reports {

namespace {

// The slot that keeps the two-column label and value tabs while the memo prints on one full-width
// tab.
constexpr int kSavedTabs = 1;

}  // namespace

const std::array<PrintField, kPrintFieldCount>& printFields() {
  // Built once; entry i pairs with choices_[i], and the memo must stay last at kMemoChoice, since
  // PrintTheReport prints only the entries before it as labelled items.
  static const std::array<PrintField, kPrintFieldCount> fields = {{
      {"cPrefix", "Prefix", "Prefix", "PREFIX"},
      {"cLast", "Last", "Last", "LNAME"},
      {"cFirst", "First", "First", "FNAME"},
      {"cMiddle", "Middle", "Middle", "MIDDLE"},
      {"ctitle", "Title", "Title", "TITLE"},
      {"cOrganization", "Organization", "Organization", "ORG"},
      {"cStreet", "Address 1", "Address 1", "STREET"},
      {"CsTREET2", "Address 2", "Address 2", "STREET2"},
      {"cCity", "City", "City", "CITY"},
      {"cState", "State/Province", "State", "STATE"},
      {"cZip", "Zip/Postal Code", "Zip/Postal", "ZIP"},
      {"cCountry", "Country", "Country", "COUNTRY"},
      {"cPhone1", "Phone 1", "Phone 1", "PHONE"},
      {"cPhone2", "Phone 2", "Phone 2", "PHONE2"},
      {"cFax", "Fax", "Fax", "FAX"},
      {"cEMail", "E-mail", "E-Mail", "EMAIL"},
      {"cUser1", "Comment 1", "Comment 1", "USER1"},
      {"cUser2", "Comment 2", "Comment 2", "USER2"},
      {"cCodes", "Codes", "Codes", "CODES"},
      {"cDate", "Date", "Date", "DisplayDate"},
      {"cMemo", "Memo", "", "MEMO"},
  }};
  return fields;
}

PrintChoices allChoices() {
  PrintChoices all;
  all.fill(true);
  return all;
}

SingleRecordRun::SingleRecordRun(data::RecordCursor& cursor, const PrintChoices& choices)
    : cursor_(cursor), choices_(choices) {}

QString SingleRecordRun::value(const PrintField& field) const {
  const QString column = QString::fromLatin1(field.column);
  // The display date is worked out here: the calculated field is only
  // computed while the record view shows it.
  if (column == QLatin1String("DisplayDate"))
    return data::storedDateToDisplay(cursor_.text("DATE"));
  return cursor_.text(column);
}

void SingleRecordRun::PrintTheReport(platform::PrintCanvas& c) {
  // Margins are set before resetSection so the section follows them; the tabs are laid out before
  // the header, which leaves them alone.
  c.setTextFont(QStringLiteral("Times New Roman"), 10);
  c.setMarginLeft(1);
  c.setMarginRight(1);
  c.setMarginTop(1);
  c.setMarginBottom(1);
  c.resetSection();
  c.clearTabs();
  // Labels start at the left margin in a column 1.25 wide, and values follow at once in one 5.25
  // wide, 6.5 in all.
  c.addTab(c.marginLeft(), platform::TabJustify::Left, 1.25, 0, platform::BoxNone, 0);
  c.addTab(platform::PrintCanvas::kAfterPrevious, platform::TabJustify::Left, 5.25, 0,
           platform::BoxNone, 0);
  PrintHeaderFooter(c);
  const auto& fields = printFields();
  // Unticked fields leave no line, and the memo is never printed here, whatever its choice.
  for (int i = 0; i < kMemoChoice; ++i) {
    if (!choices_[size_t(i)]) continue;
    PrintItem(c, QString::fromLatin1(fields[size_t(i)].label), value(fields[size_t(i)]));
  }
  c.advanceLine();
  if (choices_[kMemoChoice]) PrinttheMemo(c);
}

void SingleRecordRun::PrintHeaderFooter(platform::PrintCanvas& c) {
  // The page number and date go in a section reaching up to half an inch; the margin then returns
  // to 1, the value PrintTheReport uses, and each change needs resetSection to take effect.
  c.setMarginTop(0.5);
  c.resetSection();
  c.firstLine();
  c.printRightAt(QStringLiteral("Page ") + QString::number(c.currentPage()), c.sectionRight());
  c.advanceLine();
  c.printRightAt(data::Clock::today().toString(data::Clock::shortDateFormat()), c.sectionRight());
  c.setMarginTop(1);
  c.resetSection();
  c.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, 1);
  for (double y : {c.sectionTop(), c.sectionBottom()}) {
    c.moveToPoint(c.sectionLeft(), y);
    c.lineToPoint(c.sectionRight(), y);
  }
  // Body text starts on the section's second line, leaving the first clear below the top rule.
  c.firstLine();
  c.advanceLine();
}

void SingleRecordRun::PrintItem(platform::PrintCanvas& c, const QString& label,
                                const QString& value) {
  // nextTab comes before each cell, so the label lands in the first tab and the value in the
  // second.
  c.nextTab();
  c.setTextBold(true);
  c.printTab(label);
  c.nextTab();
  c.setTextBold(false);
  c.printTab(value);
  c.advanceLine();
}

void SingleRecordRun::PrinttheMemo(platform::PrintCanvas& c) {
  c.setTextItalic(true);
  // Wrap width in screen pixels for memoLines: a page 8.5 wide with 1-inch margins at 96 pixels an
  // inch gives 6.5 × 96 = 624.
  const int width = static_cast<int>((c.pageWidthInches() - (c.marginLeft() + c.marginRight())) *
                                     layout::screenPixelsPerInch());
  auto fullWidthTab = [&c] {
    c.clearTabs();
    c.addTab(c.sectionLeft(), platform::TabJustify::Left, c.sectionRight() - c.sectionLeft(), 0,
             platform::BoxNone, 0);
  };
  c.saveTabs(kSavedTabs);
  fullWidthTab();
  const QStringList lines = memoLines(cursor_.memo("MEMO"), c.textFont(), width);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Only when the memo has lines: an empty cell and a line advance put a blank line before the
    // first, then the full-width tab is laid out afresh.
    if (i == 0) {
      c.nextTab();
      c.printTab(QString());
      c.advanceLine();
      fullWidthTab();
    }
    // On a full page the tabs and italics are put back first, so the header prints upright, and
    // the tabs are saved again afterwards for the next restore.
    if (linesLeft(c) == 0) {
      c.restoreTabs(kSavedTabs);
      c.setTextItalic(false);
      c.newPage();
      PrintHeaderFooter(c);
      c.saveTabs(kSavedTabs);
      c.clearTabs();
      c.setTextItalic(true);
      fullWidthTab();
    }
    c.nextTab();
    c.printTab(lines[i]);
    c.advanceLine();
    if (shouldStop(c)) break;
  }
  // Runs whether the loop finished or stopped, so later printing gets the two-column tabs and
  // upright text back.
  c.restoreTabs(kSavedTabs);
  c.setTextItalic(false);
}

TSingleRecordPrint::TSingleRecordPrint(platform::PrintCanvas& canvas, FixedReportRun& run,
                                       bool preview, platform::Ui& ui, platform::Help* help,
                                       QWidget* parent)
    : TReportStatus(canvas, run, preview, fixedReportStatusTexts(), ui, help, parent) {
  setObjectName(QStringLiteral("TSingleRecordPrint"));
}

FixedJobEnd printSingleRecord(data::RecordCursor& cursor, const PrintChoices& choices,
                               bool preview, platform::Ui& ui,
                               const printing::PrintServices& services, ReportJobHooks hooks,
                               platform::PrintCanvas* printer, QString* endLine) {
  ReportJobSettings settings;
  settings.jobTitle = QStringLiteral("Single Record Report");
  settings.margins[2] = 0.5;
  settings.margins[3] = 0.5;
  settings.texts = fixedReportStatusTexts();
  // ReportJob builds its status window through this factory, so the window shown is a
  // TSingleRecordPrint.
  settings.makeWindow = [](platform::PrintCanvas& canvas, FixedReportRun& run, bool preview,
                           platform::Ui& ui, platform::Help* help,
                           QWidget* parent) -> std::unique_ptr<TReportStatus> {
    return std::make_unique<TSingleRecordPrint>(canvas, run, preview, ui, help, parent);
  };
  ReportJob job(ui, services, std::move(hooks), std::move(settings));
  // The run refers to the cursor and lives only until job.run returns.
  SingleRecordRun run(cursor, choices);
  const FixedJobEnd end = job.run(run, preview, printer);
  // The end line is copied out only when the caller asks for it.
  if (endLine) *endLine = job.endLine();
  return end;
}

}  // namespace reports
