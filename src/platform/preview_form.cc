/*
 * Shows one page of a Recording at a time as an image rendered at the zoom's pixels per inch,
 * inside a scroll area. Zoom buttons, clicks on the page and page buttons change zoom_ or page_,
 * and each change ends in redraw, which renders the page again and updates the title. Print and
 * Save as PDF replay the same recording to a given PrintCanvas or to a PDF-only PrinterCanvas.
 * Their buttons stay hidden until setPrintCanvas or setUi gets a non-null value. The first show
 * restores the window placement, shows the page buttons only for two or more pages and applies
 * initialZoom_. done saves the placement.
 */
#include "platform/preview_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/help_buttons.h"
#include "platform/printer_canvas.h"
#include "platform/qt_printers.h"
#include "platform/ui.h"

namespace platform {
namespace {

// Pixels the Up and Down keys scroll.
constexpr int kScrollStep = 20;

// Uses 96 when the widget has no screen.
double screenPixelsPerInch(const QWidget* w) {
  const QScreen* screen = w->screen();
  return screen ? screen->logicalDotsPerInchY() : 96;
}

}  // namespace

// The wider white stroke goes under the black one, leaving a white rim. The hot spot is the lens
// centre at (12, 12), so a click zooms at the point the lens marks.
QCursor magnifyCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Handle first, then the lens over it; a white rim keeps it visible on
  // black print.
  p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(29, 29));
  p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(29, 29));
  p.setPen(QPen(Qt::white, 4));
  p.setBrush(QColor(255, 255, 255, 160));
  p.drawEllipse(QPointF(12, 12), 9, 9);
  p.setPen(QPen(Qt::black, 2));
  p.drawEllipse(QPointF(12, 12), 9, 9);
  p.end();
  return QCursor(pixmap, 12, 12);
}

// A null recording is replaced with an empty one, so recording_ is never null. zoom_ takes the
// sheet size in inches from that recording and the screen's logical dots per inch.
TPreviewForm::TPreviewForm(std::shared_ptr<const Recording> recording, Help* help, QWidget* parent)
    : QDialog(parent),
      recording_(recording ? std::move(recording) : std::make_shared<Recording>()),
      zoom_(QSizeF(recording_->sheet.widthInches(), recording_->sheet.heightInches()),
            screenPixelsPerInch(this)) {
  setObjectName("TPreviewForm");
  setWindowTitle("Label Preview");
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  resize(800, 600);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("ScrollBox");
  scroll_->setWhatsThis(
      "The page as it will print. Scroll, or use the Up and Down keys, to see "
      "the rest of it.");
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->verticalScrollBar()->setSingleStep(kScrollStep);
  scroll_->horizontalScrollBar()->setSingleStep(kScrollStep);
  pageWidget_ = new QLabel;
  pageWidget_->setObjectName("PageArea");
  pageWidget_->setCursor(magnifyCursor());
  pageWidget_->setWhatsThis(
      "The page as it will print. Click to zoom in; click with the right "
      "mouse button to zoom out.");
  // Lets eventFilter see presses on the page, so clicks zoom in or out.
  pageWidget_->installEventFilter(this);
  scroll_->setWidget(pageWidget_);

  auto* bar = new QHBoxLayout;
  bar->addWidget(addButton("sbZoomIn", "Zoom In", "Shows the page larger.", &TPreviewForm::zoomIn));
  bar->addWidget(
      addButton("sbZoomOut", "Zoom Out", "Shows the page smaller.", &TPreviewForm::zoomOut));
  bar->addWidget(addButton("sbZoomPageWidth", "Page Width",
                           "Fits the width of the page into the window.",
                           &TPreviewForm::zoomPageWidth));
  bar->addWidget(addButton("sbZoomPage", "Whole Page", "Fits the whole page into the window.",
                           &TPreviewForm::zoomWholePage));
  bar->addWidget(
      addButton("sbZoom100", "100%", "Shows the page at its actual size.", &TPreviewForm::zoom100));
  bar->addSpacing(12);
  firstButton_ =
      addButton("sbFirstPage", "First", "Goes to the first page.", &TPreviewForm::firstPage);
  prevButton_ = addButton("sbPrevPage", "Previous", "Goes to the previous page.",
                          &TPreviewForm::previousPage);
  nextButton_ = addButton("sbNextPage", "Next", "Goes to the next page.", &TPreviewForm::nextPage);
  lastButton_ = addButton("sbLastPage", "Last", "Goes to the last page.", &TPreviewForm::lastPage);
  for (QToolButton* b : {firstButton_, prevButton_, nextButton_, lastButton_}) bar->addWidget(b);
  bar->addSpacing(12);
  // The result of the job is not shown anywhere from this button.
  printButton_ = addButton("PrintButton", "Print", "Prints these pages on the printer.",
                           [](TPreviewForm* f) { f->printRecording(); });
  pdfButton_ = addButton("SavePdfButton", "Save as PDF", "Saves these pages as a PDF file.",
                         [](TPreviewForm* f) { f->saveAsPdf(); });
  bar->addWidget(printButton_);
  bar->addWidget(pdfButton_);
  // Both stay hidden until setPrintCanvas or setUi makes them visible.
  printButton_->hide();
  pdfButton_->hide();
  bar->addStretch();
  okButton_ = new QPushButton("Ok", this);
  okButton_->setObjectName("ReturnButton");
  okButton_->setDefault(true);
  okButton_->setFocusPolicy(Qt::NoFocus);
  okButton_->setWhatsThis("Closes the preview.");
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  const HelpButtons helpButtons =
      makeHelpButtons(this, help, kPreviewHelpContext,
                      "Opens help on the preview: zooming, turning pages, printing and saving.");
  // Like the tools, they leave the keys to the window.
  helpButtons.help->setFocusPolicy(Qt::NoFocus);
  helpButtons.mouseHelp->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(helpButtons.mouseHelp);
  bar->addWidget(okButton_);
  bar->addWidget(helpButtons.help);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll_, 1);
  layout->addLayout(bar);
}

TPreviewForm::~TPreviewForm() = default;

// The action receives the form, so member functions and lambdas can both be passed. The connection
// captures this.
QToolButton* TPreviewForm::addButton(const QString& name, const QString& text,
                                     const QString& whatsThis,
                                     std::function<void(TPreviewForm*)> action) {
  auto* b = new QToolButton(this);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(text);
  b->setWhatsThis(whatsThis);
  // The keys belong to the window: Up and Down scroll, Enter and Esc close.
  b->setFocusPolicy(Qt::NoFocus);
  connect(b, &QToolButton::clicked, this, [this, action] { action(this); });
  return b;
}

// A null canvas hides Print again.
void TPreviewForm::setPrintCanvas(PrintCanvas* canvas) {
  printCanvas_ = canvas;
  printButton_->setVisible(canvas != nullptr);
}

void TPreviewForm::setUi(Ui* ui) {
  ui_ = ui;
  pdfButton_->setVisible(ui != nullptr);
}

// activated_ limits this to the first show, so showing the window again keeps the zoom and page
// the user chose. Fit zooms measure the viewport, so the zoom is applied here rather than in the
// constructor.
void TPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (activated_) return;
  activated_ = true;
  if (restorePlacement) restorePlacement(this);
  const bool severalPages = pageCount() >= 2;
  for (QToolButton* b : {firstButton_, prevButton_, nextButton_, lastButton_}) {
    b->setVisible(severalPages);
  }
  applyZoom(initialZoom_);
}

// Placement is saved only if the window was ever shown.
void TPreviewForm::done(int result) {
  if (savePlacement && activated_) savePlacement(this);
  QDialog::done(result);
}

// The request is a percentage such as 100, or PreviewZoom::kPageWidth or kWholePage, which are
// fitted to the viewport's current size.
void TPreviewForm::applyZoom(int request) {
  zoom_.request(request, scroll_->viewport()->size());
  redraw();
}

void TPreviewForm::zoomIn() {
  zoom_.zoomIn();
  redraw();
}

void TPreviewForm::zoomOut() {
  zoom_.zoomOut();
  redraw();
}

void TPreviewForm::zoomPageWidth() {
  applyZoom(PreviewZoom::kPageWidth);
}
void TPreviewForm::zoomWholePage() {
  applyZoom(PreviewZoom::kWholePage);
}
void TPreviewForm::zoom100() {
  applyZoom(100);
}

// The page is clamped to 1..pageCount, and stays at 1 even when there are no pages. Nothing is
// rendered again if that page is already shown.
void TPreviewForm::showPage(int page) {
  page = std::clamp(page, 1, std::max(1, pageCount()));
  if (page == page_ && !shown_.isNull()) return;
  page_ = page;
  redraw();
}

// The image is rendered at logical pixels per inch. A device pixel ratio of 1 makes one image
// pixel fill one logical pixel. pagesDrawn_ counts every render.
void TPreviewForm::redraw() {
  shown_ = renderRecordedPage(*recording_, page_, zoom_.pixelsPerInch());
  ++pagesDrawn_;
  QPixmap pixmap = QPixmap::fromImage(shown_);
  pixmap.setDevicePixelRatio(1);
  pageWidget_->setPixmap(pixmap);
  pageWidget_->resize(shown_.size());
  setWindowTitle(previewCaption(page_, pageCount(), zoom_.percent()));
}

// Up and Down move the vertical bar by one step, within its range. Other keys go to QDialog, which
// handles Enter and Esc.
void TPreviewForm::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = scroll_->verticalScrollBar();
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    const int step = event->key() == Qt::Key_Up ? -bar->singleStep() : bar->singleStep();
    bar->setValue(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
    return;
  }
  QDialog::keyPressEvent(event);
}

// Any button other than the left zooms out. The press is consumed, so the label never sees it.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageWidget_ && event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      zoomIn();
    } else {
      zoomOut();
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Returns Aborted with no message when there is no canvas or the print dialog is cancelled.
JobResult TPreviewForm::printRecording() {
  if (!printCanvas_) return {JobOutcome::Aborted, QString()};
  if (!printCanvas_->showPrintDialog()) return {JobOutcome::Aborted, QString()};
  return replayRecording(*recording_, *printCanvas_);
}

// Uses its own QtPrinters with only the PDF printer selected, so the output goes to the chosen
// file and not to a real printer. An empty path means the user cancelled.
JobResult TPreviewForm::saveAsPdf() {
  if (!ui_) return {JobOutcome::Aborted, QString()};
  const QString path = askPdfFileName(*ui_, "Save as PDF");
  if (path.isEmpty()) return {JobOutcome::Aborted, QString()};
  QtPrinters pdfOnly;
  pdfOnly.selectPrinter(kPdfPrinterName);
  PrinterCanvas pdf(pdfOnly, ui_);
  pdf.setPdfFileName(path);
  return replayRecording(*recording_, pdf);
}

}  // namespace platform
