// ReportRun, TUserDefinedReportPrint and ReportPrintJob: see report_run.h.
#include "reports/report_run.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "data/apollo.h"
#include "layout/multiline_objects.h"
#include "platform/print_canvas.h"
#include "platform/ui.h"

namespace reports {

namespace {

// Bands print a quarter inch narrower than the space between the margins;
// their frames take the whole space.
constexpr double kInset = 1.0 / 8.0;

// The bands print as a printout, not as a design on screen, for as long as
// the run lasts, however it ends.
class PrintingFlag {
 public:
  explicit PrintingFlag(ReportDesign& d) : d_(d) { set(true); }
  ~PrintingFlag() { set(false); }

 private:
  void set(bool on) {
    // The header, detail and footer bands are flagged; the memo is printed by PrinttheMemo from
    // the record's text.
    for (BandKind k : {BandKind::Header, BandKind::Detail, BandKind::Footer})
      d_.band(k).Printing = on;
  }
  ReportDesign& d_;
};

// Whole lines of height h in room inches (a hair of slack, so that room for
// exactly n lines holds n).
int wholeLines(double room, double h) {
  if (h <= 0 || room <= 0) return 0;
  // Example: 1.0 inch of room at 0.25 per line gives 4, even when the division comes out a shade
  // under 4.
  return static_cast<int>(std::floor(room / h + 1e-9));
}

}  // namespace

QStringList memoBandLines(const QString& text, const ReportVars& vars) {
  // Width in screen pixels between the side margins, the width the memo lines are wrapped to; a
  // memo that is empty or only blanks yields no lines.
  const int width = vars.pageWidth - vars.leftMargin - vars.rightMargin;
  QStringList lines =
      layout::wrapLikeEditor(layout::paragraphsOf(text), vars.memoFont().toQFont(), width);
  if (lines.size() == 1 && lines[0].trimmed().isEmpty()) lines.clear();
  return lines;
}

void drawBandFrame(platform::PrintCanvas& c, const BandStyle& style, double x1, double y1,
                   double x2, double y2) {
  // The shade is filled with a clear pen so no outline is drawn, starting 0.01 inch in from the
  // top left; the brush is then set clear again so later rectangles are not filled.
  if (style.shadePercent > 0) {
    c.setLinePen(Qt::black, platform::PenStyle::Clear, platform::PenMode::Copy, 1);
    c.setFillBrush(style.shade(), platform::BrushStyle::Solid);
    c.drawRectangle(x1 + 0.01, y1 + 0.01, x2, y2);
    c.setFillBrush(Qt::white, platform::BrushStyle::Clear);
  }
  if (!style.left && !style.top && !style.right && !style.bottom) return;
  const int w = style.lineWidth;
  c.setLinePen(Qt::black, platform::PenStyle::Solid, platform::PenMode::Copy, -w);
  if (w >= 2) {
    // A thick line is drawn on its middle: moved in, it stays inside the band.
    const double dx = double(w) / std::max(1, c.deviceDpiX());
    const double dy = double(w) / std::max(1, c.deviceDpiY());
    x1 += dx;
    x2 -= dx;
    y1 += dy;
    y2 -= dy;
  }
  auto line = [&c](double ax, double ay, double bx, double by) {
    c.moveToPoint(ax, ay);
    c.lineToPoint(bx, by);
  };
  if (style.top) line(x1, y1, x2, y1);
  if (style.right) line(x2, y1, x2, y2);
  if (style.bottom) line(x1, y2, x2, y2);
  if (style.left) line(x1, y1, x1, y2);
}

// --- ReportRun ------------------------------------------------------------------

ReportRun::ReportRun(ReportDesign& design, data::Apollo& engine, int ppi, bool oneRecordPerPage)
    : design_(design), engine_(engine), ppi_(std::max(1, ppi)), onePerPage_(oneRecordPerPage) {
  // ppi_ is at least 1 so these divisions stay finite; pixel sizes become inches, and an unused
  // band takes no height. At 96 ppi a 48-pixel left margin gives l_ = 0.5 + 0.125 = 0.625.
  const ReportVars& v = design_.vars;
  const double p = ppi_;
  h_ = v.useHeader ? v.headerHeight / p : 0;
  d_ = v.useDetail ? v.detailHeight / p : 0;
  f_ = v.useFooter ? v.footerHeight / p : 0;
  l_ = v.leftMargin / p + kInset;
  r_ = v.rightMargin / p + kInset;
  t_ = v.topMargin / p;
  b_ = v.bottomMargin / p;
}

bool ReportRun::stopping(platform::PrintCanvas& canvas) const {
  // The canvas's own stop or the status window's request, when that hook is set.
  return canvas.stopped() || (stopRequested && stopRequested());
}

void ReportRun::BeforePrintReport(platform::PrintCanvas& canvas) {
  // started_ stays false until PrintTheReport sets the margins, so a page opened before then gets
  // no header or footer.
  started_ = false;
  canvas.resetToDefaults();
  // Every newPage from here on prints the header and footer and resets y_ to the section top.
  canvas.onNewPage = [this](platform::PrintCanvas& c) { PrintHeaderFooter(c); };
}

void ReportRun::PrintTheReport(platform::PrintCanvas& canvas) {
  started_ = true;
  records_ = 0;
  const ReportVars& v = design_.vars;
  canvas.setMarginLeft(l_);
  canvas.setMarginRight(r_);
  // The header and footer heights are taken out of the section, so body text runs only between
  // them.
  canvas.setMarginTop(t_ + h_);
  canvas.setMarginBottom(b_ + f_);
  canvas.resetSection();
  // Header and footer data is refreshed once per run, before the first page's bands are drawn
  // directly.
  design_.header().refreshData();
  design_.footer().refreshData();
  PrintHeaderFooter(canvas);
  data::RecordCursor* cursor = engine_.cursor();
  // A null cursor prints the header and footer only.
  while (cursor && !cursor->eof() && !stopping(canvas)) {
    if (v.useDetail) {
      // The detail band never splits: too little room moves it to a new page, whose onNewPage
      // resets y_.
      if (canvas.sectionBottom() - y_ < d_) canvas.newPage();
      // The frame is widened by kInset on each side to the full space between the margins, while
      // objects print from l_.
      drawBandFrame(canvas, v.bands[kDetailBand], canvas.sectionLeft() - kInset, y_,
                    canvas.sectionRight() + kInset, y_ + d_);
      design_.detail().refreshData();
      design_.detail().printObjects(canvas, l_, y_);
      y_ += d_;
    }
    if (v.useMemo) PrinttheMemo(canvas);
    ++records_;
    cursor->next();
    // No new page after the last record, so the report does not end on a blank page.
    if (onePerPage_ && !cursor->eof() && !stopping(canvas)) canvas.newPage();
    // Lets the status window process events between records.
    if (letEventsRun) letEventsRun();
  }
}

void ReportRun::PrintHeaderFooter(platform::PrintCanvas& canvas) {
  if (!started_) return;
  const ReportVars& v = design_.vars;
  const double left = canvas.sectionLeft() - kInset, right = canvas.sectionRight() + kInset;
  if (v.useHeader) {
    // The header takes the h_ reserved above the section, the footer below the f_ below it.
    const double top = canvas.sectionTop() - h_;
    drawBandFrame(canvas, v.bands[kHeaderBand], left, top, right, canvas.sectionTop());
    design_.header().printObjects(canvas, l_, top);
  }
  if (v.useFooter) {
    const double top = canvas.sectionBottom();
    drawBandFrame(canvas, v.bands[kFooterBand], left, top, right, top + f_);
    design_.footer().printObjects(canvas, l_, top);
  }
  // Body printing on each page starts at the section top.
  y_ = canvas.sectionTop();
}

void ReportRun::setMemoFont(platform::PrintCanvas& canvas) {
  const ReportVars& v = design_.vars;
  canvas.setTextFont(v.memoFontName, v.memoFontSize);
  canvas.setTextBold(v.memoBold);
  canvas.setTextItalic(v.memoItalic);
}

void ReportRun::PrinttheMemo(platform::PrintCanvas& canvas) {
  const ReportVars& v = design_.vars;
  // Lines are wrapped once per record; an empty or blank memo prints nothing, not even a frame.
  const QStringList lines = memoBandLines(engine_.getMemo(QStringLiteral("MEMO")), v);
  if (lines.isEmpty()) return;
  setMemoFont(canvas);
  // h is measured once in the memo font and used for all pages.
  const double h = canvas.currentLineHeight();
  qsizetype next = 0;
  while (next < lines.size() && !canvas.stopped()) {
    // Each pass prints one chunk on the current page: with 2.0 inches of room and h = 0.2, k is
    // 10, so a 25-line memo prints 10, then pages on.
    int k = wholeLines(canvas.sectionBottom() - y_, h);
    if (k == 0) {
      canvas.newPage();
      // Each newPage runs the header and footer printing in between, so the memo font is set again
      // before more lines are measured or printed.
      setMemoFont(canvas);
      // A page with no room for a line between header and footer still
      // takes one, so that the memo comes to an end.
      k = std::max(1, wholeLines(canvas.sectionBottom() - y_, h));
    }
    // k never exceeds the lines still to print.
    k = int(std::min<qsizetype>(k, lines.size() - next));
    const double descent = canvas.currentLineDescent();
    const double left = canvas.sectionLeft(), right = canvas.sectionRight();
    // The frame covers just this chunk: k lines plus one descent below the last baseline.
    drawBandFrame(canvas, v.bands[kMemoBand], left - kInset, y_, right + kInset,
                  y_ + k * h + descent);
    // The position starts one line above the chunk, at y_ - descent, and advanceLine steps down
    // before each line prints.
    canvas.setTextPosition(left, y_ - descent);
    for (int i = 0; i < k; ++i, ++next) {
      canvas.advanceLine();
      const QString& line = lines[next];
      // memoAlignment 1 prints right-aligned, 2 centred between the section edges, any other value
      // left-aligned.
      switch (v.memoAlignment) {
        case 1:
          canvas.printRightAt(line, right);
          break;
        case 2:
          canvas.printCenteredAt(line, left + (right - left) * 0.5);
          break;
        default:
          canvas.printLeftAt(line, left);
          break;
      }
      y_ += h;
    }
    // y_ ends at the frame's bottom edge.
    y_ += descent;
    if (next < lines.size()) {
      canvas.newPage();
      setMemoFont(canvas);
    }
  }
}

// --- TUserDefinedReportPrint ------------------------------------------------------

const printing::PrintStatusTexts& reportStatusTexts() {
  // Built once on first use and shared by every status window and job; the preview line reuses the
  // printing line.
  static const printing::PrintStatusTexts texts = [] {
    printing::PrintStatusTexts t;
    t.printCaption = QStringLiteral("Print Status");
    t.previewCaption = QStringLiteral("Preview Status");
    t.printingLine = QStringLiteral("Printing Page %p\r%0\r%1");
    t.previewingLine = t.printingLine;
    t.askCancel = QStringLiteral("Cancel Report Printing?");
    t.printCanceled = QStringLiteral("\rReport Print Canceled!");
    t.previewCanceled = QStringLiteral("\rReport Preview Canceled!");
    t.previewStopped = QStringLiteral("\rPreview Stopped at page %p!");
    t.printCompleted = QStringLiteral("\rReport Print Completed!");
    t.printFailed = QStringLiteral("\rReport Print Failed!");
    t.previewFailed = QStringLiteral("\rReport Preview Failed!");
    t.previewCompleted = QStringLiteral("\rReport Preview Ready!");
    return t;
  }();
  return texts;
}

TUserDefinedReportPrint::TUserDefinedReportPrint(platform::PrintCanvas& canvas, ReportRun& run,
                                                 bool preview, platform::Ui& ui,
                                                 platform::Help* help, QWidget* parent)
    : TPrintStatus(canvas, preview, reportStatusTexts(), ui, help, parent), run_(run) {
  setObjectName(QStringLiteral("TUserDefinedReportPrint"));
  statusLabel()->setObjectName(QStringLiteral("Label1"));
  // Cleared so no header or footer prints until BeforePrintReport installs its own hook.
  canvas.onNewPage = nullptr;
  canvas.onBeforePrint = [&run](platform::PrintCanvas& c) { run.BeforePrintReport(c); };
  canvas.onPrint = [&run](platform::PrintCanvas& c) { run.PrintTheReport(c); };
  // These hooks capture this window, so the destructor clears them before run can reach a
  // destroyed window.
  run.stopRequested = [this] { return stopRequested(); };
  run.letEventsRun = [] { QCoreApplication::processEvents(); };
}

TUserDefinedReportPrint::~TUserDefinedReportPrint() {
  run_.stopRequested = nullptr;
  run_.letEventsRun = nullptr;
}

// --- ReportPrintJob ------------------------------------------------------------------

ReportPrintJob::ReportPrintJob(ReportDesign& design, data::Apollo& engine, platform::Ui& ui,
                               const printing::PrintServices& services, ReportPrintHooks hooks)
    : design_(design), engine_(engine), ui_(ui), services_(services), hooks_(std::move(hooks)) {
  // Each hook left empty by the caller gets a default built on the printing services, so only
  // supplied hooks replace them.
  if (!hooks_.printerCanvas) {
    hooks_.printerCanvas = [this]() -> std::unique_ptr<platform::PrintCanvas> {
      return printing::makePrinterCanvas(services_);
    };
  }
  if (!hooks_.previewCanvas) {
    hooks_.previewCanvas = [this](const platform::PrintCanvas& printer) {
      return printing::makePreviewCanvas(services_, printer);
    };
  }
  if (!hooks_.runStatus) {
    // The default status window runs the report modally and returns its outcome once closed.
    hooks_.runStatus = [this](platform::PrintCanvas& canvas, ReportRun& run, bool preview) {
      TUserDefinedReportPrint window(canvas, run, preview, ui_, services_.help,
                                     services_.mainWindow);
      window.exec();
      return window.outcome();
    };
  }
  if (!hooks_.showPreview) {
    hooks_.showPreview = [this](std::shared_ptr<const platform::Recording> recording) {
      auto form = printing::makePreviewForm(services_, std::move(recording), nullptr);
      form->setWindowTitle(QStringLiteral("Preview Report"));
      form->setInitialZoom(1);
      form->exec();
    };
  }
}

void ReportPrintJob::SetPaperSizeFromReportVars(const ReportVars& vars, int ppi,
                                                platform::PrintCanvas& canvas) {
  const PaperMatch m = matchPaper(vars.pageWidth, vars.pageHeight, ppi);
  // Letter and A4 map to their own paper codes.
  switch (m.paper) {
    case ReportPaper::Letter:
      canvas.setPaperSize(1);
      break;
    case ReportPaper::A4:
      canvas.setPaperSize(9);
      break;
    case ReportPaper::Other: {
      // A page of no known size prints on a paper of its own size.
      const double a = double(vars.pageWidth) / ppi, b = double(vars.pageHeight) / ppi;
      // The smaller side is passed first; orientation is set separately below. 1152 by 768 pixels
      // at 96 ppi gives 8 by 12.
      canvas.setPaperSize(0, std::min(a, b), std::max(a, b));
      break;
    }
  }
  canvas.setOrientation(m.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

ReportJobEnd ReportPrintJob::DoPrintUserDefined(const ReportPrintRequest& request) {
  endLine_.clear();
  pages_ = records_ = 0;
  const int ppi = layout::screenPixelsPerInch();
  // The design is cleared first, so an empty path or one that names no file prints the cleared
  // design.
  design_.clear();
  if (!request.layoutPath.isEmpty() && QFileInfo(request.layoutPath).isFile()) {
    // A report that cannot be read would print its bands empty: the user
    // is told and nothing prints.
    QString error;
    if (!design_.load(request.layoutPath, ppi, &error, request.description)) {
      design_.clear();
      ui_.infoBox(error);
      return ReportJobEnd::Unreadable;
    }
  }
  design_.sizeBands(ppi);

  std::unique_ptr<platform::PrintCanvas> printer = hooks_.printerCanvas();
  printer->setTitle(QStringLiteral("Quillpost"));
  SetPaperSizeFromReportVars(design_.vars, ppi, *printer);
  // The print dialog is shown only for real printing when asked; cancelling it starts nothing.
  if (!request.preview && request.askPrintDialog && !printer->showPrintDialog())
    return ReportJobEnd::NotStarted;

  printing::RecordChoice choice(engine_, ui_);
  if (!choice.begin(request.scope, request.fromCurrent)) return ReportJobEnd::NotStarted;
  if (choice.refuseWhenEmpty()) return ReportJobEnd::NoRecords;

  // Lives to the end of the function, so the bands stay in printing mode through the run and the
  // preview.
  PrintingFlag printingFlag(design_);
  ReportRun run(design_, engine_, ppi, request.oneRecordPerPage);
  std::unique_ptr<platform::RecordingCanvas> recorder;
  platform::PrintCanvas* canvas = printer.get();
  if (request.preview) {
    // The preview records onto a canvas built from the printer canvas instead of printing.
    recorder = hooks_.previewCanvas(*printer);
    recorder->setTitle(QStringLiteral("Quillpost"));
    canvas = recorder.get();
  }
  const printing::PrintStatusOutcome outcome = hooks_.runStatus(*canvas, run, request.preview);
  // The callbacks capture the local run, so they are cleared before it goes out of scope.
  canvas->onBeforePrint = nullptr;
  canvas->onPrint = nullptr;
  canvas->onNewPage = nullptr;
  pages_ = canvas->currentPage();
  records_ = run.recordsPrinted();
  choice.restore();

  const printing::PrintStatusTexts& texts = reportStatusTexts();
  // Failure is checked before abort, and both return before any preview is shown.
  if (outcome.job.failed()) {
    endLine_ = request.preview ? texts.previewFailed : texts.printFailed;
    return ReportJobEnd::Failed;
  }
  if (outcome.job.aborted()) {
    endLine_ = request.preview ? texts.previewCanceled : texts.printCanceled;
    return ReportJobEnd::Aborted;
  }
  if (outcome.stopped) {
    endLine_ = texts.previewStopped;
  } else {
    endLine_ = request.preview ? texts.previewCompleted : texts.printCompleted;
  }
  // Only a completed or stopped preview is shown.
  if (request.preview) hooks_.showPreview(recorder->recording());
  return outcome.stopped ? ReportJobEnd::Stopped : ReportJobEnd::Completed;
}

}  // namespace reports
