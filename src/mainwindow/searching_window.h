// TQPWSearching, "Searching": walks a cursor's view record by record until a memo holds the
// text, the view ends or Cancel is pressed, then closes itself. Found, the
// record found stays current; not found, the cursor goes back to the record
// it started on and the program beeps.
#pragma once

#include <QDialog>
#include <QString>

#include "data/record_cursor.h"
#include "platform/help.h"
#include "platform/ui.h"

class QLabel;
class QPushButton;

namespace mainwindow {

inline constexpr int kSearchingHelpContext = 1151;

// True when memo holds text, case ignored. An empty memo never matches, nor
// does an empty text.
bool memoContains(const QString& memo, const QString& text);

class TQPWSearching : public QDialog {
  Q_OBJECT

 public:
  // fromFirst: start at the view's first record, else at the record after
  // the current one. help may be null.
  TQPWSearching(data::RecordCursor& cursor, const QString& text, bool fromFirst, platform::Ui& ui,
                platform::Help* help, QWidget* parent = nullptr);

  // The search; starts by itself once the dialog shows and ends it, accepted
  // when a record was found.
  void run();

  bool found() const { return found_; }
  bool stopped() const { return stopped_; }
  int searchedCount() const { return searched_; }

 public slots:
  // Esc or closing the window while searching stops the search.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  data::RecordCursor& cursor_;
  QString text_;
  bool fromFirst_;
  platform::Ui& ui_;
  platform::Help* help_;
  bool started_ = false;
  bool running_ = false;
  bool stopped_ = false;
  bool found_ = false;
  int searched_ = 0;

  QLabel* countLabel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace mainwindow
