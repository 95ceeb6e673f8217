// TLabelSetupScreen ("Print Labels"): the list of label designs with the
// selected one's stock, New, Modify, Delete and Clone, the records to
// print ("What to Print"), the printer, and Print and Preview. The work on
// the designs is LabelDesigns', the run LabelPrintJob's.
#pragma once

#include <QDialog>
#include <memory>

#include "labels/label_designs.h"
#include "labels/label_print_job.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace data {
class Apollo;
class RecordCursor;
}  // namespace data
namespace layout {
class Design;
}
namespace platform {
class Help;
}

namespace labels {

inline constexpr int kLabelSetupHelpContext = 1075;

struct LabelSetupContext {
  data::RecordCursor* labels = nullptr;  // LABEL.DBF, view and order set
  data::Apollo* address = nullptr;       // the address file's engine (Apollo1)
  printing::PrintServices services;
  platform::Help* help = nullptr;
  QString programFolder;        // ends in "/"
  bool filterAvailable = true;  // the main window has a filter
  LabelScreenHooks hooks;
  LabelPrintHooks printHooks;  // unset members: the program's own
};

class TLabelSetupScreen : public QDialog {
  Q_OBJECT

 public:
  explicit TLabelSetupScreen(const LabelSetupContext& context, QWidget* parent = nullptr);
  ~TLabelSetupScreen() override;

  // The commands, as the buttons give them.
  void newClick();
  void modifyClick();
  void deleteClick();
  void cloneClick();
  void printClick();
  void previewClick();

  // The list shows LABEL.DBF again and stands on its current row.
  void reloadList();
  const CellSelection& cells() const { return cells_; }
  int copies() const { return copies_; }
  bool presortValid() const { return presortValid_; }
  const QString& lastEndLine() const { return endLine_; }
  LabelJobEnd lastEnd() const { return lastEnd_; }
  layout::Design& labelDesign() { return *design_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void firstActivation();
  void SetLabelButtons();
  void ShowSetup();
  void showStock();
  void recordChoiceChanged();
  bool DoPageSetup(const LabelDefinition& def);
  void DoPrint(const LabelDefinition& def, bool preview);
  void printOrPreview(bool preview);
  printing::RecordScope scope() const;

  LabelSetupContext context_;
  // The design layouts are read into to be copied and printed.
  std::unique_ptr<layout::Design> design_;
  std::unique_ptr<LabelDesigns> designs_;
  CellSelection cells_ = allCells();
  int copies_ = 1;
  bool presortValid_ = false;
  bool activated_ = false;
  QString endLine_;
  LabelJobEnd lastEnd_ = LabelJobEnd::Completed;

  QListWidget* list_ = nullptr;
  QLabel* stock_[8] = {};
  QPushButton* newButton_ = nullptr;
  QPushButton* modifyButton_ = nullptr;
  QPushButton* deleteButton_ = nullptr;
  QPushButton* cloneButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QGroupBox* whatToPrint_ = nullptr;
  QGroupBox* printerPanel_ = nullptr;
  QRadioButton* rbQAll_ = nullptr;
  QRadioButton* rbQFilter_ = nullptr;
  QRadioButton* rbQCurrent_ = nullptr;
  QCheckBox* startFromCurrent_ = nullptr;
  QCheckBox* presort_ = nullptr;
  QComboBox* printerList_ = nullptr;
};

}  // namespace labels
