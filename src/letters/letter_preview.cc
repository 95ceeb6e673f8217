// TRTFPreviewForm and LetterPreviewPaging: see letter_preview.h.
#include "letters/letter_preview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/placement.h"
#include "data/record_cursor.h"
#include "data/settings.h"
#include "letters/letter_merge.h"
#include "platform/help_buttons.h"
#include "platform/preview_form.h"
#include "platform/text_pages.h"
#include "platform/ui.h"

namespace letters {

bool LetterPreviewPaging::zoomIn() {
  // Starting from 100 the steps are 125, then trunc(156.25) = 156, then no more, since 156 ≥ 150;
  // the last step can pass 150.
  if (zoom_ >= 150) return false;
  zoom_ = int(std::trunc(zoom_ * 1.25));
  return true;
}

bool LetterPreviewPaging::zoomOut() {
  // Starting from 100 the steps are 75, 56 and 42, then no more, since 42 ≤ 50.
  if (zoom_ <= 50) return false;
  zoom_ = int(std::trunc(zoom_ * 0.75));
  return true;
}

bool LetterPreviewPaging::nextPage() {
  // A next start of 0 or less means the last render of this page reached the end of the letter.
  if (next_ <= 0) return false;
  ++page_;
  // The current start is pushed so previousPage can return to it exactly. next_ stays stale until
  // measurePage or a paint sets it again.
  starts_.append(start_);
  start_ = next_;
  return true;
}

bool LetterPreviewPaging::previousPage() {
  if (starts_.isEmpty()) return false;
  --page_;
  start_ = starts_.takeLast();
  return true;
}

void LetterPreviewPaging::reset() {
  // The zoom is kept across records; only the page position starts over.
  page_ = 1;
  start_ = 0;
  next_ = 0;
  starts_.clear();
}

// The text area on the sheet: the current page of the merged letter.
class LetterPreviewPage : public QWidget {
 public:
  LetterPreviewPage(TRTFPreviewForm* form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    // Before the first merge, final_ is an empty document and the paging has no measured start, so
    // nothing is drawn.
    if (!form_->readyToPaint_) return;
    QPainter painter(this);
    const int next =
        platform::renderTextPage(*form_->final_, form_->page_, form_->paging_.currentStart(),
                                 painter, QRectF(0, 0, width(), height()));
    // The start found by the last paint also decides whether ">" can move on.
    form_->paging_.setNextStart(next);
  }

 private:
  TRTFPreviewForm* form_;
};

// template_ is a clone, so the caller's letter is never filled in. final_ stays empty until the
// first show merges a record.
TRTFPreviewForm::TRTFPreviewForm(const QTextDocument& letter, const platform::PageLayout& page,
                                 data::RecordCursor* address, platform::Ui& ui,
                                 platform::Help* help, data::Settings* settings, QWidget* parent)
    : QDialog(parent),
      template_(letter.clone()),
      final_(std::make_unique<QTextDocument>()),
      page_(page),
      address_(address),
      ui_(ui),
      settings_(settings) {
  setObjectName(QStringLiteral("TRTFPreviewForm"));
  setWindowTitle(QStringLiteral("Preview Letters"));
  setFont(QFont(QStringLiteral("Arial")));
  setSizeGripEnabled(true);
  resize(720, 640);

  scrollBox_ = new QScrollArea(this);
  scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
  scrollBox_->setBackgroundRole(QPalette::Dark);
  scrollBox_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scrollBox_->setWhatsThis(QStringLiteral(
      "The letter as it will print, filled in with one record's values. Scroll to see the rest "
      "of the page."));
  // The sheet is a white panel at paper size, with the text area inset by the margins.
  panel_ = new QWidget;
  panel_->setObjectName(QStringLiteral("Panel1"));
  panel_->setAutoFillBackground(true);
  QPalette white = panel_->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel_->setPalette(white);
  // Its own role: a widget in the scroll area would take the area's dark one.
  panel_->setBackgroundRole(QPalette::Window);
  // The panel stays hidden until ZoomChanged first gives it a size.
  panel_->hide();
  paintBox_ = new LetterPreviewPage(this, panel_);
  paintBox_->setObjectName(QStringLiteral("PaintBox1"));
  scrollBox_->setWidget(panel_);
  // Not resizable: the panel keeps its zoomed paper size and the scroll area scrolls it.
  scrollBox_->setWidgetResizable(false);
  // Both the sheet and the text area get the filter, so a click on a margin zooms just as a click
  // on the text does.
  for (QWidget* w : {static_cast<QWidget*>(panel_), static_cast<QWidget*>(paintBox_)}) {
    w->setCursor(platform::magnifyCursor());
    w->installEventFilter(this);
    w->setWhatsThis(
        QStringLiteral("The page as it will print for the record shown. Click to zoom in; click "
                       "with the right button to zoom out."));
  }

  auto* bar = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  ok->setObjectName(QStringLiteral("ReturnButton"));
  ok->setDefault(true);
  ok->setWhatsThis(QStringLiteral("Closes the preview."));
  bar->addWidget(ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Each call adds a tool button to the bar in call order and connects its click to a member
  // command.
  auto tool = [this, bar](const QString& name, const QString& text, const QString& tip,
                          const QString& whatsThis, void (TRTFPreviewForm::*slot)()) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setWhatsThis(whatsThis);
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, slot);
  };
  tool("sbZoomIn", "+", "Zoom in", "Shows the page larger.", &TRTFPreviewForm::sbZoomInClick);
  tool("sbZoomOut", "-", "Zoom out", "Shows the page smaller.", &TRTFPreviewForm::sbZoomOutClick);
  tool("sbZoomPageWidth", "Width", "Fit the page's width", "Makes the page as wide as the window.",
       &TRTFPreviewForm::sbZoomPageWidthClick);
  tool("sbZoomPage", "Page", "Fit the whole page", "Shows the whole page in the window.",
       &TRTFPreviewForm::sbZoomPageClick);
  tool("sbPrevPage", "<", "Previous page", "Goes to the previous page of the letter.",
       &TRTFPreviewForm::sbPrevPageClick);
  tool("sbNextPage", ">", "Next page", "Goes to the next page of the letter.",
       &TRTFPreviewForm::sbNextPageClick);
  tool("bFirst", "|<<", "First record", "Fills the letter in with the first record's values.",
       &TRTFPreviewForm::bFirstClick);
  tool("bPrev", "<<", "Previous record", "Fills the letter in with the previous record's values.",
       &TRTFPreviewForm::bPrevClick);
  tool("bNext", ">>", "Next record", "Fills the letter in with the next record's values.",
       &TRTFPreviewForm::bNextClick);
  tool("bLast", ">>|", "Last record", "Fills the letter in with the last record's values.",
       &TRTFPreviewForm::bLastClick);
  const platform::HelpButtons helpButtons = platform::makeHelpButtons(
      this, help, kLetterPreviewHelpContext, QStringLiteral("Opens help on the letter preview."));
  bar->addWidget(helpButtons.help);
  bar->addWidget(helpButtons.mouseHelp);
  bar->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scrollBox_, 1);
  layout->addLayout(bar);

  // The first zoom fits the paper width to the dialog width. A 12240-twip sheet at 96 dpi is 816
  // pixels, so a 720-pixel dialog gives trunc(720 / 816 × 100) = 88 percent; a zero paper width
  // keeps 100.
  const int pw = page_.paperWidth * pixelsPerInch() / 1440;
  paging_.setZoom(pw > 0 ? int(std::trunc(double(width()) / pw * 100)) : 100);
}

TRTFPreviewForm::~TRTFPreviewForm() = default;

QWidget* TRTFPreviewForm::sheet() const {
  return panel_;
}
QWidget* TRTFPreviewForm::textArea() const {
  return paintBox_;
}

int TRTFPreviewForm::pixelsPerInch() const {
  // Falls back to 96 when no logical DPI is reported.
  return logicalDpiX() > 0 ? logicalDpiX() : 96;
}

void TRTFPreviewForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The merge and placement run on the first show only, so later shows keep the record and zoom.
  if (activated_) return;
  activated_ = true;
  FormActivate();
}

void TRTFPreviewForm::FormActivate() {
  // The merge comes before readyToPaint_ is set, so the first paint already sees the merged
  // letter.
  mergeCurrentRecord();
  readyToPaint_ = true;
  // Restoring the placement may resize the dialog; resizeEvent then calls ZoomChanged, because
  // activated_ is already set.
  if (settings_) data::restoreFormPlacement(this, *settings_);
  ZoomChanged();
}

void TRTFPreviewForm::done(int result) {
  // Placement is saved only once the dialog has been shown, so a dialog closed before its first
  // show stores nothing.
  if (settings_ && activated_) data::saveFormPlacement(this, *settings_);
  QDialog::done(result);
}

void TRTFPreviewForm::mergeCurrentRecord() {
  // Each merge starts from a fresh clone, since markers are replaced in place and the previous
  // record's letter has none left.
  final_.reset(template_->clone());
  // With no cursor, a closed cursor or one at eof, the letter is shown with its markers unmerged.
  if (address_ && address_->isOpen() && !address_->eof()) ReplaceTokens(*final_, *address_);
  // measurePage reads paging_.currentStart(), so callers reset or move the paging before merging.
  measurePage();
}

void TRTFPreviewForm::measurePage() {
  // A QPicture serves as a scratch device: the page is drawn where nothing shows, only to learn
  // the next start.
  QPicture scratch;
  QPainter painter(&scratch);
  // Twips are converted to points at 20 per point. 12240-twip paper with 1440-twip side margins
  // gives 9360 / 20 = 468 points.
  const double width = (page_.paperWidth - page_.marginLeft - page_.marginRight) / 20.0;
  const double height = (page_.paperHeight - page_.marginTop - page_.marginBottom) / 20.0;
  paging_.setNextStart(platform::renderTextPage(*final_, page_, paging_.currentStart(), painter,
                                                QRectF(0, 0, width, height)));
}

void TRTFPreviewForm::ZoomChanged() {
  const int p = pixelsPerInch();
  const int z = paging_.zoom();
  const int pw = page_.paperWidth * p / 1440;
  const int ph = page_.paperHeight * p / 1440;
  // Twips become pixels at 1440 per inch, then scale by the zoom percent: 816 × 88 × 0.01 = 718.08
  // gives 718.
  const int sheetWidth = int(std::trunc(pw * z * 0.01));
  const int sheetHeight = int(std::trunc(ph * z * 0.01));
  // The twips-to-pixels division is integer, and the zoom result is rounded. A 1440-twip margin at
  // 96 dpi and 88 percent is 96 × 0.88 = 84.48, which gives 84.
  auto margin = [p, z](int twips) { return int(std::lround((twips * p / 1440) * z * 0.01)); };
  const int l = margin(page_.marginLeft), r = margin(page_.marginRight);
  const int t = margin(page_.marginTop), b = margin(page_.marginBottom);
  panel_->resize(sheetWidth, sheetHeight);
  // Each side is at least 1 pixel, so margins wider than the sheet never give the text area a
  // negative size.
  paintBox_->setGeometry(l, t, std::max(1, sheetWidth - l - r), std::max(1, sheetHeight - t - b));
  if (panel_->isHidden()) panel_->show();
  paintBox_->update();
}

void TRTFPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before the first show there is nothing merged and no sheet size. Afterwards the sheet is laid
  // out again at the unchanged zoom.
  if (activated_) ZoomChanged();
}

void TRTFPreviewForm::setPageCaption() {
  setWindowTitle(QStringLiteral("Preview Letters Page ") + QString::number(paging_.pageNumber()));
}

void TRTFPreviewForm::sbZoomInClick() {
  if (paging_.zoomIn()) ZoomChanged();
}

void TRTFPreviewForm::sbZoomOutClick() {
  if (paging_.zoomOut()) ZoomChanged();
}

void TRTFPreviewForm::sbZoomPageWidthClick() {
  const int pw = page_.paperWidth * pixelsPerInch() / 1440;
  if (pw <= 0) return;
  // The zoom is set directly, so the 50 and 150 limits of the step buttons do not apply. The
  // dialog's width is used, not the scroll area's.
  paging_.setZoom(int(std::trunc(double(width()) / pw * 100)));
  ZoomChanged();
}

void TRTFPreviewForm::sbZoomPageClick() {
  const int ph = page_.paperHeight * pixelsPerInch() / 1440;
  if (ph <= 0) return;
  // A 640-pixel dialog over a 15840-twip page at 96 dpi (1056 pixels) gives trunc(60.6) = 60
  // percent.
  paging_.setZoom(int(std::trunc(double(height()) / ph * 100)));
  ZoomChanged();
}

void TRTFPreviewForm::sbNextPageClick() {
  if (!paging_.nextPage()) return;
  setPageCaption();
  // nextPage has already moved the start, so measurePage finds where the new page ends before the
  // repaint.
  measurePage();
  paintBox_->update();
}

void TRTFPreviewForm::sbPrevPageClick() {
  if (!paging_.previousPage()) return;
  setPageCaption();
  // The popped start is measured again, so next_ once more points past this page.
  measurePage();
  paintBox_->update();
}

void TRTFPreviewForm::recordMoved() {
  // The old letter's page starts mean nothing for the new merge, so the paging returns to page 1
  // before the caption and merge.
  paging_.reset();
  setPageCaption();
  mergeCurrentRecord();
  paintBox_->update();
}

void TRTFPreviewForm::bFirstClick() {
  if (!address_) return;
  address_->first();
  recordMoved();
}

void TRTFPreviewForm::bPrevClick() {
  if (!address_) return;
  address_->prior();
  // Moving before the first record sets bof. first() brings the cursor back, so the shared cursor
  // never rests off the records.
  if (address_->bof()) address_->first();
  recordMoved();
}

void TRTFPreviewForm::bNextClick() {
  if (!address_) return;
  address_->next();
  // The same applies at the end: eof after next() returns to the last record.
  if (address_->eof()) address_->last();
  recordMoved();
}

void TRTFPreviewForm::bLastClick() {
  if (!address_) return;
  address_->last();
  recordMoved();
}

void TRTFPreviewForm::keyPressEvent(QKeyEvent* event) {
  QScrollBar* bar = scrollBox_->verticalScrollBar();
  if (event->key() == Qt::Key_Up) {
    // Up and Down scroll the sheet by one step, clamped to the bar's range.
    bar->setValue(std::max(0, bar->value() - bar->singleStep()));
    return;
  }
  if (event->key() == Qt::Key_Down) {
    bar->setValue(std::min(bar->maximum(), bar->value() + bar->singleStep()));
    return;
  }
  // Other keys, such as Enter for the default Ok or Escape, keep the dialog's handling.
  QDialog::keyPressEvent(event);
}

bool TRTFPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == panel_ || watched == paintBox_) && event->type() == QEvent::MouseButtonPress) {
    // Only the left button zooms in; any other button zooms out.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      sbZoomInClick();
    } else {
      sbZoomOutClick();
    }
    // Returning true consumes the press, so the widgets themselves never receive it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace letters
