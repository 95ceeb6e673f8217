// The print canvas: everything the program prints or previews is drawn
// through it, with positions in inches from the physical sheet's top-left
// corner (never from the printer's printable area, so a design lands in the
// same place on every printer and in every PDF).
//
// This class keeps the job, the status line, the sheet, margins, section,
// line and text state, tab stops, pen and brush, and turns every drawing call
// into a page item (canvas_ops.h). What happens to the items is the
// implementation's: PrinterCanvas paints them on a printer or into a PDF
// file, RecordingCanvas keeps them for the preview, LoggingCanvas writes a
// line per call for tests.
//
// Device rectangles (toDeviceRect, drawTextInRect, drawGraphic) are printer
// pixels counted from the sheet's corner too, never from the printable area.
// Where a design's algorithm adds the printer's unprintable border to turn
// device pixels back into a position (UnprintableTop, a letter's physical
// offsets), that term is 0 here: use deviceOffsetLeft() and
// deviceOffsetTop(), never unprintableLeft() or unprintableTop().
//
// Failures are shown to the user by the canvas, once, when the job ends
// (through the Ui it was given); print runs only set their status text.
#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/canvas_ops.h"
#include "platform/page_layout.h"

class QLabel;
class QTextDocument;

namespace platform {

class Ui;

enum class JobOutcome { Completed, Aborted, Failed };

// How a job ended. A failed job carries the error's text.
struct JobResult {
  JobOutcome outcome = JobOutcome::Completed;
  QString error;

  bool completed() const { return outcome == JobOutcome::Completed; }
  bool aborted() const { return outcome == JobOutcome::Aborted; }
  bool failed() const { return outcome == JobOutcome::Failed; }
};

enum class LineHeightMethod { Font, LinesPerInch };
enum class TabJustify { Left, Center, Right };

// Box lines of a tab cell; combine with |.
enum BoxLines { BoxNone = 0, BoxLeft = 1, BoxRight = 2, BoxTop = 4, BoxBottom = 8, BoxAll = 15 };

struct TabStop {
  double start = 0;  // inches from the sheet's left edge (before the origin)
  TabJustify justify = TabJustify::Left;
  double width = 1;   // inches
  double margin = 0;  // inner margin, inches
  int boxLines = BoxNone;
  int shade = 0;  // percent of black behind the cell, 0 none
};

class PrintCanvas {
 public:
  using Event = std::function<void(PrintCanvas&)>;

  // addTab's start for a stop that begins where the previous one ends.
  static constexpr double kAfterPrevious = -1;

  PrintCanvas();
  virtual ~PrintCanvas();
  PrintCanvas(const PrintCanvas&) = delete;
  PrintCanvas& operator=(const PrintCanvas&) = delete;

  // --- The job -----------------------------------------------------------
  void setTitle(const QString& title) { title_ = title; }
  const QString& title() const { return title_; }
  void setCopies(int copies) { copies_ = copies < 1 ? 1 : copies; }
  int copies() const { return copies_; }
  virtual void setOrientation(QPageLayout::Orientation o) { sheet_.orientation = o; }
  QPageLayout::Orientation orientation() const { return sheet_.orientation; }

  // Raised by runPrintJob in this order; onPrint draws the pages. onNewPage
  // follows every newPage.
  Event onBeforePrint;
  Event onPrint;
  Event onNewPage;

  // Runs a job: starts the output, raises the events, finishes the output.
  // Completed, aborted (abortJob, or the user cancelled a question the
  // output asked) or failed with the error's text, which the canvas has
  // shown by then (callers do not show it again). A job starts from the
  // defaults (resetToDefaults), so margins other than the default ones
  // belong in onBeforePrint. A PDF file holds one copy whatever copies()
  // says.
  JobResult runPrintJob();
  // The next sheet: CurrentPage + 1, then onNewPage.
  void newPage();
  int currentPage() const { return currentPage_; }
  // Ends the running job; its output is thrown away.
  void abortJob();
  bool aborted() const { return aborted_; }
  // A job that failed or was aborted draws nothing more; loops that walk
  // records stop when this turns true.
  bool stopped() const { return aborted_ || !failure_.isEmpty(); }
  bool printing() const { return printing_; }
  const JobResult& lastJob() const { return lastJob_; }
  // Margins back to the default margins, section := margins, origin 0,
  // line height from the font.
  void resetToDefaults();
  // The margins every job starts with and resetToDefaults restores; 0
  // unless a caller gives its own (a printout that keeps half an inch free
  // on the right and at the bottom gives 0, 0, 0.5, 0.5).
  void setDefaultMargins(double left, double top, double right, double bottom);
  double defaultMarginLeft() const { return defaultMargins_[0]; }
  double defaultMarginTop() const { return defaultMargins_[1]; }
  double defaultMarginRight() const { return defaultMargins_[2]; }
  double defaultMarginBottom() const { return defaultMargins_[3]; }

  // Where failures are shown; none shows nothing (tests, replays that
  // report elsewhere).
  void setUi(Ui* ui) { ui_ = ui; }
  Ui* ui() const { return ui_; }

  // --- Status ------------------------------------------------------------
  // "%p" becomes the page, "%0" and "%1" the status text lines.
  void setStatusFormat(const QString& format) { statusFormat_ = format; }
  const QString& statusFormat() const { return statusFormat_; }
  QStringList& statusText() { return statusText_; }
  void setStatusLabel(QLabel* label);
  void setStatusSink(std::function<void(const QString&)> sink) { statusSink_ = std::move(sink); }
  QString statusLine() const;
  // Shows statusLine in the label; also done at the start of a job and on
  // every new page.
  void updateStatus();

  // --- The printer -------------------------------------------------------
  // The canvas's own sheet (recorder, logger) has no printers; PrinterCanvas
  // answers for the system's.
  virtual QStringList printerNames() const { return {}; }
  virtual int printerIndex() const { return -1; }
  virtual bool selectPrinter(const QString& name) { return false; }
  bool selectPrinterIndex(int index);
  QString printerName() const;
  // Paper sources and papers by name.
  virtual QStringList binNames() const { return {}; }
  virtual QString binName() const { return {}; }
  virtual bool selectBin(const QString& name) { return false; }
  virtual QStringList paperNames() const { return {}; }
  virtual QString paperName() const;
  virtual bool selectPaper(const QString& name) { return false; }
  // A paper code (1 letter, 9 A4, 11 A5, the envelope codes; page_sizes.h),
  // or 0 with the width and height in inches. False for an unknown code or
  // a custom size that is not positive.
  virtual bool setPaperSize(int code, double width = 0, double height = 0);
  // Reads the printer's settings again (after a setup dialog elsewhere).
  virtual void refreshPrinter() {}
  // False when the user cancels.
  virtual bool showPrintDialog() { return true; }
  virtual bool showPrinterSetupDialog() { return true; }

  // --- The sheet ---------------------------------------------------------
  const Sheet& sheet() const { return sheet_; }
  // Takes another canvas's sheet (a preview takes the printer's).
  virtual void setSheet(const Sheet& sheet) { sheet_ = sheet; }
  double pageWidthInches() const { return sheet_.widthInches(); }
  double pageHeightInches() const { return sheet_.heightInches(); }
  double unprintableLeft() const { return sheet_.unprintableLeft; }
  double unprintableTop() const { return sheet_.unprintableTop; }
  double unprintableRight() const { return sheet_.unprintableRight; }
  double unprintableBottom() const { return sheet_.unprintableBottom; }
  int deviceDpiX() const { return sheet_.dpiX; }
  int deviceDpiY() const { return sheet_.dpiY; }
  // What a design's algorithm adds in place of the printer's unprintable
  // border when it turns device pixels into inches: device rectangles count
  // from the sheet's corner, so this is 0 on every printer, in every PDF and
  // in the preview.
  static constexpr double deviceOffsetLeft() { return 0; }
  static constexpr double deviceOffsetTop() { return 0; }

  // Margins are distances from the sheet's edges.
  double marginLeft() const { return marginLeft_; }
  double marginTop() const { return marginTop_; }
  double marginRight() const { return marginRight_; }
  double marginBottom() const { return marginBottom_; }
  void setMarginLeft(double v) { marginLeft_ = v; }
  void setMarginTop(double v) { marginTop_ = v; }
  void setMarginRight(double v) { marginRight_ = v; }
  void setMarginBottom(double v) { marginBottom_ = v; }
  // The section is a rectangle of positions from the sheet's top-left
  // corner; resetSection makes it the area inside the margins.
  double sectionLeft() const { return sectionLeft_; }
  double sectionTop() const { return sectionTop_; }
  double sectionRight() const { return sectionRight_; }
  double sectionBottom() const { return sectionBottom_; }
  void setSectionLeft(double v) { sectionLeft_ = v; }
  void setSectionTop(double v) { sectionTop_ = v; }
  void setSectionRight(double v) { sectionRight_ = v; }
  void setSectionBottom(double v) { sectionBottom_ = v; }
  void resetSection();
  // x added to every later horizontal position.
  void setHorizontalOrigin(double x) { originX_ = x; }
  double horizontalOrigin() const { return originX_; }

  // --- Lines -------------------------------------------------------------
  void setLineHeightMethod(LineHeightMethod m) { lineHeightMethod_ = m; }
  LineHeightMethod lineHeightMethod() const { return lineHeightMethod_; }
  void setLinesPerInch(double lpi) { linesPerInch_ = lpi > 0 ? lpi : 6; }
  // Font: 1.2 x points / 72 inch.
  double currentLineHeight() const;
  double currentLineDescent() const;
  double textX() const { return textX_; }
  double textY() const { return textY_; }  // the baseline
  void setTextPosition(double x, double y);
  // Baseline at SectionTop + line height - descent, x at SectionLeft.
  void firstLine();
  // One line down, x at SectionLeft.
  void advanceLine();
  // Whole lines left between the current line and SectionBottom.
  int linesRemaining() const;

  // --- Text --------------------------------------------------------------
  // Sets the font and resets bold, italic, underline, colour and angle.
  void setTextFont(const QString& name, double points);
  void setTextBold(bool on) { font_.bold = on; }
  void setTextItalic(bool on) { font_.italic = on; }
  void setTextUnderline(bool on) { font_.underline = on; }
  void setTextStrikeOut(bool on) { font_.strikeOut = on; }
  void setTextColor(const QColor& c) { font_.color = c; }
  // Degrees, counter-clockwise around the text's start.
  void setTextAngle(double degrees) { font_.angle = degrees; }
  const FontSettings& textFont() const { return font_; }

  // At TextX on the current baseline; TextX moves past the text. A tab
  // character goes on to the next tab stop and prints the rest in its cell.
  void printText(const QString& text);
  void printTextLine(const QString& text);
  // On the current baseline, starting, centred or ending at x.
  void printLeftAt(const QString& text, double x);
  void printCenteredAt(const QString& text, double x);
  void printRightAt(const QString& text, double x);
  // The text's top-left corner at (x, y) inches, clipped to a device
  // rectangle (printer pixels from the sheet corner), which is filled with
  // the brush first unless the brush is clear. A text angle turns the text
  // counter-clockwise about that corner: at 90 the corner goes at the
  // rectangle's bottom-left and the text reads upwards, at 180 at its
  // bottom-right upside down, at 270 at its top-right reading downwards.
  void drawTextInRect(const QRect& deviceRect, double x, double y, const QString& text);
  double measureTextWidth(const QString& text) const;

  // --- Tabs --------------------------------------------------------------
  void clearTabs();
  // start in inches or kAfterPrevious; margin in hundredths of an inch;
  // boxLines of BoxLines; shade percent (0 none).
  void addTab(double start, TabJustify justify, double width, int margin, int boxLines, int shade);
  // Moves to the next tab stop of the line (TextX at its start); false when
  // there is none. currentTab() may then be changed for this one cell.
  bool nextTab();
  TabStop& currentTab() { return cell_; }
  // Prints into the current tab cell: shading, box lines, the text placed by
  // the cell's justification and margin; TextX moves to the cell's end.
  void printTab(const QString& text);
  void saveTabs(int slot);
  // False when nothing was saved in the slot.
  bool restoreTabs(int slot);
  const std::vector<TabStop>& tabs() const { return tabs_; }

  // --- Drawing -----------------------------------------------------------
  // width in device pixels, or negative in hundredths of an inch; never
  // thinner than one pixel.
  void setLinePen(const QColor& color, PenStyle style, PenMode mode, int width);
  void setFillBrush(const QColor& color, BrushStyle style);
  const PenSettings& pen() const { return pen_; }
  const BrushSettings& brush() const { return brush_; }
  void drawRectangle(double x1, double y1, double x2, double y2);
  void drawEllipse(double x1, double y1, double x2, double y2);
  void drawRoundRect(double x1, double y1, double x2, double y2, double cornerWidth,
                     double cornerHeight);
  void moveToPoint(double x, double y);
  void lineToPoint(double x, double y);
  // The image stretched over the rectangle.
  void drawBitmap(double x1, double y1, double x2, double y2, const QImage& image);
  // Printer pixels from the sheet corner.
  QRect toDeviceRect(double x1, double y1, double x2, double y2) const;
  // An SVG picture drawn into a device rectangle.
  void drawGraphic(const QRect& deviceRect, const QByteArray& svg);
  // The page of doc that holds character position start, laid out on
  // page's text area and drawn scaled into the rectangle (inches from the
  // sheet corner) as text; returns the next page's start, or 0 when the
  // document ends on this page (a stopped job draws nothing but still
  // answers, so page loops end).
  int drawTextPage(const QTextDocument& doc, const PageLayout& page, int start,
                   const QRectF& inches);
  // A recorded page item, drawn as it was recorded.
  void drawOp(const PageOp& op);

 protected:
  enum class Start { Started, Cancelled, Failed };
  // Opens the output. Cancelled when the user declined (say a file name);
  // Failed with *error set otherwise.
  virtual Start startJob(QString* error) = 0;
  // Begins the sheet for currentPage() > 1; false with *error on failure.
  virtual bool startPage(QString* error) = 0;
  // Ends the output; discard throws it away (aborted or failed). False with
  // *error when finishing a kept output fails.
  virtual bool finishJob(bool discard, QString* error) = 0;
  virtual void put(const PageOp& op) = 0;
  Sheet& mutableSheet() { return sheet_; }
  // Implementations report an output failure in the middle of a job.
  void failJob(const QString& error);

 private:
  void emitOp(PageOp op);
  void printAligned(const QString& text, double x, TextAlign align);
  QRectF inchRect(double x1, double y1, double x2, double y2) const;
  QRectF fromDevice(const QRect& r) const;

  QString title_;
  int copies_ = 1;
  Ui* ui_ = nullptr;
  bool printing_ = false;
  bool aborted_ = false;
  QString failure_;
  int currentPage_ = 0;
  JobResult lastJob_;

  QString statusFormat_;
  QStringList statusText_{QString(), QString()};
  std::function<void(const QString&)> statusSink_;
  QPointer<QLabel> statusLabel_;

  Sheet sheet_;
  double marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
  double defaultMargins_[4] = {0, 0, 0, 0};  // left, top, right, bottom
  double sectionLeft_ = 0, sectionTop_ = 0, sectionRight_ = 0, sectionBottom_ = 0;
  double originX_ = 0;

  LineHeightMethod lineHeightMethod_ = LineHeightMethod::Font;
  double linesPerInch_ = 6;
  double textX_ = 0;
  double textY_ = 0;
  FontSettings font_;

  std::vector<TabStop> tabs_;
  int tabIndex_ = -1;
  TabStop cell_;
  QHash<int, std::vector<TabStop>> savedTabs_;

  PenSettings pen_;
  BrushSettings brush_;
  QPointF penPos_;
};

}  // namespace platform
