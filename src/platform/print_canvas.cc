/*
 * Shared logic of the print canvas. runPrintJob resets the per-job state, opens the output through
 * the subclass hook startJob, raises onBeforePrint and then onPrint, and closes with finishJob.
 * Every drawing call made meanwhile becomes a page op in inches from the sheet's corner and passes
 * through emitOp, which drops ops once the job has stopped. Output failures from any hook are kept
 * in failure_, where the first one wins, and shown once when the job ends. Device rectangles
 * convert through the sheet's dpi, which is clamped to at least 1.
 */
#include "platform/print_canvas.h"

#include <QLabel>
#include <cmath>

#include "platform/canvas_painter.h"
#include "platform/page_sizes.h"
#include "platform/text_pages.h"
#include "platform/ui.h"

namespace platform {

double Sheet::widthInches() const {
  const QSizeF s = pageSizeInches(pageSize);
  // Landscape swaps the page size's sides, so an 8.5 x 11 inch size gives a width of 11.
  return orientation == QPageLayout::Landscape ? s.height() : s.width();
}

double Sheet::heightInches() const {
  const QSizeF s = pageSizeInches(pageSize);
  return orientation == QPageLayout::Landscape ? s.width() : s.height();
}

PrintCanvas::PrintCanvas() {
  // With the margins still 0, the section starts out as the whole default sheet.
  resetSection();
}

PrintCanvas::~PrintCanvas() = default;

// --- The job ---------------------------------------------------------------

JobResult PrintCanvas::runPrintJob() {
  // A second call during a job fails at once and leaves the running job's state alone; its error
  // is shown here because the display at the end is not reached.
  if (printing_) {
    const QString error = QStringLiteral("A print job is already running.");
    if (ui_) ui_->infoBox(error);
    return {JobOutcome::Failed, error};
  }
  printing_ = true;
  aborted_ = false;
  failure_.clear();
  // Page 1 is opened by startJob itself, so the counter starts at 1 rather than 0.
  currentPage_ = 1;
  textX_ = textY_ = 0;
  tabIndex_ = -1;
  // Margins set before the job are replaced by the default ones here.
  resetToDefaults();

  QString error;
  // Cancelled counts as aborted, not as a failure; on Failed neither the events nor finishJob run.
  switch (startJob(&error)) {
    case Start::Cancelled:
      aborted_ = true;
      break;
    case Start::Failed:
      failure_ = error.isEmpty() ? QStringLiteral("The print job could not be started.") : error;
      break;
    case Start::Started:
      updateStatus();
      if (onBeforePrint) onBeforePrint(*this);
      // onPrint is skipped when onBeforePrint aborted the job or failed it.
      if (!stopped() && onPrint) onPrint(*this);
      // A stopped job asks finishJob to discard its output; an error while finishing is kept only
      // if no earlier failure was recorded.
      if (!finishJob(stopped(), &error) && failure_.isEmpty()) {
        failure_ = error.isEmpty() ? QStringLiteral("The print job could not be finished.") : error;
      }
      break;
  }
  printing_ = false;
  // A failure outranks an abort: a job that was both aborted and failed reports Failed.
  if (!failure_.isEmpty()) {
    lastJob_ = {JobOutcome::Failed, failure_};
    // Here and nowhere else, so a failure at the start, on a new page or at
    // the end is shown exactly once.
    if (ui_) ui_->infoBox(failure_);
  } else if (aborted_) {
    lastJob_ = {JobOutcome::Aborted, QString()};
  } else {
    lastJob_ = {JobOutcome::Completed, QString()};
  }
  return lastJob_;
}

void PrintCanvas::newPage() {
  if (!printing_ || stopped()) return;
  // The counter moves before startPage so the implementation sees the new page number; if
  // startPage fails, the count stays raised and onNewPage is not raised.
  ++currentPage_;
  QString error;
  if (!startPage(&error)) {
    failJob(error.isEmpty() ? QStringLiteral("The printer did not accept a new page.") : error);
    return;
  }
  textX_ = textY_ = 0;
  tabIndex_ = -1;
  updateStatus();
  if (onNewPage) onNewPage(*this);
}

void PrintCanvas::abortJob() {
  // Outside a job this does nothing, and runPrintJob clears the flag anyway, so no abort carries
  // over into the next job.
  if (printing_) aborted_ = true;
}

void PrintCanvas::failJob(const QString& error) {
  // Only the first failure is kept, so the error that is shown is the one that stopped the job.
  if (failure_.isEmpty()) failure_ = error;
}

void PrintCanvas::setDefaultMargins(double left, double top, double right, double bottom) {
  defaultMargins_[0] = left;
  defaultMargins_[1] = top;
  defaultMargins_[2] = right;
  defaultMargins_[3] = bottom;
}

void PrintCanvas::resetToDefaults() {
  marginLeft_ = defaultMargins_[0];
  marginTop_ = defaultMargins_[1];
  marginRight_ = defaultMargins_[2];
  marginBottom_ = defaultMargins_[3];
  // This must follow the margin assignments, because resetSection reads them. linesPerInch_ is
  // kept; only the method goes back to Font.
  resetSection();
  originX_ = 0;
  lineHeightMethod_ = LineHeightMethod::Font;
}

// --- Status ----------------------------------------------------------------

void PrintCanvas::setStatusLabel(QLabel* label) {
  statusLabel_ = label;
}

QString PrintCanvas::statusLine() const {
  QString out;
  const QString& f = statusFormat_;
  for (int i = 0; i < f.size(); ++i) {
    if (f[i] == '%' && i + 1 < f.size()) {
      const QChar c = f[i + 1];
      if (c == 'p') {
        out += QString::number(currentPage_);
        ++i;
        continue;
      }
      if (c == '0' || c == '1') {
        const int line = c.digitValue();
        // statusText() hands out a mutable list that may have been shortened, so a missing line
        // adds nothing.
        if (line < statusText_.size()) out += statusText_[line];
        ++i;
        continue;
      }
    }
    out += f[i];
  }
  return out;
}

void PrintCanvas::updateStatus() {
  const QString line = statusLine();
  // The label gets the text converted for display, while the sink gets the raw line; a label that
  // has been deleted reads as null through the QPointer.
  if (statusLabel_) statusLabel_->setText(displayLineBreaks(line));
  if (statusSink_) statusSink_(line);
}

// --- The printer -------------------------------------------------------------

bool PrintCanvas::selectPrinterIndex(int index) {
  const QStringList names = printerNames();
  // An index out of range returns false without calling selectPrinter.
  if (index < 0 || index >= names.size()) return false;
  return selectPrinter(names[index]);
}

QString PrintCanvas::printerName() const {
  const QStringList names = printerNames();
  const int i = printerIndex();
  return i >= 0 && i < names.size() ? names[i] : QString();
}

QString PrintCanvas::paperName() const {
  return sheet_.pageSize.name();
}

bool PrintCanvas::setPaperSize(int code, double width, double height) {
  const std::optional<QPageSize> size =
      code == kCustomPaper ? customPageSize(width, height) : pageSizeForCode(code);
  // On an unknown code or an invalid custom size, the sheet keeps its paper.
  if (!size) return false;
  sheet_.pageSize = *size;
  return true;
}

// --- The sheet ---------------------------------------------------------------

void PrintCanvas::resetSection() {
  sectionLeft_ = marginLeft_;
  sectionTop_ = marginTop_;
  // The right and bottom edges are distances from the sheet's left and top, worked out from the
  // current sheet size.
  sectionRight_ = pageWidthInches() - marginRight_;
  sectionBottom_ = pageHeightInches() - marginBottom_;
}

// --- Lines -------------------------------------------------------------------

double PrintCanvas::currentLineHeight() const {
  if (lineHeightMethod_ == LineHeightMethod::LinesPerInch) return 1.0 / linesPerInch_;
  // For example, a 10-point font gives 1.2 x 10 / 72 = 0.1667 inch; 6 lines per inch gives 1/6
  // inch.
  return 1.2 * font_.points / 72.0;
}

double PrintCanvas::currentLineDescent() const {
  return fontDescentInches(font_);
}

void PrintCanvas::setTextPosition(double x, double y) {
  textX_ = x;
  textY_ = y;
}

void PrintCanvas::firstLine() {
  // The baseline is placed so that the line's top, which is the baseline minus (height - descent),
  // touches the section's top.
  textY_ = sectionTop_ + currentLineHeight() - currentLineDescent();
  textX_ = sectionLeft_;
  tabIndex_ = -1;
}

void PrintCanvas::advanceLine() {
  textY_ += currentLineHeight();
  textX_ = sectionLeft_;
  tabIndex_ = -1;
}

int PrintCanvas::linesRemaining() const {
  // Room runs from the bottom of the current line's descent to the section's bottom. With the
  // bottom at 10, the baseline at 9, a descent of 0.05 and a height of 0.2, that is 0.95 / 0.2 =
  // 4.75, so 4 lines.
  const double room = sectionBottom_ - (textY_ + currentLineDescent());
  if (room <= 0) return 0;
  // A hair of slack so that a section of exactly n lines holds n.
  return static_cast<int>(std::floor(room / currentLineHeight() + 1e-9));
}

// --- Text --------------------------------------------------------------------

void PrintCanvas::setTextFont(const QString& name, double points) {
  // The whole FontSettings is replaced, so bold, italic, colour and angle go back to their
  // defaults.
  font_ = FontSettings{};
  font_.name = name;
  font_.points = points;
}

double PrintCanvas::measureTextWidth(const QString& text) const {
  return textWidthInches(text, font_);
}

void PrintCanvas::printAligned(const QString& text, double x, TextAlign align) {
  if (text.isEmpty()) return;
  const double width = align == TextAlign::Left ? 0 : measureTextWidth(text);
  // back is how far the start lies before x along the baseline: 0 for left, half the width for
  // centre, the whole width for right. A right-aligned text 2 inches wide at angle 0 starts at x -
  // 2; at 90 degrees it starts at (x, baseline + 2).
  const double back = align == TextAlign::Left ? 0 : align == TextAlign::Center ? width / 2 : width;
  // The start moves back along the baseline, which turns with the text.
  const double radians = font_.angle * M_PI / 180.0;
  TextOp op;
  op.x = x + originX_;
  op.baseline = textY_;
  op.align = align;
  op.start = QPointF(op.x - back * std::cos(radians), textY_ + back * std::sin(radians));
  op.text = text;
  op.font = font_;
  emitOp(std::move(op));
}

void PrintCanvas::printText(const QString& text) {
  // With one tab stop, "A\tB\tC" prints A at TextX, B in the cell, and C straight after the cell's
  // end, because once the stops run out the rest continues inline.
  const QStringList parts = text.split('\t');
  for (int i = 0; i < parts.size(); ++i) {
    if (i == 0) {
      printAligned(parts[0], textX_, TextAlign::Left);
      textX_ += measureTextWidth(parts[0]);
    } else if (nextTab()) {
      printTab(parts[i]);
    } else {
      printAligned(parts[i], textX_, TextAlign::Left);
      textX_ += measureTextWidth(parts[i]);
    }
  }
}

void PrintCanvas::printTextLine(const QString& text) {
  printText(text);
  advanceLine();
}

void PrintCanvas::printLeftAt(const QString& text, double x) {
  printAligned(text, x, TextAlign::Left);
}

void PrintCanvas::printCenteredAt(const QString& text, double x) {
  printAligned(text, x, TextAlign::Center);
}

void PrintCanvas::printRightAt(const QString& text, double x) {
  printAligned(text, x, TextAlign::Right);
}

void PrintCanvas::drawTextInRect(const QRect& deviceRect, double x, double y, const QString& text) {
  TextInRectOp op;
  // The clip comes from device pixels and only the text's corner gets the horizontal origin.
  op.clip = fromDevice(deviceRect);
  op.topLeft = QPointF(x + originX_, y);
  op.text = text;
  op.font = font_;
  op.brush = brush_;
  emitOp(std::move(op));
}

// --- Tabs --------------------------------------------------------------------

void PrintCanvas::clearTabs() {
  tabs_.clear();
  tabIndex_ = -1;
}

void PrintCanvas::addTab(double start, TabJustify justify, double width, int margin, int boxLines,
                         int shade) {
  TabStop t;
  if (start >= 0) {
    t.start = start;
  } else {
    // Chained stops start at the section's left as it is when the stop is added. With the left at
    // 0.5 and widths 1 and 2, the starts are 0.5 and 1.5.
    t.start = tabs_.empty() ? sectionLeft_ : tabs_.back().start + tabs_.back().width;
  }
  t.justify = justify;
  t.width = width;
  // Hundredths become inches, so 25 gives 0.25.
  t.margin = margin / 100.0;
  t.boxLines = boxLines;
  t.shade = std::clamp(shade, 0, 100);
  tabs_.push_back(t);
}

bool PrintCanvas::nextTab() {
  if (tabIndex_ + 1 >= static_cast<int>(tabs_.size())) return false;
  ++tabIndex_;
  // The stop is copied into cell_, so changes through currentTab() affect this one cell only. An
  // index of -1 means before the first stop; it is reset by each new line, each new page,
  // clearTabs and restoreTabs.
  cell_ = tabs_[tabIndex_];
  textX_ = cell_.start;
  return true;
}

void PrintCanvas::printTab(const QString& text) {
  const double left = cell_.start;
  const double right = left + cell_.width;
  // The cell spans the whole line, from the line's top down to the descent below the baseline.
  const double top = textY_ - (currentLineHeight() - currentLineDescent());
  const double bottom = textY_ + currentLineDescent();
  const PenSettings savedPen = pen_;
  if (cell_.shade > 0) {
    ShapeOp fill;
    fill.rect = QRectF(QPointF(left + originX_, top), QPointF(right + originX_, bottom));
    fill.pen.style = PenStyle::Clear;
    // For example, a shade of 25 gives grey round(255 x 75 / 100) = 191. The fill comes first, so
    // the box lines and the text are drawn over it.
    const int grey = qRound(255 * (100 - cell_.shade) / 100.0);
    fill.brush = BrushSettings{QColor(grey, grey, grey), BrushStyle::Solid};
    emitOp(std::move(fill));
  }
  auto edge = [&](double x1, double y1, double x2, double y2) {
    emitOp(LineOp{QPointF(x1 + originX_, y1), QPointF(x2 + originX_, y2), savedPen});
  };
  if (cell_.boxLines & BoxLeft) edge(left, top, left, bottom);
  if (cell_.boxLines & BoxRight) edge(right, top, right, bottom);
  if (cell_.boxLines & BoxTop) edge(left, top, right, top);
  if (cell_.boxLines & BoxBottom) edge(left, bottom, right, bottom);
  switch (cell_.justify) {
    case TabJustify::Left:
      printAligned(text, left + cell_.margin, TextAlign::Left);
      break;
    case TabJustify::Center:
      printAligned(text, (left + right) / 2, TextAlign::Center);
      break;
    case TabJustify::Right:
      printAligned(text, right - cell_.margin, TextAlign::Right);
      break;
  }
  textX_ = right;
}

void PrintCanvas::saveTabs(int slot) {
  // This overwrites the slot; the current cell and the tab index are not saved.
  savedTabs_[slot] = tabs_;
}

bool PrintCanvas::restoreTabs(int slot) {
  auto it = savedTabs_.find(slot);
  if (it == savedTabs_.end()) return false;
  tabs_ = it.value();
  tabIndex_ = -1;
  return true;
}

// --- Drawing -----------------------------------------------------------------

void PrintCanvas::setLinePen(const QColor& color, PenStyle style, PenMode mode, int width) {
  const double pixel = 1.0 / std::max(1, sheet_.dpiX);
  // At 600 dpi a width of 3 gives 0.005 inch and -2 gives 0.02 inch; 0 is raised to one pixel. A
  // dpi of 0 is treated as 1, so there is no division by zero.
  double inches = width < 0 ? -width / 100.0 : width * pixel;
  pen_ = PenSettings{color, style, mode, std::max(inches, pixel)};
}

void PrintCanvas::setFillBrush(const QColor& color, BrushStyle style) {
  brush_ = BrushSettings{color, style};
}

QRectF PrintCanvas::inchRect(double x1, double y1, double x2, double y2) const {
  // Normalizing lets the two corners come in any order.
  return QRectF(QPointF(x1 + originX_, y1), QPointF(x2 + originX_, y2)).normalized();
}

QRectF PrintCanvas::fromDevice(const QRect& r) const {
  const double dx = std::max(1, sheet_.dpiX);
  const double dy = std::max(1, sheet_.dpiY);
  // At 600 dpi, (600, 300, 1200, 600) becomes (1, 0.5, 2, 1) inches; no origin is added.
  return QRectF(r.x() / dx, r.y() / dy, r.width() / dx, r.height() / dy);
}

void PrintCanvas::drawRectangle(double x1, double y1, double x2, double y2) {
  emitOp(ShapeOp{ShapeKind::Rectangle, inchRect(x1, y1, x2, y2), 0, 0, pen_, brush_});
}

void PrintCanvas::drawEllipse(double x1, double y1, double x2, double y2) {
  emitOp(ShapeOp{ShapeKind::Ellipse, inchRect(x1, y1, x2, y2), 0, 0, pen_, brush_});
}

void PrintCanvas::drawRoundRect(double x1, double y1, double x2, double y2, double cornerWidth,
                                double cornerHeight) {
  emitOp(ShapeOp{ShapeKind::RoundRect, inchRect(x1, y1, x2, y2), cornerWidth, cornerHeight, pen_,
                 brush_});
}

void PrintCanvas::moveToPoint(double x, double y) {
  // The origin is applied when the point is stored, so changing it between a move and a line
  // shifts only the line's end.
  penPos_ = QPointF(x + originX_, y);
}

void PrintCanvas::lineToPoint(double x, double y) {
  const QPointF to(x + originX_, y);
  emitOp(LineOp{penPos_, to, pen_});
  // The end becomes the next start, so successive calls draw a connected polyline with the pen
  // current at each call.
  penPos_ = to;
}

void PrintCanvas::drawBitmap(double x1, double y1, double x2, double y2, const QImage& image) {
  if (image.isNull()) return;
  emitOp(BitmapOp{inchRect(x1, y1, x2, y2), image});
}

QRect PrintCanvas::toDeviceRect(double x1, double y1, double x2, double y2) const {
  const QRectF r = inchRect(x1, y1, x2, y2);
  const int left = qRound(r.left() * sheet_.dpiX);
  const int top = qRound(r.top() * sheet_.dpiY);
  const int right = qRound(r.right() * sheet_.dpiX);
  const int bottom = qRound(r.bottom() * sheet_.dpiY);
  // Each edge is rounded on its own, so rectangles that share an inch edge also share a pixel
  // edge. At 600 dpi, x from 1 to 2.5 gives 600 to 1500, a width of 900.
  return QRect(left, top, right - left, bottom - top);
}

void PrintCanvas::drawGraphic(const QRect& deviceRect, const QByteArray& svg) {
  emitOp(GraphicOp{fromDevice(deviceRect), svg});
}

int PrintCanvas::drawTextPage(const QTextDocument& doc, const PageLayout& page, int start,
                              const QRectF& inches) {
  // The document is laid out again on every call. The op's start is the start of the page that
  // holds start, which need not be start itself.
  auto pages = std::make_shared<const TextPages>(doc, page);
  TextPageOp op;
  op.rect = inches.translated(originX_, 0).normalized();
  op.start = pages->pageStart(pages->pageOf(start));
  op.next = pages->nextStart(start);
  op.text = pages->pageText(start);
  op.pages = std::move(pages);
  // next is read before op is moved away, and it is returned even when a stopped job drops the op.
  const int next = op.next;
  emitOp(std::move(op));
  return next;
}

void PrintCanvas::drawOp(const PageOp& op) {
  // A recorded op already carries the origin, so it goes out unchanged without adding the origin
  // again.
  emitOp(op);
}

void PrintCanvas::emitOp(PageOp op) {
  // Drawing outside a job goes to the implementation too (tests log without
  // running a job), but a stopped job takes nothing more.
  if (printing_ && stopped()) return;
  put(op);
}

}  // namespace platform
