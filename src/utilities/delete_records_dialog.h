// "Delete Records" (TDeleteRecords): the range to choose, then the run with
// its gauge, which cannot be cancelled. The work is DeleteRecords'.
#pragma once

#include <QDialog>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/delete_records.h"

class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace utilities {

inline constexpr int kDeleteRecordsHelpContext = 1171;

class TDeleteRecords : public QDialog {
  Q_OBJECT

 public:
  // engine: the address file's, lent for the run, its view the filter
  // alone. filter: the filter expression, empty when none (the two filter
  // ranges are then off).
  TDeleteRecords(data::Apollo& engine, const QString& filter, platform::Ui& ui,
                 platform::Help* help, QWidget* parent = nullptr);

  bool running() const { return running_; }
  const DeleteRecords::Outcome& outcome() const { return outcome_; }

 public slots:
  // Esc or closing the window: nothing while deleting, which cannot stop.
  void reject() override;

 private:
  void doitClick();
  DeleteRange range() const;

  DeleteRecords deletion_;
  QString filter_;
  platform::Ui& ui_;
  bool running_ = false;
  DeleteRecords::Outcome outcome_;

  QRadioButton* deleteAll_ = nullptr;
  QRadioButton* deleteFilter_ = nullptr;
  QRadioButton* deleteNotFilter_ = nullptr;
  QWidget* options_ = nullptr;
  QWidget* progressPanel_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QPushButton* doit_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace utilities
