// "Check and Repair Duplicates" (TDupCheck): the kind of check to choose,
// the run with its gauge and Cancel, then the grid of candidates in which
// records are edited, deleted and tagged. The finding is DuplicateCheck's.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

#include "data/apollo.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/duplicate_check.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableView;
class QToolButton;

namespace recordviews {
class EditableRecordTableModel;
}

namespace utilities {

inline constexpr int kDupCheckHelpContext = 1180;

class TDupCheck : public QDialog {
  Q_OBJECT

 public:
  // engine: the address file's, lent for the run, its view leaving out
  // deleted records. tagId: the run's tag identifier. indexPath: the
  // temporary index (the program folder's _chkdup.idx).
  TDupCheck(data::Apollo& engine, const QString& tagId, const QString& indexPath, platform::Ui& ui,
            platform::Help* help, QWidget* parent = nullptr);
  // Puts the street column back and removes the temporary index.
  ~TDupCheck() override;

  bool running() const { return running_; }
  const DuplicateCheck::Outcome& outcome() const { return outcome_; }
  QTableView* grid() const { return grid_; }
  recordviews::EditableRecordTableModel* model() const { return model_; }

 public slots:
  // Esc or closing the window: while checking it is the Cancel button, and
  // afterwards it is Ok.
  void reject() override;

 private:
  void checkitButtonClick();
  void kindofCheckClick();
  void cancelButtonClick();
  void returnButtonClick();
  void deleteButtonClick();
  void saveButtonClick();
  void undoButtonClick();
  void tagButtonClick();
  void tagAllButtonClick();
  void chkDupsGridDblClick(const QModelIndex& index);
  void navigate(int step);  // -2 first, -1 prior, 1 next, 2 last

  DupKind kind() const;
  bool progress(int percent, int found);
  void showCount(int found);
  // Saves an edit of a record other than the grid's current one, then
  // makes the current row's record the cursor's; false when none or refused.
  bool toCurrentRow();
  bool saveEdit();
  void selectRow(int row);

  data::Apollo& engine_;
  data::RecordCursor& cursor_;
  QString tagId_;
  platform::Ui& ui_;
  platform::Help* help_;
  DuplicateCheck check_;
  DuplicateCheck::Outcome outcome_;
  bool ran_ = false;
  bool running_ = false;
  bool cancelRequested_ = false;
  QElapsedTimer sinceRepaint_;
  int streetPlace_ = -1;  // where the street field stood in the cursor's fields

  QWidget* setupPanel_ = nullptr;
  QRadioButton* lastFirst_ = nullptr;
  QRadioButton* lastInitial_ = nullptr;
  QRadioButton* street_ = nullptr;
  QRadioButton* soundsAlike_ = nullptr;
  QWidget* streetCharsPanel_ = nullptr;
  QSpinBox* streetChars_ = nullptr;
  QPushButton* checkitButton_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QWidget* gridPanel_ = nullptr;
  QTableView* grid_ = nullptr;
  recordviews::EditableRecordTableModel* model_ = nullptr;
  QPushButton* returnButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace utilities
