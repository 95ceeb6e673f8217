// "Check State and Zip  Codes" (TStateZipCheck): the set-up, the check with
// its gauge and Cancel, the grid of questionable records to repair and tag,
// and the states and provinces table to edit. The check is StateZipCheck's;
// RecordEdits is the row of edit boxes under each grid.
#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

#include "data/apollo.h"
#include "data/record_cursor.h"
#include "data/system_tables.h"
#include "platform/help.h"
#include "platform/ui.h"
#include "utilities/state_zip_check.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QToolButton;

namespace recordviews {
class RecordTableModel;
}

namespace utilities {

inline constexpr int kStateZipHelpContext = 1174;

// Edit boxes for some fields of a cursor's current record: filled from the
// record, written back into its edit buffer. Typing into a box puts the
// record into edit state, as the grid's own cells would.
class RecordEdits {
 public:
  // Each box is named prefix + its field.
  RecordEdits(data::RecordCursor& cursor, QWidget* parent, const QString& prefix,
              const QList<const char*>& fields, const QStringList& labels);
  QWidget* widget() const { return box_; }
  QLineEdit* edit(int i) const { return edits_[i]; }
  // Shows the current record's values (empty when there is none).
  void load();
  // Writes the boxes into the record being edited and posts it; false (the
  // edit kept) when the engine refused.
  xbase::Status save();
  void setEnabled(bool on);

 private:
  data::RecordCursor& cursor_;
  QList<const char*> fields_;
  QList<QLineEdit*> edits_;
  QWidget* box_ = nullptr;
};

class TStateZipCheck : public QDialog {
  Q_OBJECT

 public:
  // engine: the address file's, lent for the run, its view !ISDEL. tables:
  // where CSZ.DBF is opened. tagId: the run's tag identifier.
  TStateZipCheck(data::Apollo& engine, data::SystemTables& tables, const QString& tagId,
                 platform::Ui& ui, platform::Help* help, QWidget* parent = nullptr);
  ~TStateZipCheck() override;

  bool running() const { return running_; }
  const StateZipCheck::Outcome& outcome() const { return outcome_; }
  recordviews::RecordTableModel* resultModel() const { return resultModel_; }
  recordviews::RecordTableModel* stateModel() const { return stateModel_; }

 public slots:
  // Esc or closing the window: while checking it is the Cancel button, else
  // Close.
  void reject() override;
  void done(int result) override;

 private:
  void checkitButtonClick();
  void cancelButtonClick();
  void returnButtonClick();
  void editStateProvButtonClick();
  bool startEditStateProv();
  void endEditStateProv();
  void addSZButtonClick();
  void deleteSZButtonClick();
  void saveSZButtonClick();
  void cancelSZButtonClick();
  void editQButtonClick();
  void saveQButtonClick();
  void cancelQButtonClick();
  void tagButtonClick();
  void tagAllButtonClick();
  void chkStateZipDblClick(const QModelIndex& index);
  void resultRowChosen(const QModelIndex& index);
  void stateRowChosen(const QModelIndex& index);
  void showResult();
  void refreshResult();
  void refreshStates();
  void setResultEditing(bool on);
  void tell(const QString& what, const xbase::Status& s);

  data::Apollo& engine_;
  data::RecordCursor& cursor_;
  data::SystemTables& tables_;
  QString tagId_;
  platform::Ui& ui_;
  platform::Help* help_;
  StateZipCheck check_;
  StateZipCheck::Outcome outcome_;
  bool running_ = false;
  bool cancelRequested_ = false;
  bool checked_ = false;

  data::RecordCursor csz_;
  data::Apollo cszEngine_{&csz_};
  // Owned by the window, so that the grids let go of them first.
  recordviews::RecordTableModel* resultModel_ = nullptr;
  recordviews::RecordTableModel* stateModel_ = nullptr;

  QWidget* setupPanel_ = nullptr;
  QCheckBox* includeBlanks_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QLabel* foundLabel_ = nullptr;
  QWidget* resultPanel_ = nullptr;
  QTableView* resultGrid_ = nullptr;
  std::unique_ptr<RecordEdits> resultEdits_;
  QPushButton* editQButton_ = nullptr;
  QPushButton* saveQButton_ = nullptr;
  QPushButton* cancelQButton_ = nullptr;
  QPushButton* tagButton_ = nullptr;
  QPushButton* tagAllButton_ = nullptr;
  QWidget* statePanel_ = nullptr;
  QTableView* stateGrid_ = nullptr;
  std::unique_ptr<RecordEdits> stateEdits_;
  QPushButton* returnButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QPushButton* editStateProvButton_ = nullptr;
  QPushButton* helpButton_ = nullptr;
  QToolButton* mouseHelpButton_ = nullptr;
};

}  // namespace utilities
