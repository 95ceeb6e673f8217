// The preview window that labels, envelopes, reports, ZIP counts and the
// single-record printout share: a recording's pages, one at a time, zoomed
// and scrolled, with page buttons, and beyond looking: sending the recorded
// pages to a printer or saving them as a PDF file, both by replaying them.
// Pages are drawn when shown, so a long recording opens at once.
#pragma once

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <functional>
#include <memory>

#include "platform/canvas_preview.h"
#include "platform/recording_canvas.h"

class QPushButton;
class QScrollArea;
class QToolButton;

namespace platform {

class Help;
class PrintCanvas;
class Ui;

inline constexpr int kPreviewHelpContext = 1089;

// The magnifying-glass cursor of the page area.
QCursor magnifyCursor();

class TPreviewForm : public QDialog {
  Q_OBJECT

 public:
  // Help and F1 open help (may be null) on the preview's page.
  TPreviewForm(std::shared_ptr<const Recording> recording, Help* help, QWidget* parent = nullptr);
  ~TPreviewForm() override;

  // Applied when the window is first shown: 1 whole page, 2 page width, or
  // a percentage. Until then the window is at 75 %.
  void setInitialZoom(int zoom) { initialZoom_ = zoom; }
  // Where the Print button sends the pages (hidden while none is given);
  // its print dialog is shown first.
  void setPrintCanvas(PrintCanvas* canvas);
  // Asks the file name for Save as PDF and shows its failures (the button is
  // hidden while none is given).
  void setUi(Ui* ui);
  // Window placement, kept by the caller's settings: restored on the first
  // showing, saved on closing.
  std::function<void(QWidget*)> restorePlacement;
  std::function<void(QWidget*)> savePlacement;

  int currentPage() const { return page_; }  // from 1
  int pageCount() const { return recording_->pageCount(); }
  double zoomPercent() const { return zoom_.percent(); }
  // How many times a page was drawn (pages are drawn only when shown).
  int pagesDrawn() const { return pagesDrawn_; }
  const QImage& shownPage() const { return shown_; }
  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* pageArea() const { return pageWidget_; }

  void zoomIn();
  void zoomOut();
  void zoomPageWidth();
  void zoomWholePage();
  void zoom100();
  void firstPage() { showPage(1); }
  void previousPage() { showPage(page_ - 1); }
  void nextPage() { showPage(page_ + 1); }
  void lastPage() { showPage(pageCount()); }
  // The Print and Save as PDF buttons; the job's outcome.
  JobResult printRecording();
  JobResult saveAsPdf();

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QToolButton* addButton(const QString& name, const QString& text, const QString& whatsThis,
                         std::function<void(TPreviewForm*)> action);
  void showPage(int page);
  void applyZoom(int request);
  void redraw();

  std::shared_ptr<const Recording> recording_;
  PreviewZoom zoom_;
  int initialZoom_ = 75;
  int page_ = 1;
  int pagesDrawn_ = 0;
  bool activated_ = false;
  PrintCanvas* printCanvas_ = nullptr;
  Ui* ui_ = nullptr;
  QImage shown_;

  QScrollArea* scroll_ = nullptr;
  QLabel* pageWidget_ = nullptr;
  QToolButton* firstButton_ = nullptr;
  QToolButton* prevButton_ = nullptr;
  QToolButton* nextButton_ = nullptr;
  QToolButton* lastButton_ = nullptr;
  QToolButton* printButton_ = nullptr;
  QToolButton* pdfButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
};

}  // namespace platform
