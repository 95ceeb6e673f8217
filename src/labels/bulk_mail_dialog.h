// "Bulk Mail Presorting" (TSortBulkMail): the small window the label run
// shows while the presort reads the records, with its Cancel; and doPresort,
// which the label run calls to presort the records it is about to print.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "data/record_cursor.h"
#include "labels/presort.h"
#include "platform/ui.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform {
class Help;
}

namespace labels {

inline constexpr int kBulkMailHelpContext = 1078;

class TSortBulkMail : public QDialog {
  Q_OBJECT

 public:
  // cursor: the address file, its view set to the records about to print;
  // lent for the run. programFolder ends in "/". F1 opens help (may be
  // null) on the presort's page.
  TSortBulkMail(data::RecordCursor& cursor, const QString& programFolder, platform::Ui& ui,
                platform::Help* help, QWidget* parent = nullptr);

  // The presort; starts by itself once the window shows, and the window
  // closes itself when it ends: Ok when the presort file is written, Cancel
  // otherwise.
  void doTheSort();

  // Whether the presort completed (the hidden DoneCheck box).
  bool completed() const;
  const PresortRun& run() const { return run_; }

 public slots:
  // Esc or closing the window: while reading it is the Cancel button.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void cancelClick();
  void setLabel1(const QString& text);

  static constexpr int kCountRepaintMs = 40;

  PresortRun run_;
  platform::Ui& ui_;
  QElapsedTimer shownAt_;  // when Label1 last changed
  bool started_ = false;
  bool finished_ = false;
  bool cancelAsked_ = false;

  QLabel* label1_ = nullptr;
  QCheckBox* doneCheck_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

// Shows TSortBulkMail over parent and presorts the cursor's current view into
// programFolder's PRESORT.PSL. True when the presort completed; cancelled or
// failed, no presort file is left.
bool doPresort(data::RecordCursor& addressCursor, const QString& programFolder, platform::Ui& ui,
               platform::Help* help, QWidget* parent);

}  // namespace labels
