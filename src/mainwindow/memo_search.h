// The memo search of the record view: "Search Memo" asks for a text and finds
// the first record in the current order and view whose memo holds it; "Find
// Next" goes on from the record after the current one.
#pragma once

#include <QObject>
#include <QString>

namespace mainwindow {

class TAddressMain;

// The longest text the search takes.
inline constexpr int kMemoSearchMaxLength = 255;

class MemoSearch : public QObject {
  Q_OBJECT

 public:
  // Lives as long as the window (its child).
  explicit MemoSearch(TAddressMain& window);

  void searchMemoButtonClick();
  void searchMemoNextButtonClick();
  // Runs the "Searching" dialog; found, the record shows on its memo page
  // with the text selected and Find Next is offered.
  bool findTextInMemo(bool fromFirst);

  const QString& text() const { return text_; }
  bool found() const { return found_; }

 private:
  void showFound();

  TAddressMain& window_;
  QString text_;
  bool found_ = false;
};

}  // namespace mainwindow
