// TRTFPreviewForm ("Preview Letters"): a letter merged with the main
// window's current record, shown a page at a time on a white sheet, with
// zoom, page and record buttons. The record buttons move the main window's
// record, and the move stays when the preview closes. LetterPreviewPaging
// holds the zoom steps and the pages gone through, without a window.
#pragma once

#include <QDialog>
#include <QList>
#include <memory>

#include "platform/page_layout.h"

class QScrollArea;
class QTextDocument;
class QToolButton;

namespace data {
class RecordCursor;
class Settings;
}  // namespace data
namespace platform {
class Help;
class Ui;
}  // namespace platform

namespace letters {

inline constexpr int kLetterPreviewHelpContext = 1088;

class LetterPreviewPaging {
 public:
  int zoom() const { return zoom_; }
  void setZoom(int percent) { zoom_ = percent; }
  // One step in while below 150 percent, one step out while above 50.
  bool zoomIn();
  bool zoomOut();

  int pageNumber() const { return page_; }
  int currentStart() const { return start_; }
  int nextStart() const { return next_; }
  // What the last render of the current page returned.
  void setNextStart(int next) { next_ = next; }
  // To the next page when there is one; back to the one before when this
  // is not the first.
  bool nextPage();
  bool previousPage();
  // Page 1 of a letter merged anew.
  void reset();

 private:
  int zoom_ = 100;
  int page_ = 1;
  int start_ = 0;
  int next_ = 0;
  QList<int> starts_;  // the pages before the current one, last on top
};

class LetterPreviewPage;

class TRTFPreviewForm : public QDialog {
  Q_OBJECT

 public:
  // letter: the unmerged letter (copied); address: the main window's
  // cursor, whose current record is merged and which the record buttons
  // move (may be null: the letter shows unmerged).
  TRTFPreviewForm(const QTextDocument& letter, const platform::PageLayout& page,
                  data::RecordCursor* address, platform::Ui& ui, platform::Help* help,
                  data::Settings* settings, QWidget* parent = nullptr);
  ~TRTFPreviewForm() override;

  const LetterPreviewPaging& paging() const { return paging_; }
  const QTextDocument& mergedLetter() const { return *final_; }
  QWidget* sheet() const;
  QWidget* textArea() const;

  // The commands, as the buttons give them.
  void sbZoomInClick();
  void sbZoomOutClick();
  void sbZoomPageWidthClick();
  void sbZoomPageClick();
  void sbNextPageClick();
  void sbPrevPageClick();
  void bFirstClick();
  void bPrevClick();
  void bNextClick();
  void bLastClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormActivate();
  void ZoomChanged();
  void mergeCurrentRecord();
  void recordMoved();
  // Renders the current page once to learn where the next one starts.
  void measurePage();
  void setPageCaption();
  int pixelsPerInch() const;

  std::unique_ptr<QTextDocument> template_;
  std::unique_ptr<QTextDocument> final_;
  platform::PageLayout page_;
  data::RecordCursor* address_;
  platform::Ui& ui_;
  data::Settings* settings_;
  LetterPreviewPaging paging_;
  bool activated_ = false;
  bool readyToPaint_ = false;

  QScrollArea* scrollBox_ = nullptr;
  QWidget* panel_ = nullptr;
  LetterPreviewPage* paintBox_ = nullptr;
  friend class LetterPreviewPage;
};

}  // namespace letters
