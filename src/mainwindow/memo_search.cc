/*
 * Implements the record view's memo search on the window's address cursor. searchMemoButtonClick
 * asks for a text, offering the last one again, and searches from the first record.
 * searchMemoNextButtonClick repeats the stored text from where the cursor is. Both go through
 * findTextInMemo, which runs the Searching dialog, passes the outcome to the window and refreshes
 * its buttons. On success, showFound switches the record view to its memo page and selects the
 * text there.
 */
#include "mainwindow/memo_search.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTextCursor>

#include "data/placement.h"
#include "mainwindow/record_view.h"
#include "mainwindow/searching_window.h"
#include "mainwindow/taddress_main.h"
#include "platform/ui.h"

namespace mainwindow {

MemoSearch::MemoSearch(TAddressMain& window) : QObject(&window), window_(window) {}

void MemoSearch::searchMemoButtonClick() {
  data::RecordCursor& c = window_.tableQPW();
  // Refused unless the cursor is open and in browse state.
  if (!c.isOpen() || c.state() != xbase::EditState::kBrowse) return;
  QString value = text_;
  if (!window_.services().ui->inputText("Memo Search", "Search For", &value)) return;
  // Cut to the limit after input, so a longer entry is silently shortened.
  value.truncate(kMemoSearchMaxLength);
  // Nothing to look for: an empty text would walk the whole file to find
  // nothing, so it leaves things as they are.
  if (value.isEmpty()) return;
  // found_ and text_ change only after a non-empty answer; cancelling keeps the previous text for
  // Find Next.
  found_ = false;
  text_ = value;
  findTextInMemo(true);
}

void MemoSearch::searchMemoNextButtonClick() {
  // Before any search has been made, Find Next does nothing.
  if (text_.isEmpty()) return;
  findTextInMemo(false);
}

bool MemoSearch::findTextInMemo(bool fromFirst) {
  data::RecordCursor& c = window_.tableQPW();
  if (!c.isOpen() || c.state() != xbase::EditState::kBrowse) return false;
  {
    TQPWSearching dialog(c, text_, fromFirst, *window_.services().ui, window_.services().help,
                         &window_);
    data::centerForm(&dialog, &window_);
    dialog.exec();
    found_ = dialog.found();
  }
  window_.setMemoSearchFound(found_);
  window_.setButtons();
  if (found_) showFound();
  return found_;
}

void MemoSearch::showFound() {
  RecordView* view = window_.recordView();
  // Index 1 of the TabSet bar is taken as the memo page; if that bar is not found, the page is
  // left as it is.
  if (auto* tabs = view->findChild<QTabBar*>("TabSet")) tabs->setCurrentIndex(1);
  QPlainTextEdit* memo = view->memo();
  // Finds the first case-insensitive occurrence. For example, "ab" in "xAbab" selects positions 1
  // to 3. If the memo does not hold the text, nothing is selected.
  const int at = memo->toPlainText().indexOf(text_, 0, Qt::CaseInsensitive);
  if (at < 0) return;
  QTextCursor selection(memo->document());
  selection.setPosition(at);
  selection.setPosition(at + text_.size(), QTextCursor::KeepAnchor);
  memo->setTextCursor(selection);
  memo->setFocus();
}

}  // namespace mainwindow
