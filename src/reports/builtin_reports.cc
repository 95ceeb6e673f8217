// BuiltInReportRun: see builtin_reports.h.
#include "reports/builtin_reports.h"

#include <cmath>

#include "data/clock.h"
#include "data/record_cursor.h"
#include "data/stored_date.h"
#include "data/text_helpers.h"
#include "layout/layout_values.h"
#include "platform/canvas_painter.h"
#include "reports/report_lines.h"

namespace reports {

namespace {

// Per-report settings: the index tag for ordering, the font size in points, the four column widths
// in inches and the four column headings.
struct ReportLayout {
  const char* order;
  double points;
  double widths[4];
  const char* headings[4];
};

const ReportLayout kLayouts[kBuiltInReportCount] = {
    {"LNAME", 9, {1.75, 2.15, 2.0, 1.5}, {"Name", "Address", "City/St/Zip", "Phone"}},
    {"LNAME", 9, {2.0, 2.5, 1.5, 1.35}, {"Name", "Organization", "Phone", "Fax"}},
    {"ORG", 9, {2.5, 2.0, 1.5, 1.35}, {"Organization", "Name", "Phone", "Fax"}},
    {"LNAME", 8, {0.5, 2.25, 3.0, 1.5}, {"", "", "", ""}},
};

// Out-of-range numbers are clamped, so 0 gives report 1's layout and 7 gives report 4's.
const ReportLayout& layoutOf(int report) {
  return kLayouts[std::clamp(report, 1, kBuiltInReportCount) - 1];
}

constexpr int kSavedTabs = 1;
// Light grey, the rule between the records of report 4.
const QColor kSeparatorGrey(0xC0, 0xC0, 0xC0);

}  // namespace

// The names are built once on first call, and the same list is returned after that.
const QStringList& builtInReportNames() {
  static const QStringList names = {
      QStringLiteral("1. Name,Address,City,State,Zip,Phone"),
      QStringLiteral("2. Name,Organization,Phone,Fax"),
      QStringLiteral("3. Organization,Name,Phone,Fax "),
      QStringLiteral("4. All major fields (takes several lines)"),
  };
  return names;
}

QString builtInReportOrder(int report) {
  return QString::fromLatin1(layoutOf(report).order);
}

// The number is not clamped: 7 gives "Report 7".
QString defaultReportTitle(int report) {
  return QStringLiteral("Report ") + QString::number(report);
}

// Example: ("Smith", "John", "Q") gives "Smith, John Q."; an empty middle adds nothing after "John
// ".
QString BuiltInReportRun::listName(const QString& last, const QString& first,
                                   const QString& middle) {
  QString name = data::trimLeft(last + QStringLiteral(", ")) + data::trimLeft(first + ' ');
  if (!middle.isEmpty()) name += data::trimLeft(middle + '.');
  return name;
}

// An empty last name gives an empty name, whatever the other parts are. Example: ("Smith", "Dr.",
// "John", "") gives "Smith, Dr. John ".
QString BuiltInReportRun::fullName(const QString& last, const QString& prefix, const QString& first,
                                   const QString& middle) {
  if (last.isEmpty()) return {};
  QString name = data::trimLeft(last) + QStringLiteral(", ");
  if (!prefix.isEmpty()) name += prefix + ' ';
  name += data::trimLeft(first + ' ');
  if (!middle.isEmpty()) name += data::trimLeft(middle + '.');
  return name;
}

BuiltInReportRun::BuiltInReportRun(data::RecordCursor& cursor, BuiltInReportOptions options)
    : cursor_(cursor), options_(std::move(options)) {
  // Clamping here means PrintReport's default branch is reached only by report 4.
  options_.report = std::clamp(options_.report, 1, kBuiltInReportCount);
}

QString BuiltInReportRun::field(const QString& name) const {
  return cursor_.text(name);
}

void BuiltInReportRun::PrintReport(platform::PrintCanvas& c) {
  switch (options_.report) {
    case 1:
      PrintReport1(c);
      break;
    case 2:
      PrintReport2(c);
      break;
    case 3:
      PrintReport3(c);
      break;
    default:
      PrintReport4(c);
      break;
  }
}

// 9 points for reports 1 to 3 and 8 for report 4.
void BuiltInReportRun::setReportFont(platform::PrintCanvas& c) {
  c.setTextFont(QStringLiteral("Arial"), layoutOf(options_.report).points);
}

// Resets the record count, sets up the section and the column tabs, then prints the first page
// heading. heading sets the section the records print into, and that section replaces the one set
// here.
void BuiltInReportRun::setUpPage(platform::PrintCanvas& c) {
  records_ = 0;
  c.setMarginLeft(1);
  c.setFillBrush(Qt::white, platform::BrushStyle::Clear);
  setReportFont(c);
  c.setSectionTop(c.marginTop() + 1);
  c.setSectionBottom(c.pageHeightInches() - c.marginBottom() - 1);
  c.setSectionLeft(c.marginLeft());
  c.setSectionRight(c.pageWidthInches() - c.marginLeft());
  // Memo wrap width is in screen pixels, because memoLines measures in them. Example: on an
  // 8.5-inch page with a 1-inch left margin, the section runs from 1 to 7.5 inches, so at 96
  // pixels per inch the width is (6.5 - 0.25) * 96 = 600.
  memoWidth_ =
      static_cast<int>((c.sectionRight() - c.sectionLeft() - 0.25) * layout::screenPixelsPerInch());
  c.clearTabs();
  const ReportLayout& l = layoutOf(options_.report);
  // The first column starts at the left margin, and each later one starts where the previous one
  // ends. For report 1 the columns span 1.75 + 2.15 + 2.0 + 1.5 = 7.4 inches.
  c.addTab(c.marginLeft(), platform::TabJustify::Left, l.widths[0], 0, platform::BoxNone, 0);
  for (int i = 1; i < 4; ++i) {
    c.addTab(platform::PrintCanvas::kAfterPrevious, platform::TabJustify::Left, l.widths[i], 0,
             platform::BoxNone, 0);
  }
  heading(c);
  // heading leaves a bold 9-point Arial font set, so the report font is set again before the first
  // record line.
  setReportFont(c);
  c.firstLine();
}

void BuiltInReportRun::heading(platform::PrintCanvas& c) {
  c.resetSection();
  c.setTextFont(QStringLiteral("Times New Roman"), 14);
  c.setTextBold(true);
  c.firstLine();
  c.printText(options_.title);
  c.printRightAt(QStringLiteral("Page ") + QString::number(c.currentPage()), c.sectionRight());
  c.advanceLine();
  c.printRightAt(data::Clock::today().toString(data::Clock::shortDateFormat()), c.sectionRight());

  c.setTextFont(QStringLiteral("Arial"), 9);
  c.setTextBold(true);
  const bool threeLines = options_.report == 4;
  // Report 4's three heading lines start 0.3 inch higher than the single line of reports 1 to 3.
  c.setTextPosition(1, c.marginTop() + (threeLines ? 0.5 : 0.8));
  c.advanceLine();
  if (!threeLines) {
    for (const char* h : layoutOf(options_.report).headings) {
      c.nextTab();
      c.printTab(QString::fromLatin1(h));
    }
  } else {
    // Each heading over the column its line of the record fills.
    const QStringList lines[3] = {{"Name", "", "Title and Organization"},
                                  {"", "Street", "City/State/Zip", "Country"},
                                  {"", "Phone,Fax", "Email", "Date"}};
    // An empty entry still moves to the next tab, so each heading lands over the column that line
    // of the record fills. For example, "Street" sits over the second tab, as printRecord4 skips
    // the first tab on its second line.
    for (int i = 0; i < 3; ++i) {
      if (i > 0) c.advanceLine();
      for (const QString& h : lines[i]) {
        c.nextTab();
        if (!h.isEmpty()) c.printTab(h);
      }
    }
  }
  c.setTextBold(false);
  c.setTextItalic(false);

  c.setSectionTop(c.marginTop() + 1);
  c.setSectionBottom(c.pageHeightInches() - c.marginBottom() - 0.5);
  c.setSectionLeft(c.marginLeft());
  c.setSectionRight(c.pageWidthInches() - c.marginLeft() + c.marginRight());
  c.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, 1);
  // Draws the two rules at the top and bottom of the section the records fill.
  for (double y : {c.sectionTop(), c.sectionBottom()}) {
    c.moveToPoint(c.sectionLeft(), y);
    c.lineToPoint(c.sectionRight(), y);
  }
  c.firstLine();
}

// Prints a heading on the new page using the column tabs, so callers must have those tabs in place
// first.
void BuiltInReportRun::newPage(platform::PrintCanvas& c) {
  c.newPage();
  heading(c);
  setReportFont(c);
  c.firstLine();
}

// A missing tab ends the call, but empty text still uses up its tab, which keeps later cells in
// their columns. Example: a tab at 1.0 inch with width 1.75 clips the text to 1.0 through 2.55.
void BuiltInReportRun::DoTextRect(platform::PrintCanvas& c, const QString& text, double width) {
  if (!c.nextTab()) return;
  if (text.isEmpty()) return;
  const double x = c.currentTab().start;
  const QRect clip = c.toDeviceRect(x, lineTop(c), x + width - 0.2, lineBottom(c));
  // The y given is the line's baseline minus the font ascent, which is the top of the text.
  c.drawTextInRect(clip, x, c.textY() - platform::fontAscentInches(c.textFont()), text);
}

void BuiltInReportRun::printList(platform::PrintCanvas& c) {
  setUpPage(c);
  while (!cursor_.eof()) {
    printListRecord(c);
    ++records_;
    cursor_.next();
    // shouldStop is asked after each record; when it stops the loop, records_ already counts that
    // record.
    if (shouldStop(c)) break;
  }
}

void BuiltInReportRun::printListRecord(platform::PrintCanvas& c) {
  // One line per record, so a page break is needed only when no lines are left.
  if (linesLeft(c) == 0) newPage(c);
  c.setTextBold(false);
  const QString name = listName(field("LNAME"), field("FNAME"), field("MIDDLE"));
  const double* w = layoutOf(options_.report).widths;
  switch (options_.report) {
    case 1: {
      QString city;
      // Example: "Austin", "TX", "78701" gives "Austin, TX  78701 "; empty parts are left out
      // along with their separators.
      if (!field("CITY").isEmpty()) city += field("CITY") + QStringLiteral(", ");
      if (!field("STATE").isEmpty()) city += field("STATE") + QStringLiteral("  ");
      if (!field("ZIP").isEmpty()) city += field("ZIP") + ' ';
      DoTextRect(c, name, w[0]);
      DoTextRect(c, field("STREET"), w[1]);
      DoTextRect(c, city, w[2]);
      DoTextRect(c, field("PHONE"), w[3]);
      break;
    }
    case 2:
      DoTextRect(c, name, w[0]);
      DoTextRect(c, field("ORG"), w[1]);
      DoTextRect(c, field("PHONE"), w[2]);
      DoTextRect(c, field("FAX"), w[3]);
      break;
    default:
      DoTextRect(c, field("ORG"), w[0]);
      DoTextRect(c, name, w[1]);
      DoTextRect(c, field("PHONE"), w[2]);
      DoTextRect(c, field("FAX"), w[3]);
      break;
  }
  c.advanceLine();
  HandleCodesAndMemo(c);
}

void BuiltInReportRun::PrintReport4(platform::PrintCanvas& c) {
  setUpPage(c);
  while (!cursor_.eof()) {
    printRecord4(c);
    ++records_;
    cursor_.next();
    if (shouldStop(c)) break;
  }
}

void BuiltInReportRun::printRecord4(platform::PrintCanvas& c) {
  // A record's three lines stay together on one page.
  if (linesLeft(c) < 3) newPage(c);
  c.setTextBold(false);
  const QString org = field("ORG");
  const QString title = field("TITLE");
  QString titleOrg = title;
  // The comma appears only when both parts exist: "Manager" and "Acme" give "Manager, Acme", and
  // either part alone prints bare.
  if (!org.isEmpty() && !title.isEmpty()) titleOrg += QStringLiteral(", ");
  titleOrg += org;
  // A width of 2.75 spans report 4's first two tabs (0.5 + 2.25). The nextTab after it skips the
  // second tab, so the title and organisation start in the third tab with 4.5 = 3.0 + 1.5.
  DoTextRect(c, fullName(field("LNAME"), field("PREFIX"), field("FNAME"), field("MIDDLE")), 2.75);
  c.nextTab();
  DoTextRect(c, titleOrg, 4.5);
  c.advanceLine();

  QString city = field("CITY");
  if (!field("STATE").isEmpty()) city += QStringLiteral(", ") + field("STATE");
  if (!field("ZIP").isEmpty()) city += QStringLiteral(", ") + field("ZIP");
  // Skips the narrow first column, so the street starts under the name's second tab, matching the
  // "Street" heading.
  c.nextTab();
  DoTextRect(c, field("STREET"), 2.25);
  DoTextRect(c, city, 3.0);
  DoTextRect(c, field("COUNTRY"), 1.5);
  c.advanceLine();

  QString phones;
  if (!field("PHONE").isEmpty()) phones += QStringLiteral("Ph: ") + field("PHONE") + "  ";
  if (!field("FAX").isEmpty()) phones += QStringLiteral("Fax: ") + field("FAX") + "  ";
  c.nextTab();
  DoTextRect(c, phones, 2.25);
  DoTextRect(c, field("EMAIL"), 3.0);
  DoTextRect(c, data::storedDateToDisplay(field("DATE")), 1.5);
  c.advanceLine();

  HandleCodesAndMemo(c);
  // The grey rule uses up a line, so it is drawn only when more than three lines are left. That
  // keeps three lines free for the next record's block.
  if (linesLeft(c) > 3) {
    const double y = (lineTop(c) + lineBottom(c)) / 2;
    c.setLinePen(kSeparatorGrey, platform::PenStyle::Solid, platform::PenMode::Copy, 1);
    c.moveToPoint(c.sectionLeft(), y);
    c.lineToPoint(c.sectionRight(), y);
    c.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, 1);
    c.advanceLine();
  }
}

void BuiltInReportRun::HandleCodesAndMemo(platform::PrintCanvas& c) {
  auto fullWidthTab = [&c](int margin) {
    c.clearTabs();
    c.addTab(c.sectionLeft(), platform::TabJustify::Left, c.sectionRight() - c.sectionLeft(),
             margin, platform::BoxNone, 0);
  };
  const QString codes = field("CODES");
  if (options_.printCodes && !codes.isEmpty()) {
    if (linesLeft(c) == 0) newPage(c);
    // Saves the report's column tabs and swaps in one tab across the whole section for the codes
    // line, then restores them for the next record.
    c.saveTabs(kSavedTabs);
    fullWidthTab(5);
    c.nextTab();
    c.printTab(QStringLiteral("Codes: ") + codes);
    c.advanceLine();
    c.restoreTabs(kSavedTabs);
  }
  if (!options_.printMemo) return;
  // memoWidth_ is the pixel width the memo text is wrapped to, one entry per printed line.
  const QStringList lines = memoLines(cursor_.memo("MEMO"), c.textFont(), memoWidth_);
  if (lines.isEmpty()) return;
  c.saveTabs(kSavedTabs);
  fullWidthTab(10);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (linesLeft(c) == 0) {
      // The column tabs are restored before newPage, because its heading prints the column
      // headings through them. The full-width tab is then set up again for the remaining memo
      // lines.
      c.restoreTabs(kSavedTabs);
      newPage(c);
      fullWidthTab(10);
    }
    c.nextTab();
    c.printTab(lines[i]);
    c.advanceLine();
  }
  c.restoreTabs(kSavedTabs);
}

}  // namespace reports
