// "Tagging": tags every record of a cursor's view, showing the count as it
// goes, with a Cancel that stops after the record in hand. The main window
// runs it on the address file for Tag All Filter Matches; the whole-file
// checks run it on cursors of their own.
#pragma once

#include <QDialog>
#include <QString>

#include "data/record_cursor.h"
#include "platform/help.h"
#include "platform/ui.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace recordviews {

inline constexpr int kTaggingHelpContext = 1150;

class TTagAllRecords : public QDialog {
  Q_OBJECT

 public:
  // cursor: lent for the run, its view and order are walked from the first
  // record. tagId: the value written into TAG. help may be null.
  TTagAllRecords(data::RecordCursor& cursor, const QString& tagId, platform::Ui& ui,
                 platform::Help* help, QWidget* parent = nullptr);

  // The tagging loop; starts by itself once the dialog shows. When it ends
  // the Cancel button gives way to Ok, which closes the dialog.
  void run();

  int taggedCount() const { return count_; }
  bool cancelled() const { return cancelled_; }
  bool done() const { return done_; }

 public slots:
  // Esc or closing the window: while tagging it is the Cancel button.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void cancelClick();
  bool tagCurrent();

  data::RecordCursor& cursor_;
  QString tagId_;
  platform::Ui& ui_;
  int count_ = 0;
  bool started_ = false;
  bool running_ = false;
  bool cancelled_ = false;
  bool done_ = false;

  QLabel* title_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace recordviews
